#include "config/CfgMgr.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/ui/TextLanguage.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"

static_assert(static_cast<int>(engine::TextLanguage::Chinese) == static_cast<int>(LocalLanguage::Chinese) &&
                  static_cast<int>(engine::TextLanguage::Japanese) ==
                      static_cast<int>(LocalLanguage::Japanese) &&
                  engine::kTextLanguageCount == kLocalLanguageCount,
              "the text languages follow the game's language ids");

engine::Handle<CfgMgr> CfgMgr::Instance;

namespace {

// Raised by the load to stop at the table that failed.
struct CfgLoadError {
    std::string path;
    std::string reason;
};

} // namespace

void CfgMgr::Awake() {
    Instance = this;
    // Loaded here so that everything created with the manager finds the tables in its Start.
    LoadConfigs();
}

void CfgMgr::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

std::string CfgMgr::GetCfgPath(bool isLanCfg, const std::string& cfgName) {
    if (!isLanCfg) {
        return "Cfg/" + cfgName;
    }
    // Asked each time: on a first run the first per-language table settles the language.
    return fmt::format("Cfg/Language/{}/{}", LocalLanguageName(CommonFunc::GetUseLanguage()), cfgName);
}

std::string CfgMgr::CurveObjCfgName(int segmentId) {
    return fmt::format("CurveObjCfg/路段物体配置表{}", segmentId);
}

bool CfgMgr::LoadConfigs() {
    loadFailed_ = false;
    failedCfgPath_.clear();
    failedReason_.clear();
    try {
        LoadCfg(false, "路段总配置表", allCurveCfgDic);
        LoadCurveObjCfgs();
        LoadCfg(false, "关卡配置表", levelCfgDic);
        LoadCfg(false, "路段弯曲配置表", curveRotateCfgDic);
        LoadCfg(true, "界面文字配置表", uiWordCfgDic);
        // The words are now in this language: texts take its faces and line breaks from their next draw.
        engine::SetTextLanguage(static_cast<engine::TextLanguage>(CommonFunc::GetUseLanguage()));
        LoadCfg(true, "商品2", mallItemCfgDic);
        LoadCfg(true, "关卡名称", levelNameCfgDic);
        LoadCfg(true, "国家", countryNameCfgDic);
        LoadCfg(true, "内购商品", giftItemCfgDic);
    } catch (const CfgLoadError& e) {
        loadFailed_ = true;
        failedCfgPath_ = e.path;
        failedReason_ = e.reason;
        engine::Log::Error(fmt::format("配置表{}读取出错:{}", e.path, e.reason));
        loadingCfgPath_.clear();
        return false;
    }
    EventClass::OnFinishLoadCfgs.Invoke();
    return true;
}

template <class T> void CfgMgr::LoadCfg(bool isLanCfg, const std::string& cfgName, CfgTable<T>& table) {
    const std::string path = GetCfgPath(isLanCfg, cfgName);
    loadingCfgPath_ = path;
    table.Clear();
    try {
        BaseCfg::Load(path, table);
    } catch (const std::exception& e) {
        throw CfgLoadError{path, e.what()};
    }
    loadingCfgPath_.clear();
}

void CfgMgr::LoadCurveObjCfgs() {
    curvesObjCfgDic.Clear();
    for (const auto& [difficulty, range] : allCurveCfgDic) {
        for (int segmentId = range->StartCfgID; segmentId <= range->EndCfgID; ++segmentId) {
            const std::string path = GetCfgPath(false, CurveObjCfgName(segmentId));
            auto rows = std::make_shared<CurveObjTable>();
            loadingCfgPath_ = path;
            // Added before it is read, so a segment that fails keeps the rows read before the error.
            if (!curvesObjCfgDic.Add(segmentId, rows)) {
                throw CfgLoadError{path, fmt::format("segment {} is in the range of two difficulties (the "
                                                     "second is difficulty {})",
                                                     segmentId, difficulty)};
            }
            try {
                BaseCfg::Load(path, *rows);
            } catch (const std::exception& e) {
                throw CfgLoadError{path, e.what()};
            }
            loadingCfgPath_.clear();
            if (segmentId == range->EndCfgID) {
                break; // a range that ends at the largest id must not wrap around
            }
        }
    }
}

const CfgTableBase* CfgMgr::TableOf(CfgType type) const {
    switch (type) {
    case CfgType::CurveObj:
        return &curvesObjCfgDic;
    case CfgType::Level:
        return &levelCfgDic;
    case CfgType::CurveRotate:
        return &curveRotateCfgDic;
    case CfgType::UIWord:
        return &uiWordCfgDic;
    case CfgType::MallItem:
        return &mallItemCfgDic;
    case CfgType::LevelName:
        return &levelNameCfgDic;
    case CfgType::CountryName:
        return &countryNameCfgDic;
    case CfgType::GiftItem:
        return &giftItemCfgDic;
    }
    return nullptr;
}

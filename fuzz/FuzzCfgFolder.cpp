// The whole table loader on a folder, then the table check and the plan of every level it loaded.
// The input holds the folder's files one after another, separated by lines "===": the difficulty
// table, segments 1 and 2, the level table, the bend table, then the English UI word, shop, level
// name, country and gift tables.
#include "FuzzSupport.h"
#include "config/CfgChecker.h"
#include "config/CfgMgr.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/CommonFunc.h"
#include "track/RoadMgr.h"

#include <fstream>

namespace {

constexpr const char* kFiles[] = {
    "Cfg/路段总配置表",
    "Cfg/CurveObjCfg/路段物体配置表1",
    "Cfg/CurveObjCfg/路段物体配置表2",
    "Cfg/关卡配置表",
    "Cfg/路段弯曲配置表",
    "Cfg/Language/English/界面文字配置表",
    "Cfg/Language/English/商品2",
    "Cfg/Language/English/关卡名称",
    "Cfg/Language/English/国家",
    "Cfg/Language/English/内购商品",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    static engine::Prefs memoryStore; // never opened: values stay in memory
    static const bool setUp = [] {
        engine::PlayerPrefs::Install(&memoryStore);
        engine::Resources::Global().SetRoot(fuzz::ScratchDir() / "assets");
        return true;
    }();
    (void)setUp;

    const auto root = fuzz::ScratchDir() / "assets";
    std::filesystem::remove_all(root / "Cfg");
    const auto pieces = fuzz::Pieces(fuzz::Text(data, size), kFileCount);
    for (size_t i = 0; i < kFileCount; ++i) {
        const auto file = root / (std::string(kFiles[i]) + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << pieces[i];
    }

    CommonFunc::SetUseLanguage(LocalLanguage::English);
    engine::Engine engine;
    CfgMgr* cfg = engine::Node::Create("CfgMgr")->AddComponent<CfgMgr>();
    CfgChecker checker;
    if (!cfg->IsLoadFailed()) {
        checker.Check(*cfg, LocalLanguage::English);
        checker.Finish();
        int planned = 0;
        for (const auto& [id, level] : cfg->levelCfgDic) {
            if (++planned > 3) {
                break;
            }
            auto* road = engine::Node::Create("RoadMgr")->AddComponent<RoadMgr>();
            road->level = id;
            (void)road->LoadRoadCfg();
            engine::DestroyImmediate(&road->node());
        }
    } else {
        checker.Add({cfg->FailedCfgPath(), 0, cfg->FailedReason()});
    }
    (void)checker.ReportJson();
    engine::DestroyImmediate(&cfg->node());
    return 0;
}

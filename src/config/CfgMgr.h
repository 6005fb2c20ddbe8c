#pragma once
// CfgMgr — every designer table, loaded once when the manager is created and again in full on each
// language change.
//
// Load order: the difficulty table, then for each difficulty (in file order) the object table of every
// segment in its range, then the level, bend, UI word, shop, level name, country and gift tables.
// The last five are per language and come from Cfg/Language/<language>/. A full load that gets to the
// end raises EventClass::OnFinishLoadCfgs. A table that fails stops the load there: it keeps the rows
// read before the error, the tables after it keep what they held, no notification goes out, and the
// manager remembers which table failed so the first screen can say so and no race starts on half
// the data.

#include <memory>
#include <string>

#include "config/AllCurveCfg.h"
#include "config/CfgTable.h"
#include "config/CfgType.h"
#include "config/CountryNameCfg.h"
#include "config/CurveObjCfg.h"
#include "config/CurveRotateCfg.h"
#include "config/GiftItemCfg.h"
#include "config/LevelCfg.h"
#include "config/LevelNameCfg.h"
#include "config/MallItemCfg.h"
#include "config/UIWordCfg.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

class CfgMgr : public engine::Component {
public:
    static engine::Handle<CfgMgr> Instance;

    CfgTable<AllCurveCfg> allCurveCfgDic;
    // Segment id -> that segment's rows, segments in load order.
    CfgTable<CurveObjTable> curvesObjCfgDic;
    CfgTable<LevelCfg> levelCfgDic;
    CfgTable<CurveRotateCfg> curveRotateCfgDic;
    CfgTable<UIWordCfg> uiWordCfgDic;
    CfgTable<MallItemCfg> mallItemCfgDic;
    CfgTable<LevelNameCfg> levelNameCfgDic;
    CfgTable<CountryNameCfg> countryNameCfgDic;
    CfgTable<GiftItemCfg> giftItemCfgDic;

    void Awake() override;
    void OnDestroy() override;

    // Reads every table. False when a table failed (see IsLoadFailed); the error is in the log.
    bool LoadConfigs();

    // The row with that id from the table of that kind, or null. For CurveObj the row is the
    // segment's whole table: Get<CurveObjTable>(CfgType::CurveObj, segmentId). Asking with a row
    // type that is not the kind's is a mistake and gives null.
    template <class T> std::shared_ptr<const T> Get(CfgType type, int id) const {
        const auto* table = dynamic_cast<const CfgTable<T>*>(TableOf(type));
        return table != nullptr ? table->Get(id) : nullptr;
    }

    // "Cfg/<name>", or "Cfg/Language/<language in use>/<name>" for a per-language table.
    static std::string GetCfgPath(bool isLanCfg, const std::string& cfgName);
    // The name of one segment's object table.
    static std::string CurveObjCfgName(int segmentId);

    // The last full load stopped at a table: which one (its path) and why.
    [[nodiscard]] bool IsLoadFailed() const { return loadFailed_; }
    [[nodiscard]] const std::string& FailedCfgPath() const { return failedCfgPath_; }
    [[nodiscard]] const std::string& FailedReason() const { return failedReason_; }
    // The table being read while a load runs ("" otherwise); log lines raised then belong to it.
    [[nodiscard]] const std::string& LoadingCfgPath() const { return loadingCfgPath_; }

private:
    template <class T> void LoadCfg(bool isLanCfg, const std::string& cfgName, CfgTable<T>& table);
    void LoadCurveObjCfgs();
    const CfgTableBase* TableOf(CfgType type) const;

    bool loadFailed_ = false;
    std::string failedCfgPath_;
    std::string failedReason_;
    std::string loadingCfgPath_;
};

#include "ui/common/CountryLook.h"

#include "config/CfgMgr.h"
#include "config/CountryNameCfg.h"

namespace countrylook {

namespace {

// Whether the id has no row in a loaded country table. Without tables every id keeps its own
// picture path.
bool Unknown(int countryId) {
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    return cfg != nullptr && !cfg->countryNameCfgDic.empty() && !cfg->countryNameCfgDic.Contains(countryId);
}

} // namespace

std::string FlagBallPicture(int countryId) {
    return "UI/FlagBall/flagball-" +
           (Unknown(countryId) ? std::string("neutral") : std::to_string(countryId));
}

std::string FlagPicture(int countryId) {
    return "UI/Flag/" + (Unknown(countryId) ? std::string("neutral") : std::to_string(countryId));
}

std::string Name(int countryId) {
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    const auto row = cfg != nullptr ? cfg->Get<CountryNameCfg>(CfgType::CountryName, countryId) : nullptr;
    return row != nullptr ? row->name : std::to_string(countryId);
}

} // namespace countrylook

/*
 * Fills one difficulty row, its id and two segment bounds, from JSON fields.
 */
#include "config/AllCurveCfg.h"

#include "engine/Json.h"

void AllCurveCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    StartCfgID = CfgRead::Int(data, "StartCfgID");
    EndCfgID = CfgRead::Int(data, "EndCfgID");
}

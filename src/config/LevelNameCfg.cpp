/*
 * Copies the id and the name of one level name row.
 */
#include "config/LevelNameCfg.h"

#include "engine/Json.h"

void LevelNameCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    name = CfgRead::String(data, "Name");
}

/*
 * Fills a country row field by field; the first bad value throws CfgError.
 */
#include "config/CountryNameCfg.h"

#include "engine/Json.h"

void CountryNameCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    name = CfgRead::String(data, "Name");
    explain = CfgRead::String(data, "Explain");
}

/*
 * Copies the id and the text of one UI word row.
 */
#include "config/UIWordCfg.h"

#include "engine/Json.h"

void UIWordCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    Word = CfgRead::String(data, "Word");
}

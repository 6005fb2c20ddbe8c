/*
 * Copies one gift pack row into its fields; the cost is read as a number, while the price stays
 * text.
 */
#include "config/GiftItemCfg.h"

#include "engine/Json.h"

void GiftItemCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    name = CfgRead::String(data, "Name");
    intruduce = CfgRead::String(data, "Intruduce");
    cost = CfgRead::Float(data, "Cost");
    price = CfgRead::String(data, "Price");
}

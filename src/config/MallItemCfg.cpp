/*
 * Copies one shop row into its fields; the price is text, while the cost and the item type are
 * whole numbers.
 */
#include "config/MallItemCfg.h"

#include "engine/Json.h"

void MallItemCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    picPath = CfgRead::String(data, "PicName");
    name = CfgRead::String(data, "Name");
    price = CfgRead::String(data, "Price");
    cost = CfgRead::Int(data, "Cost");
    itemType = CfgRead::Int(data, "itemType");
}

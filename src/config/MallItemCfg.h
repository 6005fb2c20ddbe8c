#pragma once
// A shop item: a row of the per-language "商品2". Ids 101 and above are ball skins, 99 and below
// road skins (the road theme numbers).

#include "config/BaseCfg.h"

class MallItemCfg : public BaseCfg {
public:
    // Kept; the shop takes its pictures from the item id.
    std::string picPath;
    std::string name;
    // The price text shown on ball skin items.
    std::string price;
    // Gold, ads watched or shares made, as itemType says.
    int cost = 0;
    // 1 bought with gold, 2 unlocked by rewarded ads, 3 unlocked by sharing.
    int itemType = 0;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};

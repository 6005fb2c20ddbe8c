#pragma once
// A gift pack: a row of the per-language "内购商品".

#include "config/BaseCfg.h"

class GiftItemCfg : public BaseCfg {
public:
    // Kept; not shown.
    std::string name;
    // The pack's title in the gift box.
    std::string intruduce;
    // Kept; not used.
    float cost = 0.0f;
    // The text on the pack's button.
    std::string price;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};

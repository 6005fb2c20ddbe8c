#pragma once
// A country: a row of the per-language "国家". The table is also the list of countries, in file order.

#include "config/BaseCfg.h"

class CountryNameCfg : public BaseCfg {
public:
    std::string name;
    // Kept; not shown.
    std::string explain;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};

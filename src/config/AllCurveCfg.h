#pragma once
// A difficulty: a row of "路段总配置表", naming the road segments StartCfgID to EndCfgID (inclusive).

#include "config/BaseCfg.h"

class AllCurveCfg : public BaseCfg {
public:
    int StartCfgID = 0;
    int EndCfgID = 0;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};

#pragma once
// A level's name: a row of the per-language "关卡名称".

#include "config/BaseCfg.h"

class LevelNameCfg : public BaseCfg {
public:
    std::string name;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};

#pragma once
// A UI word: a row of the per-language "界面文字配置表".

#include "config/BaseCfg.h"

class UIWordCfg : public BaseCfg {
public:
    // The text in the language in use; the table's backslash + "n" is read as a line break.
    std::string Word;

    void Parse(const std::string& path, const nlohmann::ordered_json& data) override;
};

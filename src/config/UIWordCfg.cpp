#include "config/UIWordCfg.h"

#include "engine/Json.h"

namespace {
// The tables write a line break as a backslash and "n" (JSON "\\n"); every word keeps it as a break.
std::string WithLineBreaks(const std::string& word) {
    std::string out;
    out.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}
} // namespace

void UIWordCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& data) {
    id = CfgRead::Int(data, "ID");
    Word = WithLineBreaks(CfgRead::String(data, "Word"));
}

/*
 * Reads a table's text and passes its elements one by one to the row callback that Load supplies,
 * turning each kind of bad input into a CfgError.
 */
#include "config/BaseCfg.h"

#include <fmt/format.h>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "framework/Utils.h"

void BaseCfg::Parse(const std::string& /*path*/, const nlohmann::ordered_json& /*data*/) {}

void BaseCfg::ReadRows(const std::string& path,
                       const std::function<void(const nlohmann::ordered_json&)>& eachRow) {
    const std::string text = FrameWork::Utils::ReadTxt(path);
    std::string parseError;
    const auto document = engine::ParseJson(text, &parseError);
    if (!document) {
        // Existence is checked only after parsing fails, to tell an absent asset from malformed
        // text.
        if (!engine::Resources::Global().Exists(path)) {
            throw CfgError("the table file is missing");
        }
        throw CfgError("the text is not JSON: " + parseError);
    }
    if (!document->is_array()) {
        throw CfgError("the text is not a JSON array");
    }
    size_t index = 0;
    for (const auto& element : *document) {
        if (!element.is_object()) {
            // The index counts from 0, so the second element is reported as element 1.
            throw CfgError(fmt::format("element {} is not a JSON object", index));
        }
        eachRow(element);
        ++index;
    }
}

void BaseCfg::AddRow(bool added, int id) {
    if (!added) {
        throw CfgError(fmt::format("two rows have the id {}", id));
    }
}

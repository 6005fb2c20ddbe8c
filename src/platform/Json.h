#pragma once
// JSON documents for tables, replies, requests and settings. ordered_json keeps members in file
// order, which the tables' "file order" enumeration relies on. Heavy: include only where needed.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// The document in text, or nothing (with the parser's message in *error) when the text is not one
// complete JSON value. Never throws.
inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error != nullptr) {
            *error = e.what();
        }
        return std::nullopt;
    }
}

} // namespace engine

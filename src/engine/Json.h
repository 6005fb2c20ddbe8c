#pragma once
// JSON documents for tables, replies, requests and settings. ordered_json keeps members in file
// order, which the tables' "file order" enumeration relies on. Heavy: include only where needed.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Deeper than any file or reply of the game ever is (tables are 2 levels, replies 3).
inline constexpr int kMaxJsonDepth = 64;

// True when arrays and objects in text nest deeper than maxDepth. Looks only at brackets outside
// strings, so it runs in one pass without building anything and without recursion.
inline bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

// The document in text, or nothing (with the parser's message in *error) when the text is not one
// complete JSON value or nests deeper than kMaxJsonDepth. Never throws. The message is cut short:
// the parser quotes the token it stopped at, which can be most of the text.
inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
    if (JsonNestsDeeperThan(text, kMaxJsonDepth)) {
        if (error != nullptr) {
            *error = "the JSON nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        }
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error != nullptr) {
            const std::string_view what = e.what();
            *error = what.size() <= 512 ? std::string(what) : std::string(what.substr(0, 512)) + "…";
        }
        return std::nullopt;
    }
}

} // namespace engine

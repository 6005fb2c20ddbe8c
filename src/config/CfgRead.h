#pragma once
// Reading values out of table rows. Every value in a table is a JSON string, numbers included; these
// helpers find the key, insist on a string and parse it. Anything wrong throws CfgError, which the
// loader turns into the table's failure (or, for segment object rows, into the row's message).

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class CfgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CfgRead {
public:
    // The string under key; throws when the key is missing or the value is not a JSON string.
    static const std::string& String(const nlohmann::ordered_json& row, std::string_view key);
    static int Int(const nlohmann::ordered_json& row, std::string_view key);
    static float Float(const nlohmann::ordered_json& row, std::string_view key);

    // An optionally signed decimal integer that fits 32 bits. Spaces around it are allowed.
    static int ParseInt(std::string_view text);
    // A decimal number with a point ("12", "-3.5", ".5", "1e3"); no inf, nan or hex.
    static float ParseFloat(std::string_view text);

    // The pieces between separators, empty pieces included ("a%%b" is three pieces).
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // "30%40%30": each piece an integer, in order. An empty text is an error.
    static std::vector<int> IntList(std::string_view text);
    // "(1,3)%(2,4)": groups at "%", every "(" and ")" dropped, then the pieces at ",". Each group
    // must have at least minPieces pieces; extra pieces are kept for the caller to ignore.
    static std::vector<std::vector<std::string>> GroupList(std::string_view text, size_t minPieces);
    // One group without its parentheses, split at ",".
    static std::vector<std::string> Group(std::string_view text, size_t minPieces);

    // Runs parse; an error it throws comes out naming the key that was being read.
    template <class F> static auto WithKey(std::string_view key, F&& parse) -> decltype(parse()) {
        try {
            return parse();
        } catch (const CfgError& e) {
            throw CfgError("\"" + std::string(key) + "\": " + e.what());
        }
    }
};

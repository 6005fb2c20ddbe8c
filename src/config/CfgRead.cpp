/*
 * Turns the string values of a table row into numbers and lists, throwing CfgError at the first
 * thing wrong. The row readers fetch their text through String and hand it to a parser inside
 * WithKey, which puts the key in front of the parser's message. List texts are cut at '%' first,
 * and groups then at ','. No state is kept between calls.
 */
#include "config/CfgRead.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <system_error>

#include "engine/Json.h"

namespace {

// Blank text gives an empty view. The result points into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// [sign] digits [. digits] [e [sign] digits], with at least one digit before the exponent.
bool IsDecimal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and "-"
    // do not.
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    // Leftover characters fail the whole text: "1.2.3" stops at the second point, "0x10" at the x.
    return i == text.size();
}

} // namespace

// The reference points into row, so it holds only while row lives and is not changed.
const std::string& CfgRead::String(const nlohmann::ordered_json& row, std::string_view key) {
    const auto it = row.find(key);
    if (it == row.end()) {
        throw CfgError(fmt::format("key \"{}\" is missing", key));
    }
    if (!it->is_string()) {
        throw CfgError(fmt::format("value of \"{}\" is not a JSON string: {}", key, it->dump()));
    }
    return it->get_ref<const std::string&>();
}

int CfgRead::Int(const nlohmann::ordered_json& row, std::string_view key) {
    const std::string& text = String(row, key);
    // String stays outside WithKey because its own messages already name the key.
    return WithKey(key, [&] { return ParseInt(text); });
}

float CfgRead::Float(const nlohmann::ordered_json& row, std::string_view key) {
    const std::string& text = String(row, key);
    return WithKey(key, [&] { return ParseFloat(text); });
}

int CfgRead::ParseInt(std::string_view text) {
    std::string_view digits = Trim(text);
    // from_chars takes a minus but no plus.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        // "+7" goes on as "7". "+-7" keeps its plus, so from_chars refuses it instead of reading
        // -7.
        digits.remove_prefix(1);
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "12a" parses as 12 but leaves end at the a, so it is refused here. "3000000000" is read to
    // its end and falls through to the range error below.
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size()) {
        throw CfgError(fmt::format("\"{}\" is not an integer", text));
    }
    if (ec == std::errc::result_out_of_range) {
        throw CfgError(fmt::format("\"{}\" does not fit a 32-bit integer", text));
    }
    return value;
}

float CfgRead::ParseFloat(std::string_view text) {
    std::string_view number = Trim(text);
    // from_chars alone would accept "inf" and "nan". Passing this check also means number is not
    // empty, which front() needs.
    if (!IsDecimal(number)) {
        throw CfgError(fmt::format("\"{}\" is not a decimal number", text));
    }
    if (number.front() == '+') {
        number.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The value is read as a double and bounded before it is narrowed: "1e39" is a finite double
    // but over the limit, and converting it to float would be undefined.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value) ||
        std::abs(value) > 3.4028234663852886e38) {
        throw CfgError(fmt::format("\"{}\" is out of range for a decimal number", text));
    }
    return static_cast<float>(value);
}

std::vector<std::string_view> CfgRead::Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            // The rest is added even when empty, so "a%" gives "a" and "", and an empty text gives
            // one empty piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<int> CfgRead::IntList(std::string_view text) {
    if (Trim(text).empty()) {
        throw CfgError("the list is empty");
    }
    std::vector<int> values;
    // An empty piece is not skipped: "30%%40" fails in ParseInt.
    for (std::string_view piece : Split(text, '%')) {
        values.push_back(ParseInt(piece));
    }
    return values;
}

std::vector<std::string> CfgRead::Group(std::string_view text, size_t minPieces) {
    std::string bare;
    bare.reserve(text.size());
    for (char c : text) {
        if (c != '(' && c != ')') {
            bare.push_back(c);
        }
    }
    std::vector<std::string> pieces;
    // The pieces are copied because Split returns views into bare, which ends with this call. "(1,
    // 3)" gives "1" and " 3"; the number parsers trim that space later.
    for (std::string_view piece : Split(bare, ',')) {
        pieces.emplace_back(piece);
    }
    // Empty pieces count too, so "(1,)" satisfies a minimum of 2.
    if (pieces.size() < minPieces) {
        throw CfgError(fmt::format("\"{}\" has {} values, {} needed", text, pieces.size(), minPieces));
    }
    return pieces;
}

std::vector<std::vector<std::string>> CfgRead::GroupList(std::string_view text, size_t minPieces) {
    if (Trim(text).empty()) {
        throw CfgError("the list is empty");
    }
    std::vector<std::vector<std::string>> groups;
    for (std::string_view piece : Split(text, '%')) {
        groups.push_back(Group(piece, minPieces));
    }
    return groups;
}

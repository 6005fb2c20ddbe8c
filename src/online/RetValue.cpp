/*
 * Turns the account server's reply text into a RetValue frame and reads the server time out of
 * such a frame's Value. Both functions are static and keep no state, so the usual path is to parse
 * the reply first and then hand its Value to the time reader.
 */
#include "online/RetValue.h"

#include <charconv>
#include <limits>

std::optional<RetValue> RetValue::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<RetValue> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    std::string parseError;
    auto json = engine::ParseJson(text, &parseError);
    if (!json) {
        return fail(parseError);
    }
    if (!json->is_object()) {
        return fail("the reply is not a JSON object");
    }
    RetValue ret;
    if (auto found = json->find("HasError"); found != json->end()) {
        if (!found->is_boolean()) {
            return fail("\"HasError\" is not a boolean");
        }
        ret.HasError = found->get<bool>();
    }
    if (auto found = json->find("ErrorCode"); found != json->end()) {
        if (!found->is_number_integer()) {
            return fail("\"ErrorCode\" is not an integer");
        }
        const auto code = found->get<int64_t>();
        // Large unsigned numbers are tested before the signed copy is trusted:
        // 18446744073709551615 reads as -1 in int64_t and would pass the range test below.
        if (found->is_number_unsigned() && found->get<uint64_t>() > 32767u) {
            return fail("\"ErrorCode\" is out of range");
        }
        if (code < std::numeric_limits<int16_t>::min() || code > std::numeric_limits<int16_t>::max()) {
            return fail("\"ErrorCode\" is out of range");
        }
        ret.ErrorCode = static_cast<int16_t>(code);
    }
    // Value is taken with whatever JSON type it has; judging that type is left to the reader of
    // the frame.
    if (auto found = json->find("Value"); found != json->end()) {
        ret.Value = *found;
    }
    return ret;
}

int64_t RetValue::ServerTimeOf(const engine::Json& value) {
    std::optional<engine::Json> body;
    if (value.is_string()) {
        body = engine::ParseJson(value.get<std::string>());
    } else {
        body = value;
    }
    if (!body || !body->is_object()) {
        return 0;
    }
    const auto it = body->find("ServerTime");
    if (it == body->end()) {
        return 0;
    }
    // A number and a string end up as the same text, so 1700 and "1700" both give 1700.
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    int64_t time = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), time);
    // The whole text must be used up: "12.5" stops at the point and "12s" at the letter, and both
    // give 0.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return 0;
    }
    return time;
}

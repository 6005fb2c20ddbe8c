#pragma once
// The web account server's common reply frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"

struct RetValue {
    bool HasError = false;
    int16_t ErrorCode = 0;
    // Any JSON value; a string where callers use it.
    engine::Json Value;

    // Members by exact name, missing ones keep the values above. Nothing, with the reason in
    // *error, when the text is not a JSON object or a member has the wrong type.
    static std::optional<RetValue> Parse(std::string_view text, std::string* error = nullptr);
    // "ServerTime" of an "/init" reply's Value (a JSON text, or the object itself); 0 when it is
    // missing or not a whole number.
    static int64_t ServerTimeOf(const engine::Json& value);
};

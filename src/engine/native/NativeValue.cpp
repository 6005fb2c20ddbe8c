/*
 * Turns a boxed value into text by visiting the variant with one exact overload per alternative,
 * so a bool is never printed as a number.
 */
#include "engine/native/NativeValue.h"

#include <fmt/format.h>

namespace engine {

std::string NativeValueText(const NativeValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        // Kept apart from double: 0.1f prints as 0.1, but widened it would print as
        // 0.10000000149011612.
        std::string operator()(float v) const { return fmt::format("{}", v); }
        std::string operator()(double v) const { return fmt::format("{}", v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

} // namespace engine

#pragma once
// A boxed argument of a native call: what a static method of a host class takes.

#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

using NativeValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;
using NativeArgs = std::vector<NativeValue>;

// The value as text for logs and call records: strings as they are, numbers in decimal,
// booleans as true / false, nothing as "".
std::string NativeValueText(const NativeValue& value);

// Boxes one argument. Plain C++ types map onto the boxes: int → int32, long long → int64,
// const char* → string.
inline NativeValue Box(bool v) {
    return v;
}
inline NativeValue Box(std::int32_t v) {
    return v;
}
inline NativeValue Box(std::int64_t v) {
    return v;
}
// Where std::int64_t is long rather than long long (64-bit Linux), long long gets its own overload.
template <class T,
          std::enable_if_t<std::is_same_v<T, long long> && !std::is_same_v<long long, std::int64_t>, int> = 0>
inline NativeValue Box(T v) {
    return static_cast<std::int64_t>(v);
}
inline NativeValue Box(float v) {
    return v;
}
inline NativeValue Box(double v) {
    return v;
}
inline NativeValue Box(std::string v) {
    return v;
}
inline NativeValue Box(const char* v) {
    return std::string(v);
}

} // namespace engine

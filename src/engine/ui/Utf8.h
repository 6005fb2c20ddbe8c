#pragma once
// UTF-8 to code points. A malformed byte sequence gives U+FFFD for each bad byte and decoding
// goes on, so a broken table text still shows the rest of its words.

#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

} // namespace engine

#pragma once
// The language the UI's texts are in. It picks the faces (Chinese and Japanese take their own
// glyph forms) and the line-breaking rules. The values follow the game's language ids; the game
// sets it whenever it loads the word tables of a language.

#include <cstdint>

namespace engine {

enum class TextLanguage : std::uint8_t { English = 0, Chinese = 1, Japanese = 2 };
inline constexpr int kTextLanguageCount = 3;

TextLanguage CurrentTextLanguage();
void SetTextLanguage(TextLanguage language);

} // namespace engine

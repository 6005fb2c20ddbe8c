#pragma once
// Where a line may end, by the language's rules. Latin text breaks at spaces only. Chinese and
// Japanese have no spaces, so a line may end between any two of their characters, except that
// closing punctuation ("！", "）", "。", "、", "」", ASCII "!),.:;?" …) never starts a line,
// opening punctuation ("（", "「", "《" …) never ends one, and a number ("1,000", "3.5", "100%")
// is never split. Japanese adds its strict rules: small kana ("っ", "ゃ", "ョ"), the long vowel
// mark "ー" and the iteration marks do not start a line either.

#include <string_view>

#include "engine/ui/TextLanguage.h"

namespace engine {

class LineBreak {
public:
    // True when a line may end between text[i - 1] and text[i] (0 < i < size). Before a space is
    // always a break (the spaces at a wrap are dropped); a run of no breaks is cut only where a
    // single word is wider than its line.
    static bool CanBreakBefore(std::u32string_view text, size_t i, TextLanguage language);

    static bool IsNoStart(char32_t c, TextLanguage language);
    static bool IsNoEnd(char32_t c);
    // Ideographs, kana, hangul, full-width forms and CJK punctuation: lines break around them.
    static bool IsCjk(char32_t c);
};

} // namespace engine

#include "engine/ui/LineBreak.h"

namespace engine {

namespace {

bool In(char32_t c, std::u32string_view set) {
    return set.find(c) != std::u32string_view::npos;
}

// Closing punctuation and marks that hang on the character before them, in every language.
constexpr std::u32string_view kNoStart = U"!),.:;?]}%'\"" // ASCII
                                         U"、。，．：；？！）］｝〕〉》」』】〙〗〟’”｠»›"
                                         U"‐–—…‥〜～・･゛゜％℃°′″"
                                         U"｡｣､ﾞﾟ"; // half-width forms
// Japanese strict rules: small kana, the long vowel mark, iteration marks.
constexpr std::u32string_view kNoStartJapanese =
    U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    U"ーゝゞヽヾ々〻ｧｨｩｪｫｯｬｭｮｰ";
// Opening punctuation and prefixes that belong to what follows them.
constexpr std::u32string_view kNoEnd = U"([{‘“«‹（［｛〔〈《「『【〘〖〝｟｢$£¥€＄￥￡#＃";

bool IsDigit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'０' && c <= U'９');
}

bool IsNumberSeparator(char32_t c) {
    return c == U',' || c == U'.' || c == U'，' || c == U'．' || c == U':' || c == U'/';
}

} // namespace

bool LineBreak::IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool LineBreak::IsNoStart(char32_t c, TextLanguage language) {
    return In(c, kNoStart) || (language == TextLanguage::Japanese && In(c, kNoStartJapanese));
}

bool LineBreak::IsNoEnd(char32_t c) {
    return In(c, kNoEnd);
}

bool LineBreak::CanBreakBefore(std::u32string_view text, size_t i, TextLanguage language) {
    if (i == 0 || i >= text.size()) {
        return false;
    }
    const char32_t a = text[i - 1];
    const char32_t b = text[i];
    if (b == U' ') {
        return true;
    }
    if (IsNoStart(b, language) || IsNoEnd(a)) {
        return false;
    }
    // A number stays whole: digits, and a separator between two digits ("1,000", "3.5", "12:30").
    if (IsDigit(a) && IsDigit(b)) {
        return false;
    }
    if (IsDigit(b) && IsNumberSeparator(a) && i >= 2 && IsDigit(text[i - 2])) {
        return false;
    }
    if (a == U' ') {
        return true;
    }
    return IsCjk(a) || IsCjk(b);
}

} // namespace engine

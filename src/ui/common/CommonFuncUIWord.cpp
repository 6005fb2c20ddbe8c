// CommonFunc's word helpers live with the UI: they read the word table.
#include "config/UsedWordIds.h"
#include "config/WordLookup.h"
#include "framework/CommonFunc.h"

std::string CommonFunc::UIWord(int id) {
    return WordLookup::RawWord(id);
}

std::string CommonFunc::UIWordWith(int id, const std::string& value) {
    std::string word = UIWord(id);
    const auto at = word.find("{0}");
    if (at == std::string::npos) {
        return word + value;
    }
    return word.replace(at, 3, value);
}

std::string CommonFunc::LabelValue(int labelId, const std::string& value) {
    return UIWord(labelId) + UIWord(kLabelSeparatorWord) + value;
}

std::string CommonFunc::Ordinal(int place) {
    // Each language has a word for the English endings; Chinese and Japanese write the same in all four.
    const int tens = place % 100;
    const int ones = place % 10;
    int word = kOrdinalThWord;
    if (tens < 11 || tens > 13) {
        word = ones == 1 ? kOrdinalStWord : ones == 2 ? kOrdinalNdWord : ones == 3 ? kOrdinalRdWord : word;
    }
    return UIWordWith(word, std::to_string(place));
}

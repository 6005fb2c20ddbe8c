// CommonFunc's word helper lives with the UI: it reads the word table.
#include "config/WordLookup.h"
#include "framework/CommonFunc.h"

std::string CommonFunc::UIWord(int id) {
    std::string word = WordLookup::RawWord(id);
    std::string out;
    out.reserve(word.size());
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '\\' && i + 1 < word.size() && word[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}

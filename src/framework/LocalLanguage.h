#pragma once
// The game's UI languages. The value is stored under "UseLanguage" and indexes per-language lists;
// the enumerator's name is the folder of the per-language tables.

#include <cstdint>
#include <string_view>

enum class LocalLanguage : int32_t {
    English = 0,
    Chinese = 1,
    Japanese = 2,
};

inline constexpr int kLocalLanguageCount = 3;

// "English", "Chinese" or "Japanese"; "" for a value outside the three.
constexpr std::string_view LocalLanguageName(LocalLanguage language) {
    switch (language) {
    case LocalLanguage::English:
        return "English";
    case LocalLanguage::Chinese:
        return "Chinese";
    case LocalLanguage::Japanese:
        return "Japanese";
    }
    return {};
}

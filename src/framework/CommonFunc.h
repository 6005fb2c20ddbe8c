#pragma once
// CommonFunc — helpers shared by the screens and the race: number texts, dates, and (with the engine
// and the tables) clearing children, pointer hits and the language choice.

#include <cstdint>
#include <string>

#include "framework/DateTime.h"
#include "framework/LocalLanguage.h"

namespace engine {
class Node;
}

class CommonFunc {
public:
    // floor(v), plus 1 when the first decimal digit is above 4.
    static int GetNearInt(float v);
    // "2.5M" above 1000000, "1.5K" from 1001 to 1000000, the plain integer at 1000 and below.
    static std::string GetNumShowStr(int64_t num);
    // Unix seconds to the local date and time, and back.
    static FrameWork::DateTime ConvertLongToDateTime(int64_t unixSeconds);
    static int64_t ConvertDateTimeToLong(const FrameWork::DateTime& date);
    // Destroys every child of node at once, from the last child to the first.
    static void ClearChildren(engine::Node* node);
    // Destroys an object at once.
    static void Destroy(engine::Node* node);
    // The topmost UI element under the pointer (the first hit of the current event system), or null
    // when the pointer is over no UI or the scene has no event system. In the frame the pointer goes
    // down it is the press's owner, decided where the press went down before the UI handled it (a
    // button that hides on its press still counts).
    static engine::Node* ClickUiObj();

    // The key of the stored language choice in the platform's store (not the profile store).
    static constexpr const char* UseLanguage = "UseLanguage";
    // Stores the choice and flushes at once.
    static void SetUseLanguage(LocalLanguage lan);
    // The stored choice; on a first run (or when the stored value is not one of the three languages)
    // the device's language decides, and is stored.
    static LocalLanguage GetUseLanguage();
    // The device's language as one of ours: any Chinese is Chinese, Japanese is Japanese, anything
    // else English. Reads and writes nothing.
    static LocalLanguage GetLocalLanguage();

    // The word of UIWordCfg row id (a table's backslash + "n" is a line break); "#" and the id when
    // the row is missing. These word helpers are defined with the UI (ui/common/CommonFuncUIWord.cpp,
    // rollway_ui), since they read the word table.
    static std::string UIWord(int id);
    // The word with its "{0}" replaced by value ("LEVEL {0}", "Unlock {0}?"); a word without one
    // gets value after it.
    static std::string UIWordWith(int id, const std::string& value);
    // A label and its number in the language's punctuation: "Rank: 3", "名次：3".
    static std::string LabelValue(int labelId, const std::string& value);
    // A place as the language writes it: "3rd", "第3名", "3位".
    static std::string Ordinal(int place);
};

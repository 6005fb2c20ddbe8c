#pragma once
// The word of a UI word id from the loaded word table. An id without a row shows "#" and the id, so
// a missing word is visible on screen, and logs one warning per id for the rest of the run.

#include <string>

class WordLookup {
public:
    // The row's Word (its line breaks already read as breaks).
    static std::string RawWord(int wordId);
};

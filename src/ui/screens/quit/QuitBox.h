#pragma once
// QuitBox — the question the back key asks on the bare main screen: "Quit the game?". Yes ends the
// game as closing the window does (the store is flushed on the way out); No, or the back key again,
// closes the box.

#include "engine/core/Component.h"

class QuitBox : public engine::Component {
public:
    static constexpr int kQuestionWordId = 333;
    static constexpr int kYesWordId = 334;
    static constexpr int kNoWordId = 335;

    void OnYesBtn();
    void OnNoBtn();
};

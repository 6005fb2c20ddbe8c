#pragma once
// The back key: Escape on a keyboard, the phone's back button and a gamepad's Start all arrive as
// Escape. In a race it opens the pause screen (and on it, resumes); elsewhere it closes the topmost
// pop-up through that pop-up's own close path; on the bare main screen it asks whether to quit.
// While a full-screen advert is up it does nothing: the advert has the screen.

#include "engine/core/Component.h"

class BackKey : public engine::Component {
public:
    void Update() override;
    // What one press does, now.
    static void Press();
};

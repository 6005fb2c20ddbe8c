#pragma once
// Marks a pop-up the race HUD opened over the race (GameSceneUI::CreateBoxWithTemplate), so the
// back key can find the latest one still open.

#include "engine/core/Component.h"

class RacePopup : public engine::Component {
public:
    RacePopup();
    long long order() const { return order_; }
    // Closes the latest open pop-up through its own close path: its "BtnClose", else its "BtnExit"
    // (the recover box), else it is destroyed as a press beside a card would; a result box stays
    // (the race is over) but still counts as closed. False when none is open.
    static bool CloseTopmost();

private:
    long long order_;
};

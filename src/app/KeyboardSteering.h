#pragma once
// Keyboard (and gamepad, which the window turns into the same keys) extras of the desktop game, on
// top of the pointer (never instead of it): the arrow keys
// or A and D steer by moving the pointer as a finger would, Space taps (the first touch starts the
// run). Escape (the phone's back, a gamepad's Start) is the back key's (ui/common/BackKey.h).

#include "engine/core/Component.h"

class KeyboardSteering : public engine::Component {
public:
    // How fast a held key moves the pointer, in screen widths per second.
    float widthsPerSecond = 0.9f;

    void Update() override;

private:
    bool steering_ = false;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

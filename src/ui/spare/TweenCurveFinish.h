#pragma once
// TweenCurveFinish — relays a tween's finish (bound to OnFinished in the scene) to an action set by
// code.

#include <functional>

#include "engine/core/Component.h"

class TweenCurveFinish : public engine::Component {
public:
    std::function<void()> movedCall;

    void SetCall(std::function<void()> action) { movedCall = std::move(action); }
    void OnFinished() {
        if (movedCall) {
            movedCall();
        }
    }
};

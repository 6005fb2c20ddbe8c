#pragma once
// The countdown's root: its layout says how a digit is shown.

#include <functional>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

class PauseCountdown : public engine::Component {
public:
    std::function<void(engine::Node& root, int digit)> showDigit;
    int digit = 0;
    void ShowDigit(int value);
};

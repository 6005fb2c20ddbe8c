#pragma once
// ButtonState — whether a button may be pressed; UGUIListener plays no sound and no press
// animation on an element whose flag is off.

#include "engine/core/Component.h"

class ButtonState : public engine::Component {
public:
    bool isCanClick = true;
};

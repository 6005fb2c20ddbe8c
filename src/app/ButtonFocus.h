#pragma once
// Buttons reached without a pointer, for a keyboard or a gamepad (the window turns the pad's
// d-pad into the arrow keys and its A button into Return): Down or Tab moves the focus to the next
// button in reading order (top to bottom, then left to right), Up to the one before; Return presses
// the focused button with a pointer click at its centre, so it runs exactly as a touch would, and
// with no focus it taps like Space. Only a button a touch at its centre would reach can take the
// focus: one under a pop-up's dim backdrop, hidden or not interactable is passed over. The focused
// button grows a little; the focus drops when its button can no longer be reached.

#include <glm/vec3.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
}

class ButtonFocus : public engine::Component {
public:
    float focusScale = 1.1f;

    void Update() override;
    void OnDisable() override;

    engine::Button* focused() const { return focused_.Get(); }

private:
    void Move(int step);
    void Focus(engine::Button* button);

    engine::Handle<engine::Button> focused_;
    glm::vec3 restScale_{1.0f};
    glm::vec3 shownScale_{1.0f};
};

#pragma once
// Base of the controls the pointer works: one `interactable` switch. A control that is not
// interactable (or not active and enabled) ignores the pointer but still blocks it when its
// graphic is a raycast target.

#include "engine/core/Component.h"

namespace engine {

class Selectable : public Component {
public:
    bool interactable = true;
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
};

} // namespace engine

#pragma once
// Clips everything under its node to its rect: nothing outside is drawn or hit by the pointer.
// A scroll view's viewport carries one. Clips are axis-aligned screen boxes (the renderer's
// scissor test), so a rotated mask clips to the box around it.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {

class RectTransform;

class RectMask : public Component {
public:
    RectMask();
    ~RectMask() override;

private:
    Handle<RectTransform> rect_;
};

} // namespace engine

#pragma once
// Places the active children of its node (those with a RectTransform) inside its rect, less the
// padding. Children are anchored at the group's top-left corner; a row or column of them, or the
// grid, is aligned inside the padded rect by childAlignment. Groups run when their canvas lays
// out (Canvas::UpdateLayout, before each hit test and each drawn frame), parents first.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component {
public:
    LayoutGroup();
    ~LayoutGroup() override;

    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void Apply() = 0;
    // The size the group needs for its active children, padding included.
    virtual glm::vec2 PreferredSize() const = 0;

protected:
    std::vector<RectTransform*> LaidOutChildren() const;
    // Puts a child's top-left corner at (left, top) inside the group (distances from the group's
    // top-left corner, y growing downwards) with the given size.
    static void Place(RectTransform& child, float left, float top, const glm::vec2& size);
    // The group's own rect size.
    glm::vec2 OwnSize() const;

private:
    Handle<RectTransform> rect_;
};

} // namespace engine

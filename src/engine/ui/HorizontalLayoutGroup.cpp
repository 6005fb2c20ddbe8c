/*
 * Places the children side by side at their own sizes, aligning the row as a whole horizontally
 * and each child by itself vertically. Apply measures every child before placing the first,
 * because the starting edge depends on the total width.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayoutGroup::Apply() {
    const auto children = LaidOutChildren();
    if (children.empty()) {
        return;
    }
    std::vector<glm::vec2> sizes;
    float width = 0.0f;
    float height = 0.0f;
    for (RectTransform* c : children) {
        sizes.push_back(c->size());
        width += sizes.back().x;
        height = std::max(height, sizes.back().y);
    }
    width += spacing * static_cast<float>(children.size() - 1);
    const glm::vec2 own = OwnSize();
    const float innerW = own.x - padding.left - padding.right;
    const float innerH = own.y - padding.top - padding.bottom;
    // Widths 50 and 30 with spacing 10 make 90; in an inner width of 190 with anchor 0.5 the row
    // starts 50 past the padding, and the second child at 110.
    float left = padding.left + (innerW - width) * AnchorX(childAlignment);
    for (size_t i = 0; i < children.size(); ++i) {
        const float top = padding.top + (innerH - sizes[i].y) * (1.0f - AnchorY(childAlignment));
        Place(*children[i], left, top, sizes[i]);
        left += sizes[i].x + spacing;
    }
}

glm::vec2 HorizontalLayoutGroup::PreferredSize() const {
    const auto children = LaidOutChildren();
    glm::vec2 size(0.0f);
    for (RectTransform* c : children) {
        const glm::vec2 s = c->size();
        size.x += s.x;
        size.y = std::max(size.y, s.y);
    }
    // With no children the unsigned size() - 1 would wrap to a huge number.
    if (!children.empty()) {
        size.x += spacing * static_cast<float>(children.size() - 1);
    }
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

} // namespace engine

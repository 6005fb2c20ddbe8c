/*
 * Stacks the children downwards from a start offset set by the alignment, and reports the size
 * that such a column needs with its padding.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Apply() {
    const auto children = LaidOutChildren();
    // Leaving here also keeps children.size() - 1 below from wrapping round at zero.
    if (children.empty()) {
        return;
    }
    std::vector<glm::vec2> sizes;
    float height = 0.0f;
    for (RectTransform* c : children) {
        sizes.push_back(c->size());
        height += sizes.back().y;
    }
    height += spacing * static_cast<float>(children.size() - 1);
    const glm::vec2 own = OwnSize();
    const float innerW = own.x - padding.left - padding.right;
    const float innerH = own.y - padding.top - padding.bottom;
    // top is measured downwards, hence 1 - AnchorY. With an inner height of 500, a column of 320
    // and an anchor of 0.5, the column starts 90 below the top padding.
    float top = padding.top + (innerH - height) * (1.0f - AnchorY(childAlignment));
    for (size_t i = 0; i < children.size(); ++i) {
        const float left = padding.left + (innerW - sizes[i].x) * AnchorX(childAlignment);
        Place(*children[i], left, top, sizes[i]);
        top += sizes[i].y + spacing;
    }
}

glm::vec2 VerticalLayoutGroup::PreferredSize() const {
    const auto children = LaidOutChildren();
    glm::vec2 size(0.0f);
    for (RectTransform* c : children) {
        const glm::vec2 s = c->size();
        size.y += s.y;
        size.x = std::max(size.x, s.x);
    }
    // Without children only the padding is left.
    if (!children.empty()) {
        size.y += spacing * static_cast<float>(children.size() - 1);
    }
    return size + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

} // namespace engine

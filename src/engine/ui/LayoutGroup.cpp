/*
 * Keeps each group listed in its node's RectTransform from construction to destruction, and gives
 * layouts their active children, own size and child placement.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutGroup::LayoutGroup() {
    auto* rt = node().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = node().AddComponent<RectTransform>();
    }
    rt->groups_.push_back(this);
    rect_ = rt;
}

LayoutGroup::~LayoutGroup() {
    if (RectTransform* rt = rect_.Get()) {
        std::erase(rt->groups_, this);
    }
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (int i = 0; i < node().ChildCount(); ++i) {
        Node* child = node().GetChild(i);
        if (!child->activeSelf()) {
            continue;
        }
        if (auto* rt = child->GetComponent<RectTransform>()) {
            out.push_back(rt);
        }
    }
    return out;
}

glm::vec2 LayoutGroup::OwnSize() const {
    RectTransform* rt = rect_.Get();
    return rt != nullptr ? rt->size() : glm::vec2(0.0f);
}

void LayoutGroup::Place(RectTransform& child, float left, float top, const glm::vec2& size) {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    child.SetSizeDelta(size);
    const glm::vec2 pivot = child.pivot();
    // The anchor is the parent's top-left with y up, hence the minus sign: a 100 × 40 child with
    // pivot (0.5, 0.5) at left 10, top 5 gets (60, -25).
    child.SetAnchoredPosition({left + pivot.x * size.x, -(top + (1.0f - pivot.y) * size.y)});
}

} // namespace engine

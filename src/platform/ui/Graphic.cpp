/*
 * Keeps each graphic listed in its node's RectTransform from construction to destruction, adding
 * that component when the node has none.
 */
#include "platform/ui/Graphic.h"

#include <vector>

#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"

namespace engine {

Graphic::Graphic() {
    auto* rt = node().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = node().AddComponent<RectTransform>();
    }
    rt->graphics_.push_back(this);
    rect_ = rt;
}

Graphic::~Graphic() {
    // The rect may already be gone, and its list with it.
    if (RectTransform* rt = rect_.Get()) {
        std::erase(rt->graphics_, this);
    }
}

RectTransform& Graphic::rectTransform() const {
    return *node().GetComponent<RectTransform>();
}

} // namespace engine

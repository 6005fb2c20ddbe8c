/*
 * Registers each graphic in the graphics_ list of its node's RectTransform, adding that component
 * when missing, and unregisters it on destruction.
 */
#include "engine/ui/Graphic.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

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
    // Nothing to unregister when the handle yields no transform.
    if (RectTransform* rt = rect_.Get()) {
        std::erase(rt->graphics_, this);
    }
}

RectTransform& Graphic::rectTransform() const {
    return *node().GetComponent<RectTransform>();
}

} // namespace engine

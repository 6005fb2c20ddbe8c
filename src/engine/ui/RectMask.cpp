/*
 * Registers itself as its RectTransform's mask, adding that component if absent, and on
 * destruction clears the slot only while it still holds this mask.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectMask::RectMask() {
    auto* rt = node().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = node().AddComponent<RectTransform>();
    }
    rt->mask_ = this;
    rect_ = rt;
}

RectMask::~RectMask() {
    if (RectTransform* rt = rect_.Get(); rt != nullptr && rt->mask_ == this) {
        rt->mask_ = nullptr;
    }
}

} // namespace engine

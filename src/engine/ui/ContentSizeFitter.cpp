/*
 * Registers itself on the node's RectTransform, where the canvas's layout pass finds it, and
 * resizes that rect to the preferred size of a layout group.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Node.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ContentSizeFitter::ContentSizeFitter() {
    auto* rt = node().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = node().AddComponent<RectTransform>();
    }
    rt->fitter_ = this;
    rect_ = rt;
}

ContentSizeFitter::~ContentSizeFitter() {
    if (RectTransform* rt = rect_.Get(); rt != nullptr && rt->fitter_ == this) {
        rt->fitter_ = nullptr;
    }
}

void ContentSizeFitter::Fit() {
    RectTransform* rt = rect_.Get();
    if (rt == nullptr) {
        return;
    }
    // The first live, enabled group decides the size, and later ones are ignored.
    for (LayoutGroup* g : rt->layoutGroups()) {
        if (!g->IsAlive() || !g->isActiveAndEnabled()) {
            continue;
        }
        // Measured once, before either axis changes, so setting the width does not alter the
        // height used here.
        const glm::vec2 preferred = g->PreferredSize();
        if (horizontalFit == FitMode::PreferredSize) {
            rt->SetSizeWithCurrentAnchors(0, preferred.x);
        }
        if (verticalFit == FitMode::PreferredSize) {
            rt->SetSizeWithCurrentAnchors(1, preferred.y);
        }
        return;
    }
}

} // namespace engine

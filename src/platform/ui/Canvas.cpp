/*
 * Tracks the enabled canvases of the whole process and lays out the node trees under the root
 * ones. Enabling a canvas lists it and stamps it with a rising number, and disabling takes it out
 * again. RootCanvases filters that list by engine, nesting and active state and sorts it;
 * UpdateAllLayouts then walks each tree in that order. The walk goes straight through nested
 * canvases, so they are laid out with their root.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/core/Node.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// The list does not own its canvases: an entry is valid only while OnDisable runs before the
// canvas is destroyed.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

long long NextEnableOrder() {
    static long long next = 0;
    return ++next;
}

// Parents before children, so a group sees its own final size before it places its children.
void LayoutSubtree(Node& n) {
    if (!n.activeInHierarchy()) {
        return;
    }
    for (LayoutGroup* g : n.GetComponents<LayoutGroup>()) {
        if (g->isActiveAndEnabled()) {
            g->Apply();
        }
    }
    for (int i = 0; i < n.ChildCount(); ++i) {
        LayoutSubtree(*n.GetChild(i));
    }
}

} // namespace

Canvas::Canvas() {
    if (node().GetComponent<RectTransform>() == nullptr) {
        node().AddComponent<RectTransform>();
    }
}

void Canvas::SetScaleFactor(float scale) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(scale > 0.0f)) {
        Log::Warning("Canvas '" + node().name() + "' refuses scale factor " + std::to_string(scale));
        return;
    }
    scaleFactor_ = scale;
}

bool Canvas::isRootCanvas() const {
    for (Node* n = node().parent(); n != nullptr; n = n->parent()) {
        if (n->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

RectTransform& Canvas::rectTransform() const {
    return *node().GetComponent<RectTransform>();
}

void Canvas::UpdateLayout() {
    LayoutSubtree(node());
}

void Canvas::OnEnable() {
    enableOrder_ = NextEnableOrder();
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Canvas*> Canvas::RootCanvases(const Engine& engine) {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry()) {
        if (&c->node().engine() == &engine && c->isRootCanvas() && c->node().activeInHierarchy()) {
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Equal sortOrder falls back to the enable stamp: A and B stamped 1 and 2 give A, B; after
        // A is disabled and enabled again it holds 3 and comes last.
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

void Canvas::UpdateAllLayouts(const Engine& engine) {
    // RootCanvases returns its own vector, so a canvas enabled or disabled during a layout does
    // not disturb this loop.
    for (Canvas* c : RootCanvases(engine)) {
        c->UpdateLayout();
    }
}

} // namespace engine

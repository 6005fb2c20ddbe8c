/*
 * Keeps a list of the enabled canvases and lays out the tree under each root one. Enabling a
 * canvas adds it to the list with a fresh order number, and disabling removes it. RootCanvases
 * picks an engine's active roots from that list and sorts them bottom first, and UpdateAllLayouts
 * walks each of them. A nested canvas is laid out in the walk of the root above it.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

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
    if (auto* rt = n.GetComponent<RectTransform>()) {
        // The fitter runs before the groups because they place children inside the size it sets.
        // Inactive nodes were left out above together with their whole subtree.
        if (ContentSizeFitter* f = rt->fitter(); f != nullptr && f->IsAlive() && f->isActiveAndEnabled()) {
            f->Fit();
        }
        const auto groups = rt->layoutGroups(); // a group may add or remove others
        for (LayoutGroup* g : groups) {
            if (g->IsAlive() && g->isActiveAndEnabled()) {
                g->Apply();
            }
        }
    }
    for (int i = 0; i < n.ChildCount(); ++i) {
        LayoutSubtree(*n.GetChild(i));
    }
}

} // namespace

Canvas::Canvas() {
    auto* rt = node().GetComponent<RectTransform>();
    if (rt == nullptr) {
        rt = node().AddComponent<RectTransform>();
    }
    // The rect and the canvas point at each other. The destructor clears the rect's side only if
    // the rect still exists and has not been taken over by another canvas.
    rt->canvas_ = this;
    rect_ = rt;
}

Canvas::~Canvas() {
    if (RectTransform* rt = rect_.Get(); rt != nullptr && rt->canvas_ == this) {
        rt->canvas_ = nullptr;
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

glm::vec2 Canvas::ColumnSize(float screenWidth, float screenHeight) const {
    // With maxAspect 1.5, a 2000 by 1000 screen gives a 1500 by 1000 column, and ColumnOrigin puts
    // its left edge at 250. Narrower screens are used whole.
    if (maxAspect > 0.0f && screenHeight > 0.0f && screenWidth > screenHeight * maxAspect) {
        return {screenHeight * maxAspect, screenHeight};
    }
    return {screenWidth, screenHeight};
}

glm::vec2 Canvas::ColumnOrigin(float screenWidth, float screenHeight) const {
    const glm::vec2 column = ColumnSize(screenWidth, screenHeight);
    // Whole pixels, so a column's elements stay as sharp as on a screen of its own.
    return {std::floor((screenWidth - column.x) * 0.5f), 0.0f};
}

bool Canvas::isRootCanvas() const {
    // A canvas on an ancestor counts even when it is disabled.
    for (Node* n = node().parent(); n != nullptr; n = n->parent()) {
        if (n->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

RectTransform& Canvas::rectTransform() const {
    return *rect_.Get();
}

void Canvas::UpdateLayout() {
    LayoutSubtree(node());
}

void Canvas::OnEnable() {
    // A new number on each enable puts a re-enabled canvas above others of equal sortOrder.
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
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

void Canvas::UpdateAllLayouts(const Engine& engine) {
    for (Canvas* c : RootCanvases(engine)) {
        c->UpdateLayout();
    }
}

} // namespace engine

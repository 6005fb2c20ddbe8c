/*
 * Works out where a UI element lies, from its anchors, pivot and size delta up through its parents
 * to the root canvas, whose size is derived from the screen. Sizes are computed on each read; the
 * node's local position is a written copy that Sync() refreshes, after folding any outside move
 * into anchoredPosition_. Single queries climb the ancestors recursively, while CanvasFrame() and
 * FrameIn() carry the parent's result down a tree walk.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"

namespace engine {

Rect Rect::Intersect(const Rect& o) const {
    const float x0 = std::max(x, o.x);
    const float y0 = std::max(y, o.y);
    const float x1 = std::min(xMax(), o.xMax());
    const float y1 = std::min(yMax(), o.yMax());
    // Rects spanning x 0 to 10 and 20 to 30 would give a width of -10; clamping makes it 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Canvas* RectTransform::OwnRootCanvas() const {
    return canvas_ != nullptr && canvas_->IsAlive() && canvas_->isRootCanvas() ? canvas_ : nullptr;
}

RectMask* RectTransform::activeMask() const {
    return mask_ != nullptr && mask_->IsAlive() && mask_->enabled() ? mask_ : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    for (Node* n = node().parent(); n != nullptr; n = n->parent()) {
        if (auto* rt = n->GetComponent<RectTransform>()) {
            return rt;
        }
    }
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (Node* n = &node(); n != nullptr; n = n->parent()) {
        if (auto* c = n->GetComponent<Canvas>()) {
            // No early exit: the last canvas found is the topmost, so nested canvases are passed
            // over.
            found = c;
        }
    }
    return found;
}

glm::vec2 RectTransform::ParentSize() {
    RectTransform* p = parentRect();
    return p != nullptr ? p->size() : glm::vec2(0.0f);
}

void RectTransform::Sync() {
    if (OwnRootCanvas() != nullptr) {
        return; // the root canvas is placed on the screen, not in a parent
    }
    RectTransform* p = parentRect();
    if (p != nullptr) {
        SyncIn(p->size(), p->pivot());
    } else {
        SyncIn(glm::vec2(0.0f), glm::vec2(0.0f));
    }
}

void RectTransform::SyncIn(const glm::vec2& parentSize, const glm::vec2& parentPivot) {
    const glm::vec3 local = node().localPosition();
    const glm::vec2 current(local.x, local.y);
    if (current != written_) {
        // If the layout last wrote x = -70 for an anchored x of 30 and a tween moved the node to
        // -60, the anchored x becomes 40 and the move survives the next write.
        anchoredPosition_ += current - written_;
    }
    // The anchor point measured from the parent's pivot: in a parent 200 wide with pivot 0.5,
    // anchors at 0 give -100. Where the anchors differ, the element's own pivot picks the point
    // between them.
    const glm::vec2 reference =
        -parentPivot * parentSize + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const glm::vec2 target = reference + anchoredPosition_;
    if (target != current) {
        node().SetLocalPosition({target.x, target.y, local.z});
    }
    written_ = target;
}

glm::mat4 RectTransform::LocalMatrix(const Node& n) {
    // Points are scaled first, then rotated, then moved, so scale and rotation act about the
    // pivot.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), n.localPosition());
    m *= glm::mat4_cast(n.localRotation());
    return glm::scale(m, n.localScale());
}

RectTransform::Frame RectTransform::CanvasFrame(Canvas& canvas) {
    RectTransform& rt = canvas.rectTransform();
    return {rt.LocalToScreenMatrix(), rt.size(), rt.pivot()};
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parent, const glm::mat4& between) {
    if (OwnRootCanvas() != nullptr) {
        return {LocalToScreenMatrix(), size(), pivot_};
    }
    SyncIn(parent.size, parent.pivot);
    return {parent.matrix * between * LocalMatrix(node()),
            parent.size * (anchorMax_ - anchorMin_) + sizeDelta_, pivot_};
}

glm::vec2 RectTransform::anchoredPosition() {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& v) {
    const glm::vec3 local = node().localPosition();
    written_ = {local.x, local.y}; // a pending direct move is overridden, not added
    anchoredPosition_ = v;
    Sync();
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    sizeDelta_ = {0.0f, 0.0f};
    // With full-span anchors the reference point is the same pivot fraction of the parent, so a
    // zero offset covers the parent exactly for any pivot.
    SetAnchoredPosition({0.0f, 0.0f});
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    axis = std::clamp(axis, 0, 1);
    const glm::vec2 parentSize = ParentSize();
    // In a parent 200 wide with anchors 0 and 1, a size of 150 stores -50. The position needs no
    // sync, as it does not depend on the element's own size.
    sizeDelta_[axis] = size - parentSize[axis] * (anchorMax_[axis] - anchorMin_[axis]);
}

glm::vec2 RectTransform::size() {
    if (Canvas* c = OwnRootCanvas()) {
        const Screen& s = node().engine().screen();
        return c->ColumnSize(static_cast<float>(s.width), static_cast<float>(s.height)) / c->scaleFactor();
    }
    return ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() {
    const glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::mat4 RectTransform::LocalToScreenMatrix() {
    if (Canvas* c = OwnRootCanvas()) {
        const Screen& s = node().engine().screen();
        const auto w = static_cast<float>(s.width);
        const auto h = static_cast<float>(s.height);
        // The root canvas's pivot sits where its pivot fraction of its column is.
        const glm::vec2 at = c->ColumnOrigin(w, h) + c->ColumnSize(w, h) * pivot_;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(at, 0.0f));
        return glm::scale(m, glm::vec3(c->scaleFactor(), c->scaleFactor(), 1.0f));
    }
    Sync();
    glm::mat4 local = LocalMatrix(node());
    RectTransform* p = parentRect();
    // Plain nodes between this element and its parent rect still move, turn and scale it.
    for (Node* n = node().parent(); n != nullptr && (p == nullptr || n != &p->node()); n = n->parent()) {
        // Each ancestor multiplies on the left, so the nearest applies first. The walk stops short
        // of the parent rect's node, whose transform its own LocalToScreenMatrix() already
        // includes.
        local = LocalMatrix(*n) * local;
    }
    return p != nullptr ? p->LocalToScreenMatrix() * local : local;
}

Rect RectTransform::Frame::ScreenBox() const {
    const Rect r = rect();
    glm::vec2 lo(1e30f);
    glm::vec2 hi(-1e30f);
    // All four corners are needed because rotation can make any of them the extreme one.
    for (const glm::vec2 corner : {r.min(), glm::vec2(r.xMax(), r.y), r.max(), glm::vec2(r.x, r.yMax())}) {
        const glm::vec2 p(matrix * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect RectTransform::ScreenRect() {
    const glm::mat4 m = LocalToScreenMatrix();
    return Frame{m, size(), pivot_}.ScreenBox();
}

glm::vec2 RectTransform::ScreenToLocal(const glm::vec2& screenPoint) {
    const glm::mat4 inv = glm::inverse(LocalToScreenMatrix());
    return glm::vec2(inv * glm::vec4(screenPoint, 0.0f, 1.0f));
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screenPoint) {
    const glm::mat4 m = LocalToScreenMatrix();
    // A zero scale leaves nothing to hit (and no inverse).
    if (glm::determinant(glm::mat2(m)) == 0.0f) {
        return false;
    }
    const glm::vec2 local(glm::inverse(m) * glm::vec4(screenPoint, 0.0f, 1.0f));
    return rect().Contains(local);
}

} // namespace engine

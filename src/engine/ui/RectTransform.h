#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Anchors (fractions of the parent's size) fix where the element's corners attach; the element's
// size is the anchored span plus sizeDelta, and its pivot (fractions of its own size) is placed at
// anchoredPosition from the anchor reference point. Units are canvas units: screen pixels divided
// by the canvas's scale factor.
//
// The node's local position mirrors the layout: reading it gives the pivot's place relative to the
// parent's pivot, and a direct move of the node (a position tween, an animation) moves the rect by
// the same amount. Rotation about z and local scale apply about the pivot, to the element and
// everything under it. Rects are computed when read, from the root canvas down.

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Canvas;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask;

// A rectangle: x, y of its lower-left corner, then its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    // The overlap of two rects (empty size when they do not meet).
    Rect Intersect(const Rect& o) const;
    bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public Component {
public:
    RectTransform() = default;

    const glm::vec2& anchorMin() const { return anchorMin_; }
    const glm::vec2& anchorMax() const { return anchorMax_; }
    const glm::vec2& pivot() const { return pivot_; }
    glm::vec2 anchoredPosition();
    const glm::vec2& sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(const glm::vec2& v) { anchorMin_ = v; }
    void SetAnchorMax(const glm::vec2& v) { anchorMax_ = v; }
    void SetAnchors(const glm::vec2& min, const glm::vec2& max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    void SetPivot(const glm::vec2& v) { pivot_ = v; }
    void SetAnchoredPosition(const glm::vec2& v);
    void SetSizeDelta(const glm::vec2& v) { sizeDelta_ = v; }
    // Stretches over the whole parent (anchors 0..1, no size delta, centred).
    void StretchToParent();
    // Sets the size along one axis (0 x, 1 y) whatever the anchors: sizeDelta takes up the rest.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The element's size in canvas units.
    glm::vec2 size();
    // The rect relative to the pivot, in the element's own (unscaled) units: the pivot is (0, 0).
    Rect rect();
    // The axis-aligned box around the element on the screen, in pixels (origin bottom-left).
    Rect ScreenRect();
    // Canvas-unit rect to screen pixels: the element's local space (origin at its pivot) to screen.
    glm::mat4 LocalToScreenMatrix();
    // Whether a screen point (pixels) falls inside the element's rect.
    bool ContainsScreenPoint(const glm::vec2& screenPoint);
    // A screen point in the element's local space (pivot at the origin).
    glm::vec2 ScreenToLocal(const glm::vec2& screenPoint);

    // A rect's place for a walk down the tree (the renderers' and the hit test's), so a parent's
    // size and matrix are worked out once, not again for every element under it.
    struct Frame {
        glm::mat4 matrix{1.0f}; // the element's local space (pivot at the origin) to screen pixels
        glm::vec2 size{0.0f};
        glm::vec2 pivot{0.5f};
        Rect rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
        // The axis-aligned box around the rect on the screen.
        Rect ScreenBox() const;
    };
    // The frame of a root canvas's own rect.
    static Frame CanvasFrame(Canvas& canvas);
    // This element's frame under its parent rect's frame; `between` is the transform of any plain
    // nodes between them (identity when the parent rect is the node's parent).
    Frame FrameIn(const Frame& parent, const glm::mat4& between = glm::mat4(1.0f));
    // A node's local transform as a matrix.
    static glm::mat4 LocalMatrix(const Node& node);

    // The UI components on this node, kept here so walks over the tree need no component search.
    // Entries may be destroyed already (check IsAlive()).
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    const std::vector<LayoutGroup*>& layoutGroups() const { return groups_; }
    ContentSizeFitter* fitter() const { return fitter_; }
    // The node's mask when it has a live, enabled one.
    RectMask* activeMask() const;

    // The root canvas this element is drawn on (null when none is above it).
    Canvas* rootCanvas() const;
    // The nearest RectTransform on an ancestor node (null at a root).
    RectTransform* parentRect() const;

private:
    friend class Canvas;
    friend class ContentSizeFitter;
    friend class Graphic;
    friend class LayoutGroup;
    friend class RectMask;
    // The canvas on this node when it is a root canvas.
    Canvas* OwnRootCanvas() const;
    // Puts the node at the place the layout gives it, taking in any direct move first.
    void Sync();
    // Sync for a known parent size and pivot.
    void SyncIn(const glm::vec2& parentSize, const glm::vec2& parentPivot);
    glm::vec2 ParentSize();

    glm::vec2 anchorMin_{0.5f, 0.5f};
    glm::vec2 anchorMax_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f, 100.0f};
    // The local x, y this component last gave the node; a difference is a direct move.
    glm::vec2 written_{0.0f};
    std::vector<Graphic*> graphics_;
    std::vector<LayoutGroup*> groups_;
    RectMask* mask_ = nullptr;
    ContentSizeFitter* fitter_ = nullptr;
    Canvas* canvas_ = nullptr;
};

} // namespace engine

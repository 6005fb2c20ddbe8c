/*
 * Flattens the UI of an engine's root canvases into one vertex array and a list of items, each
 * owning a consecutive run of vertices. Gather lays out each canvas, then walks its nodes depth
 * first, a parent's graphics before its children's, so list order follows the tree. On the way
 * down the walk carries the nearest rect's frame, the transforms of plain nodes since it, and the
 * clip built up by masks. Vertices leave in the space of the frame matrices, with text optionally
 * nudged onto whole pixels.
 */
#include "engine/render/UiDrawList.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

struct Walker {
    std::vector<UiDrawList::Item>& items;
    std::vector<UiVertex>& vertices;
    // Shared working buffer, refilled for each image or glyph so its capacity is reused; Emit
    // copies from it at once.
    std::vector<UiVertex>& scratch;
    float pixelScale = 1.0f; // screen pixels per canvas unit of the root canvas

    // The item is taken by value, so the caller can reuse its own for the next glyph. The shift is
    // added after the matrix and is therefore in screen pixels, not canvas units.
    void Emit(UiDrawList::Item item, const std::vector<UiVertex>& local, const glm::mat4& m,
              glm::vec2 shift = glm::vec2(0.0f)) {
        item.firstVertex = static_cast<int>(vertices.size());
        item.vertexCount = static_cast<int>(local.size());
        for (const UiVertex& v : local) {
            vertices.push_back({glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f)) + shift, v.uv});
        }
        items.push_back(item);
    }

    // The text's glyphs at its size on the screen: its shadow, its outline, then the glyphs.
    void EmitText(Text& text, const RectTransform::Frame& frame, const Rect& r, UiDrawList::Item item) {
        // The layout is in pixels and is divided by k below, so a scale that is not positive falls
        // back to 1.
        const float k = pixelScale > 0.0f ? pixelScale : 1.0f;
        const TextLayoutResult& layout = text.LayoutAtScale(frame.size, k);
        if (layout.glyphs.empty()) {
            return;
        }
        const glm::mat4& m = frame.matrix;
        item.kind = UiDrawList::Kind::Glyph;
        item.font = FontStyle{layout.fontSize, text.fontRole, text.languageInUse()};
        // Unturned and unscaled beyond the canvas: move the block onto whole pixels, so every
        // glyph bitmap lands pixel for pixel (its pen positions are whole pixels already).
        glm::vec2 shift(0.0f);
        constexpr float kEps = 1e-4f;
        // Off-diagonal terms near 0 mean no turn, and diagonal terms near k mean no scale but the
        // canvas's. An origin at (10.3, 20.6) then gets the shift (-0.3, 0.4) and lands on (10,
        // 21).
        if (std::abs(m[0][1]) < kEps && std::abs(m[1][0]) < kEps && std::abs(m[0][0] - k) < kEps * k &&
            std::abs(m[1][1] - k) < kEps * k) {
            const glm::vec2 origin(m * glm::vec4(r.min(), 0.0f, 1.0f));
            shift = glm::round(origin) - origin;
        }
        // Whole pixels, at least 1 once an outline is asked for: width 1.5 at scale 2 gives 3,
        // while 0.2 at scale 1 rounds to 0 and is raised to 1.
        const int outline =
            text.outlineWidth > 0.0f ? std::max(1, static_cast<int>(std::lround(text.outlineWidth * k))) : 0;
        auto pass = [&](glm::vec2 offsetPx, Color color, int grow) {
            item.color = color;
            item.outline = grow;
            const auto g = static_cast<float>(grow);
            for (const PlacedGlyph& pg : layout.glyphs) {
                // Pixels become canvas units here, and the matrix scales them back. The quad grows
                // by g on each side: with k = 2, g = 2, a glyph at 10 of size 12 starts at (10 -
                // 2) / 2 = 4 and spans (12 + 4) / 2 = 8.
                const glm::vec2 lo = r.min() + (pg.min + offsetPx - g) / k;
                const glm::vec2 hi = lo + (pg.size + 2.0f * g) / k;
                scratch.assign({{lo, {0, 0}},
                                {{hi.x, lo.y}, {1, 0}},
                                {hi, {1, 1}},
                                {lo, {0, 0}},
                                {hi, {1, 1}},
                                {{lo.x, hi.y}, {0, 1}}});
                item.codepoint = pg.codepoint;
                Emit(item, scratch, m, shift);
            }
        };
        const Color base = text.color;
        if (text.shadow && text.shadowColor.a > 0.0f) {
            Color c = text.shadowColor;
            // Multiplied by the text's own alpha, so fading the text fades its shadow with it; the
            // outline does the same.
            c.a *= base.a;
            // The offset is rounded to keep the shadow on whole pixels, and it is grown by the
            // outline so that it matches the outlined shape.
            pass(glm::round(text.shadowOffset * k), c, outline);
        }
        if (outline > 0 && text.outlineColor.a > 0.0f) {
            Color c = text.outlineColor;
            c.a *= base.a;
            pass(glm::vec2(0.0f), c, outline);
        }
        pass(glm::vec2(0.0f), base, 0);
    }

    // `parent` is the frame of the nearest rect above; `between` the plain nodes since it.
    void Visit(Node& n, const RectTransform::Frame& parent, const glm::mat4& between, bool clipped,
               Rect clip) {
        if (!n.activeInHierarchy()) {
            return;
        }
        RectTransform* rt = n.GetComponent<RectTransform>();
        // A plain node passes its parent's frame on and adds its local matrix to between; a rect
        // takes both in and restarts between at identity. Two plain nodes between two rects thus
        // reach the lower rect as one product.
        const RectTransform::Frame frame = rt != nullptr ? rt->FrameIn(parent, between) : parent;
        const glm::mat4 nextBetween =
            rt != nullptr ? glm::mat4(1.0f) : between * RectTransform::LocalMatrix(n);
        if (rt != nullptr) {
            // VisitOwn changes this call's own copies of clipped and clip, so a mask reaches the
            // node's descendants but not its siblings.
            VisitOwn(*rt, frame, clipped, clip);
        }
        for (int i = 0; i < n.ChildCount(); ++i) {
            Visit(*n.GetChild(i), frame, nextBetween, clipped, clip);
        }
    }

    // The node's mask and graphics; updates the clip its children inherit.
    void VisitOwn(RectTransform& rt, const RectTransform::Frame& frame, bool& clipped, Rect& clip) {
        if (rt.activeMask() != nullptr) {
            const Rect box = frame.ScreenBox();
            // Nested masks only narrow the clip: 0 to 100 inside 50 to 150 leaves 50 to 100.
            clip = clipped ? clip.Intersect(box) : box;
            clipped = true;
        }
        if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) {
            // Skips this node's graphics only; its children are still walked with the same clip.
            return;
        }
        const Rect r = frame.rect();
        for (Graphic* g : rt.graphics()) {
            if (!g->IsAlive() || !g->enabled()) {
                continue;
            }
            // Wholly outside its mask: nothing to draw.
            if (clipped && !frame.ScreenBox().Overlaps(clip)) {
                continue;
            }
            UiDrawList::Item item;
            item.graphic = g;
            item.color = g->color;
            item.clipped = clipped;
            item.clip = clip;
            if (auto* image = dynamic_cast<Image*>(g)) {
                scratch.clear();
                image->BuildMesh(scratch, r);
                // An image that builds no vertices adds no item.
                if (!scratch.empty()) {
                    item.kind = UiDrawList::Kind::Image;
                    // A pointer into the live Image, as item.graphic is, so the gathered list must
                    // not be used after the component is gone.
                    item.texture = &image->sprite();
                    Emit(item, scratch, frame.matrix);
                }
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                EmitText(*text, frame, r, item);
            }
        }
    }
};

} // namespace

void UiDrawList::Gather(const Engine& engine) {
    items_.clear();
    vertices_.clear();
    Walker walker{items_, vertices_, scratch_};
    for (Canvas* canvas : Canvas::RootCanvases(engine)) {
        // Layout is brought up to date before the scale and frame are read.
        canvas->UpdateLayout();
        walker.pixelScale = canvas->scaleFactor();
        Node& root = canvas->node();
        bool clipped = false;
        Rect clip;
        const RectTransform::Frame frame = RectTransform::CanvasFrame(*canvas);
        // The canvas node is handled apart because its frame comes from the canvas, not from a
        // parent rect. A mask on it sets the clip that its children start with.
        walker.VisitOwn(canvas->rectTransform(), frame, clipped, clip);
        for (int i = 0; i < root.ChildCount(); ++i) {
            walker.Visit(*root.GetChild(i), frame, glm::mat4(1.0f), clipped, clip);
        }
    }
}

} // namespace engine

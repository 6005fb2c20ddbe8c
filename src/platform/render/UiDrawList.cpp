/*
 * Flattens the engine's root canvases into one list of items and one shared array of triangle
 * vertices in screen pixels, in paint order. Gather empties both, then updates each canvas's
 * layout before measuring it, emits the canvas's own graphics and walks its children depth first,
 * so a parent lies under its children. Clip state passes down by value, so a mask acts on its own
 * node and its descendants but never on siblings.
 */
#include "platform/render/UiDrawList.h"

#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

struct Walker {
    std::vector<UiDrawList::Item>& items;
    std::vector<UiVertex>& vertices;
    std::vector<UiVertex>& scratch;

    // Appends the vertices and records their range, so consecutive items own consecutive ranges
    // and a renderer can merge neighbours. After 12 vertices, a 6-vertex glyph gets firstVertex 12
    // and the next item starts at 18.
    void Emit(UiDrawList::Item item, const std::vector<UiVertex>& local, const glm::mat4& m) {
        item.firstVertex = static_cast<int>(vertices.size());
        item.vertexCount = static_cast<int>(local.size());
        for (const UiVertex& v : local) {
            vertices.push_back({glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f)), v.uv});
        }
        items.push_back(item);
    }

    // `parent` is the frame of the nearest rect above; `between` the plain nodes since it.
    void Visit(Node& n, const RectTransform::Frame& parent, const glm::mat4& between, bool clipped,
               Rect clip) {
        if (!n.activeInHierarchy()) {
            return;
        }
        RectTransform* rt = n.GetComponent<RectTransform>();
        const RectTransform::Frame frame = rt != nullptr ? rt->FrameIn(parent, between) : parent;
        // A plain node hands on the frame above it and adds its own matrix; a rect has absorbed
        // those matrices into its frame, so its children restart from identity.
        const glm::mat4 nextBetween =
            rt != nullptr ? glm::mat4(1.0f) : between * RectTransform::LocalMatrix(n);
        if (rt != nullptr) {
            VisitOwn(*rt, frame, clipped, clip);
        }
        for (int i = 0; i < n.ChildCount(); ++i) {
            Visit(*n.GetChild(i), frame, nextBetween, clipped, clip);
        }
    }

    // The node's mask and graphics; updates the clip its children inherit.
    void VisitOwn(RectTransform& rt, const RectTransform::Frame& frame, bool& clipped, Rect& clip) {
        if (rt.activeMask() != nullptr) {
            // Nested masks can only narrow the clip: x from 0 to 100 inside x from 50 to 150
            // leaves 50 to 100.
            const Rect box = frame.ScreenBox();
            clip = clipped ? clip.Intersect(box) : box;
            clipped = true;
        }
        if (clipped && (clip.width <= 0.0f || clip.height <= 0.0f)) {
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
                if (!scratch.empty()) {
                    item.kind = UiDrawList::Kind::Image;
                    item.texture = &image->sprite();
                    Emit(item, scratch, frame.matrix);
                }
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                const TextLayoutResult layout = text->Layout(frame.size);
                item.kind = UiDrawList::Kind::Glyph;
                item.fontSize = text->fontSize;
                for (const PlacedGlyph& pg : layout.glyphs) {
                    const glm::vec2 lo = r.min() + pg.min;
                    const glm::vec2 hi = lo + pg.size;
                    // Two triangles share the diagonal from lo to hi. The uv runs from 0 to 1
                    // across this one glyph; the renderer maps it into an atlas region.
                    scratch.assign({{lo, {0, 0}},
                                    {{hi.x, lo.y}, {1, 0}},
                                    {hi, {1, 1}},
                                    {lo, {0, 0}},
                                    {hi, {1, 1}},
                                    {{lo.x, hi.y}, {0, 1}}});
                    item.codepoint = pg.codepoint;
                    Emit(item, scratch, frame.matrix);
                }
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
        canvas->UpdateLayout();
        Node& root = canvas->node();
        bool clipped = false;
        Rect clip;
        const RectTransform::Frame frame = RectTransform::CanvasFrame(*canvas);
        // The canvas node takes its frame from the canvas, not from a parent rect, so it is
        // handled here. This call must come before the loop, which passes on the clip it sets.
        walker.VisitOwn(canvas->rectTransform(), frame, clipped, clip);
        for (int i = 0; i < root.ChildCount(); ++i) {
            walker.Visit(*root.GetChild(i), frame, glm::mat4(1.0f), clipped, clip);
        }
    }
}

} // namespace engine

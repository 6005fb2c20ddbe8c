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

    void Emit(UiDrawList::Item item, const std::vector<UiVertex>& local, const glm::mat4& m) {
        item.firstVertex = static_cast<int>(vertices.size());
        item.vertexCount = static_cast<int>(local.size());
        for (const UiVertex& v : local) {
            vertices.push_back({glm::vec2(m * glm::vec4(v.position, 0.0f, 1.0f)), v.uv});
        }
        items.push_back(item);
    }

    void Visit(Node& n, bool clipped, Rect clip) {
        if (!n.activeInHierarchy()) {
            return;
        }
        if (n.GetComponent<RectMask>() != nullptr && n.GetComponent<RectMask>()->enabled()) {
            if (auto* rt = n.GetComponent<RectTransform>()) {
                const Rect box = rt->ScreenRect();
                clip = clipped ? clip.Intersect(box) : box;
                clipped = true;
            }
        }
        for (Graphic* g : n.GetComponents<Graphic>()) {
            if (!g->enabled() || (clipped && (clip.width <= 0.0f || clip.height <= 0.0f))) {
                continue;
            }
            UiDrawList::Item item;
            item.graphic = g;
            item.color = g->color;
            item.clipped = clipped;
            item.clip = clip;
            const glm::mat4 m = g->rectTransform().LocalToScreenMatrix();
            if (auto* image = dynamic_cast<Image*>(g)) {
                scratch.clear();
                image->BuildMesh(scratch);
                if (!scratch.empty()) {
                    item.kind = UiDrawList::Kind::Image;
                    item.texture = &image->sprite();
                    Emit(item, scratch, m);
                }
            } else if (auto* text = dynamic_cast<Text*>(g)) {
                const Rect r = text->rectTransform().rect();
                const TextLayoutResult layout = text->Layout();
                item.kind = UiDrawList::Kind::Glyph;
                item.fontSize = text->fontSize;
                for (const PlacedGlyph& pg : layout.glyphs) {
                    const glm::vec2 lo = r.min() + pg.min;
                    const glm::vec2 hi = lo + pg.size;
                    scratch.assign({{lo, {0, 0}},
                                    {{hi.x, lo.y}, {1, 0}},
                                    {hi, {1, 1}},
                                    {lo, {0, 0}},
                                    {hi, {1, 1}},
                                    {{lo.x, hi.y}, {0, 1}}});
                    item.codepoint = pg.codepoint;
                    Emit(item, scratch, m);
                }
            }
        }
        for (int i = 0; i < n.ChildCount(); ++i) {
            Visit(*n.GetChild(i), clipped, clip);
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
        walker.Visit(canvas->node(), false, Rect{});
    }
}

} // namespace engine

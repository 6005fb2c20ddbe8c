/*
 * Takes a snapshot of the UI in the constructor and answers questions about it. Walk goes down
 * each root canvas and Record appends the enabled graphics to drawn_ in draw order, with their
 * boxes and clips. A second pass then picks the shown texts, because the cover test compares draw
 * indices and needs the whole list first. Hit tests run at the moment of the call, while texts_
 * and elements_ keep raw node pointers from construction.
 */
#include "engine/ui/UiQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Below this a colour is not seen.
constexpr float kSeenAlpha = 0.02f;

// A node counts as inside itself; a null node is inside nothing.
bool Inside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n != nullptr; n = n->parent()) {
        if (n == ancestor) {
            return true;
        }
    }
    return false;
}

// Reading order: rows from the top (pixels grow upwards), a row within a few pixels, then left to right.
bool ReadsBefore(const Rect& a, const Rect& b) {
    const glm::vec2 ca = a.center();
    const glm::vec2 cb = b.center();
    // Centres at y 500 and 495 are 5 apart and share a row, so x decides; at 500 and 480 the one
    // at 500 comes first.
    if (std::abs(ca.y - cb.y) > 8.0f) {
        return ca.y > cb.y;
    }
    return ca.x < cb.x;
}

} // namespace

std::string UiQuery::Trim(const std::string& s) {
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) {
        return {};
    }
    // For "  Play \n" the first kept index is 2 and the last 5, so 4 characters are taken.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

std::string UiQuery::PathOf(const Node& node) {
    std::string path = node.name();
    for (const Node* n = node.parent(); n != nullptr; n = n->parent()) {
        path = n->name() + "/" + path;
    }
    if (Scene* scene = const_cast<Node&>(node).scene()) {
        path = scene->name() + "/" + path;
    }
    return path;
}

Rect UiQuery::ScreenBox(Node& element) {
    auto* rt = element.GetComponent<RectTransform>();
    return rt != nullptr ? rt->ScreenRect() : Rect{};
}

UiQuery::UiQuery(const Engine& engine) : engine_(engine) {
    for (Canvas* canvas : Canvas::RootCanvases(engine)) {
        // Layout comes first, so that the frames computed below use up-to-date rects.
        canvas->UpdateLayout();
        Node& root = canvas->node();
        bool clipped = false;
        Rect clip;
        const RectTransform::Frame frame = RectTransform::CanvasFrame(*canvas);
        // Record changes clipped and clip by reference, so a mask on the canvas root itself also
        // clips every child walked below.
        Record(canvas->rectTransform(), frame, clipped, clip);
        for (int i = 0; i < root.ChildCount(); ++i) {
            Walk(*root.GetChild(i), frame, glm::mat4(1.0f), clipped, clip);
        }
    }
    for (size_t i = 0; i < drawn_.size(); ++i) {
        const Drawn& d = drawn_[i];
        auto* text = dynamic_cast<Text*>(d.graphic);
        if (text == nullptr || text->color.a < kSeenAlpha) {
            continue;
        }
        std::string label = Trim(text->text());
        if (label.empty() || d.box.width <= 0.0f || d.box.height <= 0.0f) {
            continue;
        }
        const glm::vec2 c = d.box.center();
        if (!OnScreen(d.box) || (d.clipped && !d.clip.Contains(c))) {
            continue;
        }
        // Covered: the topmost visible thing that takes presses there is drawn later and is not
        // part of the text's own widget.
        bool covered = false;
        // The parent stands for the widget, so a button's background behind or around its label
        // does not count as a cover. A text without a parent is its own widget.
        const Node* widget = d.node->parent() != nullptr ? d.node->parent() : d.node;
        for (const RaycastResult& hit : EventSystem::RaycastAll(engine_, c)) {
            if (hit.graphic->color.a < kSeenAlpha && hit.graphic != d.graphic) {
                continue; // an invisible catcher hides nothing
            }
            // The first hit that counts decides. For a text at index 12, a dim at index 30 in
            // another branch covers it, while a panel at index 5 does not. A graphic that is not
            // in the snapshot has index -1 and never covers.
            covered = DrawIndexOf(hit.graphic) > static_cast<int>(i) && !Inside(hit.node, widget);
            break;
        }
        if (!covered) {
            texts_.push_back({d.node, text, std::move(label), d.box, static_cast<int>(i)});
        }
    }
    std::stable_sort(texts_.begin(), texts_.end(),
                     [](const Shown& a, const Shown& b) { return ReadsBefore(a.box, b.box); });
}

// clipped and clip are passed by value: a mask found at this node reaches its descendants but not
// its siblings.
void UiQuery::Walk(Node& n, const RectTransform::Frame& parent, const glm::mat4& between, bool clipped,
                   Rect clip) {
    if (!n.activeInHierarchy()) {
        return;
    }
    RectTransform* rt = n.GetComponent<RectTransform>();
    const RectTransform::Frame frame = rt != nullptr ? rt->FrameIn(parent, between) : parent;
    // A node without a RectTransform hands on its parent's frame and adds its own matrix to
    // between, so the next RectTransform below is still placed through it. A RectTransform has
    // that matrix in its frame already, so its children start again from identity.
    const glm::mat4 nextBetween = rt != nullptr ? glm::mat4(1.0f) : between * RectTransform::LocalMatrix(n);
    if (rt != nullptr) {
        elements_.push_back(&n);
        Record(*rt, frame, clipped, clip);
    }
    for (int i = 0; i < n.ChildCount(); ++i) {
        Walk(*n.GetChild(i), frame, nextBetween, clipped, clip);
    }
}

void UiQuery::Record(RectTransform& rt, const RectTransform::Frame& frame, bool& clipped, Rect& clip) {
    // The mask is applied before the graphics are recorded, so a node's own graphics are clipped
    // by it too. Nested masks leave only the area common to them.
    if (rt.activeMask() != nullptr) {
        const Rect box = frame.ScreenBox();
        clip = clipped ? clip.Intersect(box) : box;
        clipped = true;
    }
    for (Graphic* g : rt.graphics()) {
        if (g->IsAlive() && g->enabled()) {
            // The index is the position the graphic is about to take in drawn_, so it must be read
            // before the push_back.
            drawIndex_[g] = static_cast<int>(drawn_.size());
            drawn_.push_back({g, &rt.node(), frame.ScreenBox(), clipped, clip});
        }
    }
}

int UiQuery::DrawIndexOf(const Graphic* g) const {
    const auto it = drawIndex_.find(g);
    return it != drawIndex_.end() ? it->second : -1;
}

bool UiQuery::OnScreen(const Rect& box) {
    const glm::vec2 c = box.center();
    return c.x >= 0.0f && c.y >= 0.0f && c.x <= static_cast<float>(Screen::Width()) &&
           c.y <= static_cast<float>(Screen::Height());
}

std::vector<const UiQuery::Shown*> UiQuery::TextsShowing(const std::string& label) const {
    std::vector<const Shown*> out;
    for (const Shown& s : texts_) {
        if (s.label == label) {
            // Points into texts_, so the result is valid only as long as this query lives.
            out.push_back(&s);
        }
    }
    return out;
}

Node* UiQuery::TopAt(const glm::vec2& point) const {
    const auto hits = EventSystem::RaycastAll(engine_, point);
    return hits.empty() ? nullptr : hits.front().node;
}

Node* UiQuery::CoveringAt(Node& element) const {
    Node* top = TopAt(ScreenBox(element).center());
    return top != nullptr && !Inside(top, &element) ? top : nullptr;
}

bool UiQuery::Reachable(const Engine& engine, Node& element) {
    if (!element.activeInHierarchy()) {
        return false;
    }
    // The box is read from the live RectTransform, and the size and screen checks spare a hit test
    // that could not succeed. Unlike the cover test for texts, an invisible hit on top does block
    // here.
    const Rect box = ScreenBox(element);
    if (box.width <= 0.0f || box.height <= 0.0f || !OnScreen(box)) {
        return false;
    }
    const auto hits = EventSystem::RaycastAll(engine, box.center());
    return !hits.empty() && Inside(hits.front().node, &element);
}

std::vector<Node*> UiQuery::ReachableNamed(const std::string& name) const {
    return ReachableWhere([&name](const Node& n) { return n.name() == name; });
}

void UiQuery::SortForReading(std::vector<Node*>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](Node* a, Node* b) { return ReadsBefore(ScreenBox(*a), ScreenBox(*b)); });
}

} // namespace engine

/*
 * Finds the UI element under the pointer and turns mouse input into hover, press, drag, click and
 * selection events. Each Update casts against the root canvases, takes the frontmost hit and then
 * handles hover, press, drag and release in that order. The press step picks the nodes that the
 * later drag and release steps talk to, and data_ carries the shared pointer state to the
 * handlers. Handlers may destroy nodes or components, so those kept across calls are held as
 * handles and looked up again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> list;
    return list;
}

// The active, enabled components of one node that take H (as handles: a handler may destroy some).
template <class H> std::vector<Handle<Component>> HandlersOn(Node& n) {
    std::vector<Handle<Component>> out;
    for (Component* c : n.GetComponents<Component>()) {
        // The handler interfaces are not components themselves, so the cast goes across to the
        // other base of the same object.
        if (dynamic_cast<H*>(c) != nullptr && c->isActiveAndEnabled()) {
            out.emplace_back(c);
        }
    }
    return out;
}

template <class H, class F> bool SendTo(Node* n, F&& call) {
    if (n == nullptr) {
        return false;
    }
    // The list is fixed before the first call, so a component added by a handler misses this
    // event. Each target is checked again because an earlier one may have destroyed or disabled
    // it.
    const auto targets = HandlersOn<H>(*n);
    for (const Handle<Component>& h : targets) {
        if (Component* c = h.Get(); c != nullptr && c->isActiveAndEnabled()) {
            call(*dynamic_cast<H*>(c));
        }
    }
    // True means the node had a handler when the event was sent, even if it was gone before its
    // turn.
    return !targets.empty();
}

// The first node from start up through its parents with a handler of H.
template <class H> Node* FindHandler(Node* start) {
    for (Node* n = start; n != nullptr; n = n->parent()) {
        if (!HandlersOn<H>(*n).empty()) {
            return n;
        }
    }
    return nullptr;
}

bool Inside(const RectTransform::Frame& frame, const glm::vec2& p) {
    // A zero scale leaves nothing to hit (and no inverse).
    if (glm::determinant(glm::mat2(frame.matrix)) == 0.0f) {
        return false;
    }
    // The screen point is where the element's plane (local z = 0) lands: only the x and y rows
    // matter, so a flattened element (z scale 0, as some pop-ups set) is still hit.
    const glm::mat3 plane(glm::vec3(frame.matrix[0].x, frame.matrix[0].y, 0.0f),
                          glm::vec3(frame.matrix[1].x, frame.matrix[1].y, 0.0f),
                          glm::vec3(frame.matrix[3].x, frame.matrix[3].y, 1.0f));
    // Goes from the screen point back to the element's own coordinates, so rotated and scaled
    // elements are tested against their plain rectangle.
    const glm::vec2 local(glm::inverse(plane) * glm::vec3(p, 1.0f));
    return frame.rect().Contains(local);
}

void CollectOwn(RectTransform& rt, const RectTransform::Frame& frame, const glm::vec2& p, bool& clipped,
                std::vector<RaycastResult>& out) {
    // Outside an active mask neither this element nor anything below it can be hit. The flag is
    // passed by reference to tell the caller, which hands it on to the children.
    if (rt.activeMask() != nullptr && !frame.ScreenBox().Contains(p)) {
        clipped = true;
    }
    if (clipped) {
        return;
    }
    bool inside = false;
    bool tested = false;
    for (Graphic* g : rt.graphics()) {
        if (!g->IsAlive() || !g->enabled() || !g->raycastTarget) {
            continue;
        }
        // The inverse is worked out once for each element, and only if it has a graphic that takes
        // raycasts.
        if (!tested) {
            inside = Inside(frame, p);
            tested = true;
        }
        if (inside) {
            out.push_back({g, &rt.node()});
        }
    }
}

void CollectHits(Node& n, const RectTransform::Frame& parent, const glm::mat4& between, const glm::vec2& p,
                 bool clipped, std::vector<RaycastResult>& out) {
    if (!n.activeInHierarchy()) {
        return;
    }
    RectTransform* rt = n.GetComponent<RectTransform>();
    // An element with a RectTransform gets its own frame and starts its children with an identity
    // matrix. A plain node passes on its parent's frame and adds its local matrix to between, so
    // its offset still reaches the elements below.
    const RectTransform::Frame frame = rt != nullptr ? rt->FrameIn(parent, between) : parent;
    const glm::mat4 nextBetween = rt != nullptr ? glm::mat4(1.0f) : between * RectTransform::LocalMatrix(n);
    if (rt != nullptr) {
        CollectOwn(*rt, frame, p, clipped, out);
    }
    for (int i = 0; i < n.ChildCount(); ++i) {
        // clipped goes by value, so a mask in one child's subtree does not affect its siblings.
        CollectHits(*n.GetChild(i), frame, nextBetween, p, clipped, out);
    }
}

} // namespace

EventSystem* EventSystem::current() {
    const Engine* engine = Engine::Current();
    auto& list = Registry();
    // Searched from the back, so the system enabled last wins among those of the current engine.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (&(*it)->node().engine() == engine) {
            return *it;
        }
    }
    return nullptr;
}

void EventSystem::OnEnable() {
    Registry().push_back(this);
}

void EventSystem::OnDisable() {
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Engine& engine, const glm::vec2& screenPoint) {
    std::vector<RaycastResult> out;
    const auto canvases = Canvas::RootCanvases(engine);
    // Results are frontmost first. Canvases are walked from the top down, and each one's hits,
    // gathered parents before children, are reversed: a panel and then its button come out as
    // button, panel.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->UpdateLayout();
        std::vector<RaycastResult> hits;
        Node& root = (*it)->node();
        const RectTransform::Frame frame = RectTransform::CanvasFrame(**it);
        bool clipped = false;
        // The canvas's own node is handled apart because its frame comes from the screen and not
        // from a parent rect.
        CollectOwn((*it)->rectTransform(), frame, screenPoint, clipped, hits);
        for (int i = 0; i < root.ChildCount(); ++i) {
            CollectHits(*root.GetChild(i), frame, glm::mat4(1.0f), screenPoint, clipped, hits);
        }
        out.insert(out.end(), hits.rbegin(), hits.rend());
    }
    return out;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint) const {
    return RaycastAll(node().engine(), screenPoint);
}

Node* EventSystem::ElementUnderPointer() const {
    const glm::vec3 p = Input::mousePosition();
    const auto hits = RaycastAll({p.x, p.y});
    return hits.empty() ? nullptr : hits.front().node;
}

Node* EventSystem::PressOwner() {
    if (!Input::GetMouseButtonDown(0)) {
        return nullptr;
    }
    // The first call in a frame decides and later calls reuse the answer, so all callers agree
    // even if the UI changes in between. The point used is where the press happened, which may
    // differ from where the pointer is now.
    if (const long long frame = Time::FrameCount(); pressOwnerFrame_ != frame) {
        pressOwnerFrame_ = frame;
        const glm::vec3 p = Input::mousePressPosition();
        const auto hits = RaycastAll({p.x, p.y});
        pressOwner_ = hits.empty() ? Handle<Node>() : Handle<Node>(hits.front().node);
        pressOwnerCanvas_ = hits.empty() ? Handle<Node>() : Handle<Node>(hits.front().node->root());
    }
    if (Node* owner = pressOwner_.Get()) {
        return owner;
    }
    // If the hit node has been destroyed since, the root of its tree stands in, so the press still
    // counts as taken by the UI.
    return pressOwnerCanvas_.Get();
}

void EventSystem::Update() {
    const glm::vec3 p3 = Input::mousePosition();
    const glm::vec2 pos(p3.x, p3.y);
    // Worked out before any event is sent, since the handlers read delta and position from data_.
    data_.delta = pos - last_;
    data_.position = pos;
    last_ = pos;
    const auto hits = RaycastAll(pos);
    Node* hit = hits.empty() ? nullptr : hits.front().node;
    data_.pointerEnter = hit;
    ProcessHover(hit);
    if (Input::GetMouseButtonDown(0)) {
        ProcessPress(PressOwner());
    }
    ProcessDrag();
    // Comes after the press step, so a press and release within one frame still make a click. A
    // release without a known press is ignored.
    if (Input::GetMouseButtonUp(0) && pressed_) {
        ProcessRelease(hit);
    }
    if (Node* selected = selected_.Get(); selected != nullptr && selected->activeInHierarchy()) {
        BaseEventData e{selected};
        SendTo<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(e); });
    }
}

void EventSystem::SetSelectedGameObject(Node* element) {
    // Selecting the same element again sends nothing.
    if (selected_.Get() == element) {
        return;
    }
    if (Node* old = selected_.Get()) {
        // Cleared before the deselect event, so its handlers find nothing selected. Passing null
        // ends here with no new selection.
        selected_ = Handle<Node>();
        BaseEventData e{nullptr};
        SendTo<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    }
    selected_ = element;
    if (element != nullptr) {
        BaseEventData e{element};
        SendTo<ISelectHandler>(element, [&](ISelectHandler& h) { h.OnSelect(e); });
    }
}

void EventSystem::ProcessHover(Node* hit) {
    // The chain is the hit node and all its parents, and only differences from the last chain send
    // events. Moving between two buttons in one panel exits the first and enters the second, while
    // the panel gets neither.
    std::vector<Handle<Node>> chain;
    for (Node* n = hit; n != nullptr; n = n->parent()) {
        chain.emplace_back(n);
    }
    auto contains = [](const std::vector<Handle<Node>>& list, const Handle<Node>& n) {
        return std::find(list.begin(), list.end(), n) != list.end();
    };
    const auto old = hovered_;
    // Replaced before any handler runs; the exits then go innermost first.
    hovered_ = chain;
    for (const Handle<Node>& n : old) {
        if (n && !contains(chain, n)) {
            SendTo<IPointerExitHandler>(n.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
        }
    }
    // Outermost first, as the pointer comes in from outside.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (*it && !contains(old, *it)) {
            SendTo<IPointerEnterHandler>(it->Get(),
                                         [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
        }
    }
}

void EventSystem::ProcessPress(Node* hit) {
    // Pressing where no node takes select events clears the selection.
    SetSelectedGameObject(FindHandler<ISelectHandler>(hit));
    pressed_ = true;
    data_.pressPosition = data_.position;
    data_.delta = glm::vec2(0.0f);
    // These are reset before the down event, so a handler can change them for this press, for
    // example turning off useDragThreshold.
    data_.eligibleForClick = true;
    data_.useDragThreshold = true;
    data_.dragging = false;
    Node* press = FindHandler<IPointerDownHandler>(hit);
    if (press != nullptr) {
        data_.pointerPress = press;
        SendTo<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
    } else {
        // A node that takes only clicks, such as a button, still becomes the pressed node, which
        // the release needs for its click.
        press = FindHandler<IPointerClickHandler>(hit);
    }
    press_ = press;
    data_.pointerPress = press;
    drag_ = FindHandler<IDragHandler>(hit);
    data_.pointerDrag = drag_.Get();
}

void EventSystem::ProcessDrag() {
    Node* d = drag_.Get();
    if (!pressed_ || d == nullptr) {
        return;
    }
    const bool moved = data_.delta != glm::vec2(0.0f);
    bool began = false;
    // With a dragThreshold of 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10
    // away. Without the threshold the first movement is enough.
    if (!data_.dragging && moved &&
        (!data_.useDragThreshold || glm::length(data_.position - data_.pressPosition) >= dragThreshold)) {
        data_.dragging = true;
        began = true;
        data_.pointerDrag = d;
        SendTo<IBeginDragHandler>(d, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // A button inside a draggable list loses its press here. When one node takes both, it
        // keeps the press and may still click on release.
        if (Node* p = press_.Get(); p != d) {
            // Another element took the drag: the press is over and will not click.
            SendTo<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            data_.eligibleForClick = false;
            press_.Reset();
            data_.pointerPress = nullptr;
        }
    }
    // The first drag event follows in the same frame as the begin event, unless a begin handler
    // destroyed the node.
    if (data_.dragging && (moved || began) && drag_) {
        SendTo<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::ProcessRelease(Node* hit) {
    pressed_ = false;
    if (Node* p = press_.Get()) {
        // The up event goes to the pressed node wherever the pointer now is.
        SendTo<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        // The search climbs from the node under the pointer, so releasing over a child of the
        // pressed node still clicks, unless a nearer node takes the click. press_ is read again
        // because an up handler may have destroyed it.
        if (data_.eligibleForClick && press_ && FindHandler<IPointerClickHandler>(hit) == press_.Get()) {
            SendTo<IPointerClickHandler>(press_.Get(),
                                         [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        }
    }
    // The end of a drag is sent after the up and click events, while dragging is still true for
    // its handlers.
    if (data_.dragging && drag_) {
        SendTo<IEndDragHandler>(drag_.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.eligibleForClick = false;
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
    press_.Reset();
    drag_.Reset();
}

} // namespace engine

#pragma once
// Turns the primary pointer into UI events, once per frame in its Update.
//
// Hit test: RaycastAll(point) lists the raycast-target graphics under a screen point, topmost
// first: root canvases from the highest sort order down, inside each the last drawn first; points
// outside a RectMask above a graphic do not hit it. Per frame, in this order: exit / enter as the
// element under the pointer changes; on a press, down (to the press handler, or else the click
// handler, up from the element hit); while held, begin-drag once the pointer has moved
// dragThreshold pixels (at once when the press handler cleared useDragThreshold), then drag on
// every move; on the release, up to the pressed element, click when the release is over the
// element that took the press and no other element took the drag, then end-drag. A drag taken by
// another element than the pressed one sends that element up at once and cancels its click.
// A press belongs to the element under the point where it went down, as the UI stood before anything
// handled it: PressOwner() decides it the first time it is asked in the frame (by the event system's
// own Update, or by game code that runs earlier) and keeps it for the rest of the frame, so a
// control that hides or closes on its press still owns that press when the race asks afterwards.
// A press also moves the selection (see EventHandlers.h); after the pointer's events the selected
// element gets update-selected.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;
class Node;

struct RaycastResult {
    Graphic* graphic = nullptr;
    Node* node = nullptr;
};

class EventSystem : public Component {
public:
    float dragThreshold = 10.0f;

    // The last enabled event system of the current engine (null when none).
    static EventSystem* current();

    static std::vector<RaycastResult> RaycastAll(const Engine& engine, const glm::vec2& screenPoint);
    std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint) const;
    // The topmost element under the pointer, or null.
    Node* ElementUnderPointer() const;
    bool IsPointerOverGameObject() const { return ElementUnderPointer() != nullptr; }
    // This frame's press: the topmost element under the point where the primary pointer went down,
    // or null when it did not go down this frame or went down over no UI. When the element has been
    // destroyed since (its press closed it), its root canvas answers in its place.
    Node* PressOwner();

    // The selected element, or null.
    Node* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the current element, then selects this one (null: none); the same one does nothing.
    void SetSelectedGameObject(Node* element);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessHover(Node* hit);
    void ProcessPress(Node* hit);
    void ProcessRelease(Node* hit);
    void ProcessDrag();

    PointerEventData data_;
    std::vector<Handle<Node>> hovered_;
    Handle<Node> press_;
    Handle<Node> drag_;
    Handle<Node> clickTarget_;
    Handle<Node> selected_;
    Handle<Node> pressOwner_;
    Handle<Node> pressOwnerCanvas_;
    long long pressOwnerFrame_ = -1;
    bool pressed_ = false;
    glm::vec2 last_{0.0f};
};

} // namespace engine

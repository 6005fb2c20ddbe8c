#pragma once
// A scroll view: dragging moves `content` inside `viewport` (its own rect unless set) along the
// enabled axes. Clamped movement keeps the content covering the viewport; content smaller than
// the viewport stays pinned at its pivot's side. With inertia the content glides on after the
// release, slowing by decelerationRate per second (unscaled time).
//
// The drag events (onBeginDrag, onDrag, onEndDrag) are raised before the view's own handling, so
// a listener sees the content where it was. The content should be a child of the viewport (their
// units are taken as the same).

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Event<PointerEventData&> onBeginDrag;
    Event<PointerEventData&> onDrag;
    Event<PointerEventData&> onEndDrag;
    // The content's anchored position after every move.
    Event<glm::vec2> onValueChanged;

    const glm::vec2& velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool isDragging() const { return dragging_; }

    // How far the content must move (viewport units) to satisfy the clamp after moving by delta.
    glm::vec2 CalculateOffset(const glm::vec2& delta);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

protected:
    virtual void HandleBeginDrag(PointerEventData& e);
    virtual void HandleDrag(PointerEventData& e);
    virtual void HandleEndDrag(PointerEventData& e);

private:
    RectTransform* View() const;
    void SetContentPosition(glm::vec2 position);

    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previous_{0.0f};
    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
};

} // namespace engine

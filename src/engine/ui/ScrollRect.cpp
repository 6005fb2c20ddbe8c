/*
 * Drives a scrolling content rect from two sources: pointer drags, and a glide that LateUpdate
 * runs after the release. Both work out a wanted position, pass the movement to CalculateOffset
 * for the correction that keeps the edges in place, and hand the sum to SetContentPosition, the
 * one place here that moves the content. Begin-drag records the pointer and content positions that
 * later drag events measure from, and dragging_ decides whether LateUpdate samples the velocity or
 * spends it.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// An axis-aligned box in the viewport's local space.
struct Bounds {
    glm::vec2 min;
    glm::vec2 max;
};

} // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return GetComponent<RectTransform>();
}

// The box is measured where the content stands now and delta is added afterwards, so callers pass
// the step from the current anchored position, not a target. With a view from 0 to 100, content
// from 0 to 300 and a delta of +20, the low edge would land at 20, so the x offset is -20 and the
// step is cancelled.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) {
    RectTransform* c = content.Get();
    RectTransform* view = View();
    if (c == nullptr || view == nullptr || movementType == MovementType::Unrestricted) {
        return glm::vec2(0.0f);
    }
    // The content's box in the viewport's local space.
    const glm::mat4 toView = glm::inverse(view->LocalToScreenMatrix()) * c->LocalToScreenMatrix();
    const Rect cr = c->rect();
    // The extremes are inverted so that the first corner replaces both. All four corners are
    // needed because a rotated content's box is not spanned by two of them.
    Bounds b{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (const glm::vec2 corner :
         {cr.min(), glm::vec2(cr.xMax(), cr.y), cr.max(), glm::vec2(cr.x, cr.yMax())}) {
        const glm::vec2 p(toView * glm::vec4(corner, 0.0f, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    const Rect vr = view->rect();
    // Content smaller than the view counts as view-sized around its pivot, which pins it there.
    const glm::vec2 excess = vr.size() - (b.max - b.min);
    for (int axis = 0; axis < 2; ++axis) {
        // For a view 100 wide and content 60 wide, the excess is 40. Pivot 0 puts all of it past
        // the high edge, pivot 0.5 puts 20 on either side.
        if (excess[axis] > 0.0f) {
            b.min[axis] -= excess[axis] * c->pivot()[axis];
            b.max[axis] += excess[axis] * (1.0f - c->pivot()[axis]);
        }
    }
    glm::vec2 offset(0.0f);
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        const float lo = b.min[axis] + delta[axis];
        const float hi = b.max[axis] + delta[axis];
        // minOffset < 0: the content's low edge has come inside the view; maxOffset > 0: its
        // high edge has.
        const float minOffset = vr.min()[axis] - lo;
        const float maxOffset = vr.max()[axis] - hi;
        // Horizontal views hold their left edge first, vertical ones their top edge.
        if (axis == 0) {
            // The small tolerance keeps float noise from the matrix product from counting as a
            // crossed edge, which would also stop a glide in LateUpdate.
            if (minOffset < -0.001f) {
                offset.x = minOffset;
            } else if (maxOffset > 0.001f) {
                offset.x = maxOffset;
            }
        } else {
            if (maxOffset > 0.001f) {
                offset.y = maxOffset;
            } else if (minOffset < -0.001f) {
                offset.y = minOffset;
            }
        }
    }
    return offset;
}

// A disabled axis keeps its current coordinate whatever the caller asks for. Listeners are told
// only when the position differs, and after it has been applied.
void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        c->SetAnchoredPosition(position);
        onValueChanged.Invoke(position);
    }
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    onBeginDrag.Invoke(e);
    HandleBeginDrag(e);
}
void ScrollRect::OnDrag(PointerEventData& e) {
    onDrag.Invoke(e);
    HandleDrag(e);
}
void ScrollRect::OnEndDrag(PointerEventData& e) {
    onEndDrag.Invoke(e);
    HandleEndDrag(e);
}

void ScrollRect::HandleBeginDrag(PointerEventData& e) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    // On this early return dragging_ stays as it was, so a drag that begins while the view is
    // disabled is ignored by HandleDrag too.
    if (view == nullptr || c == nullptr || !isActiveAndEnabled()) {
        return;
    }
    velocity_ = glm::vec2(0.0f);
    // The pointer is kept in the viewport's space, which stays put while the content moves under
    // it.
    pointerStart_ = view->ScreenToLocal(e.position);
    contentStart_ = c->anchoredPosition();
    previous_ = contentStart_;
    dragging_ = true;
}

void ScrollRect::HandleDrag(PointerEventData& e) {
    RectTransform* view = View();
    RectTransform* c = content.Get();
    if (!dragging_ || view == nullptr || c == nullptr) {
        return;
    }
    // The target is rebuilt from the start of the drag instead of adding up steps. A pointer that
    // overshoots an edge by 50 must therefore come back those 50 before the content leaves the
    // edge.
    const glm::vec2 moved = view->ScreenToLocal(e.position) - pointerStart_;
    glm::vec2 position = contentStart_ + moved;
    position += CalculateOffset(position - c->anchoredPosition());
    SetContentPosition(position);
}

void ScrollRect::HandleEndDrag(PointerEventData& /*e*/) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    const float dt = Time::UnscaledDeltaTime();
    // A zero time step would divide by zero in the velocity measurement below.
    if (dt <= 0.0f) {
        return;
    }
    const glm::vec2 position = c->anchoredPosition();
    if (dragging_) {
        if (inertia) {
            const glm::vec2 measured = (position - previous_) / dt;
            // Blends towards the measured speed so that one uneven frame does not decide the
            // glide. At dt 0.02 the factor is 0.2, so a measured 500 lifts a velocity of 0 to 100;
            // from dt 0.1 upwards the measurement is taken whole. Holding the pointer still lets
            // the velocity decay before the release.
            velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
        }
        previous_ = position;
        return;
    }
    if (!inertia || velocity_ == glm::vec2(0.0f)) {
        return;
    }
    // The power makes the slowdown independent of the frame rate: at a rate of 0.135, a velocity
    // of 1000 is down to 135 after one second however many frames that took.
    velocity_ *= std::pow(decelerationRate, dt);
    for (int axis = 0; axis < 2; ++axis) {
        // Exponential decay never reaches zero by itself; this cut-off ends the glide and lets the
        // early return above take over.
        if (std::abs(velocity_[axis]) < 1.0f) {
            velocity_[axis] = 0.0f;
        }
    }
    glm::vec2 next = position + velocity_ * dt;
    const glm::vec2 offset = CalculateOffset(next - position);
    for (int axis = 0; axis < 2; ++axis) {
        if (offset[axis] != 0.0f) {
            velocity_[axis] = 0.0f; // an edge stops the glide
        }
    }
    SetContentPosition(next + offset);
    previous_ = c->anchoredPosition();
}

} // namespace engine

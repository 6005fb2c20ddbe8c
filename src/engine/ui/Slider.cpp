/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle rects. Pointer
 * input becomes a 0 to 1 fraction in NormalizedAt, then a value in SetNormalizedValue, and ends in
 * SetValue, through which range changes pass as well.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    // An inverted range collapses onto min (5 and 2 give 5 and 5), since std::clamp requires
    // ordered bounds. The value is then applied again, which may notify: 8 in a new range of 0 to
    // 5 becomes 5.
    max_ = std::max(min, max);
    SetValue(value_);
}

void Slider::SetValue(float v, bool notify) {
    v = std::clamp(v, min_, max_);
    if (wholeNumbers) {
        v = std::round(v);
    }
    if (v == value_) {
        // The visuals are refreshed even for an unchanged value, because the range may have moved
        // around it: 5 sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::normalizedValue() const {
    // An empty range reads as 0 instead of dividing by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f), notify);
}

float Slider::NormalizedAt(const glm::vec2& screenPoint) {
    auto* rt = GetComponent<RectTransform>();
    if (rt == nullptr) {
        // With no rect to measure against, the current fraction is returned, so a press leaves the
        // slider where it is.
        return normalizedValue();
    }
    const glm::vec2 local = rt->ScreenToLocal(screenPoint);
    const Rect r = rt->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    if (length <= 0.0f) {
        return normalizedValue();
    }
    // The rect's own origin is subtracted because it need not be 0: with x -50 and width 100, a
    // local x of 25 gives 0.75, or 0.25 when reversed.
    float t = vertical ? (local.y - r.y) / length : (local.x - r.x) / length;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) {
        t = 1.0f - t;
    }
    return std::clamp(t, 0.0f, 1.0f);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) {
        return;
    }
    e.useDragThreshold = false;
    SetNormalizedValue(NormalizedAt(e.position));
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each event, so a slider switched off in the middle of a drag stops following.
    if (IsInteractable()) {
        SetNormalizedValue(NormalizedAt(e.position));
    }
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        // The cross axis stays stretched from 0 to 1. At t 0.25 the fill spans 0 to 0.25, or 0.75
        // to 1 when reversed.
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed) {
            lo[axis] = 1.0f - t;
        } else {
            hi[axis] = t;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

} // namespace engine

#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider's rect
// (from the first move: no drag threshold). The fill rect grows from the start edge to the
// value; the handle rect sits at it. wholeNumbers rounds the value. A change announces itself
// on onValueChanged; setting the same value (after clamping and rounding) announces nothing.

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float t, bool notify = true);

    // The normalised value the slider's rect gives a screen point (clamped to 0…1).
    float NormalizedAt(const glm::vec2& screenPoint);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override { UpdateVisuals(); }

private:
    void UpdateVisuals();
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

} // namespace engine

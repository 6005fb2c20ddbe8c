#pragma once
// Tween shortcuts for UI elements, run by the element's engine and bound to the component
// (SetTarget(component.LifeToken())): once it is destroyed its tweens stop silently. Each returns
// the tween for the usual set-up: DOFade(*image, 0.0f, 0.5f).SetEase(Ease::Linear).

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Graphic;
class Image;
class RectTransform;

Tween& DOColor(Graphic& graphic, const Color& end, float duration);
// The colour's alpha only.
Tween& DOFade(Graphic& graphic, float endAlpha, float duration);
Tween& DOFillAmount(Image& image, float end, float duration);
Tween& DOAnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
Tween& DOAnchorPosX(RectTransform& rect, float end, float duration);
Tween& DOAnchorPosY(RectTransform& rect, float end, float duration);
Tween& DOSizeDelta(RectTransform& rect, const glm::vec2& end, float duration);

} // namespace engine

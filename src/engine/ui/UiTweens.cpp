/*
 * Builds each shortcut from a getter and a setter, hands them to the tween manager of the
 * component's engine and passes the new tween through Bound. Bound ties it to the component's life
 * token, which the lambdas rely on because they hold a plain pointer. A new shortcut must go
 * through Bound as well.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The getters and setters hold the raw component: the target token stops the tween before either
// runs on a destroyed one.
TweenManager& ManagerOf(const Component& c) {
    // The component must sit on a node that belongs to an engine, since the manager is reached
    // through both.
    return c.node().engine().tweens();
}

Tween& Bound(const Component& c, Tween& tween) {
    return tween.SetTarget(c.LifeToken());
}

} // namespace

Tween& DOColor(Graphic& graphic, const Color& end, float duration) {
    // The lambdas copy this pointer, as they run long after the function has returned.
    Graphic* g = &graphic;
    // The setter writes the whole colour, alpha included, so a DOFade running on the same graphic
    // would compete with it.
    return Bound(graphic, ManagerOf(graphic).To<Color>([g] { return g->color; },
                                                       [g](const Color& c) { g->color = c; }, end, duration));
}

Tween& DOFade(Graphic& graphic, float endAlpha, float duration) {
    Graphic* g = &graphic;
    // Only alpha is written, so changes made to red, green or blue during the fade are kept.
    return Bound(graphic,
                 ManagerOf(graphic).To<float>([g] { return g->color.a; },
                                              [g](const float& a) { g->color.a = a; }, endAlpha, duration));
}

Tween& DOFillAmount(Image& image, float end, float duration) {
    Image* i = &image;
    return Bound(image,
                 ManagerOf(image).To<float>([i] { return i->fillAmount(); },
                                            [i](const float& v) { i->SetFillAmount(v); }, end, duration));
}

Tween& DOAnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return Bound(rect, ManagerOf(rect).To<glm::vec2>([r] { return r->anchoredPosition(); },
                                                     [r](const glm::vec2& p) { r->SetAnchoredPosition(p); },
                                                     end, duration));
}

Tween& DOAnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    // Axis 0 is x: end is a single number, though the getter and setter handle the whole position.
    return Bound(rect, ManagerOf(rect).ToAxis<glm::vec2>(
                           [r] { return r->anchoredPosition(); },
                           [r](const glm::vec2& p) { r->SetAnchoredPosition(p); }, 0, end, duration));
}

Tween& DOAnchorPosY(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    // Axis 1 is y.
    return Bound(rect, ManagerOf(rect).ToAxis<glm::vec2>(
                           [r] { return r->anchoredPosition(); },
                           [r](const glm::vec2& p) { r->SetAnchoredPosition(p); }, 1, end, duration));
}

Tween& DOSizeDelta(RectTransform& rect, const glm::vec2& end, float duration) {
    RectTransform* r = &rect;
    return Bound(rect, ManagerOf(rect).To<glm::vec2>([r] { return r->sizeDelta(); },
                                                     [r](const glm::vec2& s) { r->SetSizeDelta(s); }, end,
                                                     duration));
}

} // namespace engine

/*
 * Runs endless tweens on a node without an Update: each tween's completion starts the next one the
 * other way. Start sets off the scaling; BreathFade and MoveAction are loops of the same kind that
 * run once called.
 */
#include "ui/common/BreathAni.h"

#include "platform/core/Node.h"
#include "platform/tween/NodeTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTweens.h"

void BreathAni::Start() {
    rateSize = node().localScale().x;
    // The bounds turn from factors into real scales: a maxScale of 1.2 on a node at 0.5 becomes
    // 0.6.
    maxScale *= rateSize;
    minScale *= rateSize;
    // The first leg starts between the bounds, hence half the time.
    engine::DOScale(node(), minScale, oneBreathTime / 2.0f).OnComplete([this] { Breath(); });
}

void BreathAni::Breath() {
    // Against the start scale, not 1: the bounds are scaled by it, so an element that starts at
    // 0.5 still alternates between its own bounds.
    const float target = node().localScale().x > rateSize ? minScale : maxScale;
    engine::DOScale(node(), target, oneBreathTime).OnComplete([this] { Breath(); });
}

void BreathAni::BreathFade() {
    auto* image = node().GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    const float alpha = image->alpha() >= maxFade ? minFade : maxFade;
    engine::DOColor(*image, engine::Color::White().WithAlpha(alpha), oneBreathTime / 2.0f).OnComplete([this] {
        BreathFade();
    });
}

void BreathAni::MoveAction(int dir) {
    // Each leg starts where the last ended, so +offset then -offset returns to the first place.
    const glm::vec3 end = node().localPosition() + moveOffsetPos * static_cast<float>(dir);
    engine::DOLocalMove(node(), end, oneBreathTime / 2.0f).OnComplete([this, dir] { MoveAction(-dir); });
}

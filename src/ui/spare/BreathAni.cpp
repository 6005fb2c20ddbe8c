#include "ui/spare/BreathAni.h"

#include "engine/Handle.h"
#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"

// The tweens live with the node; the next step runs only while this component does too.
std::function<void()> BreathAni::Again(void (BreathAni::*step)()) {
    engine::Handle<BreathAni> self(this);
    return [self, step] {
        if (BreathAni* breath = self.Get()) {
            (breath->*step)();
        }
    };
}

void BreathAni::Start() {
    rateSize = node().localScale().x;
    maxScale *= rateSize;
    minScale *= rateSize;
    engine::DOScale(node(), minScale, oneBreathTime / 2.0f).OnComplete(Again(&BreathAni::Breath));
}

void BreathAni::Breath() {
    // Against the start scale, not 1: the bounds are scaled by it, so an element that starts at
    // 0.5 still alternates between its own bounds.
    const float target = node().localScale().x > rateSize ? minScale : maxScale;
    engine::DOScale(node(), target, oneBreathTime).OnComplete(Again(&BreathAni::Breath));
}

void BreathAni::BreathFade() {
    auto* image = node().GetComponent<engine::Image>();
    if (image == nullptr) {
        return;
    }
    const float alpha = image->alpha() >= maxFade ? minFade : maxFade;
    engine::DOColor(*image, engine::Color::White().WithAlpha(alpha), oneBreathTime / 2.0f)
        .OnComplete(Again(&BreathAni::BreathFade));
}

void BreathAni::MoveAction(int dir) {
    const glm::vec3 end = node().localPosition() + moveOffsetPos * static_cast<float>(dir);
    engine::Handle<BreathAni> self(this);
    engine::DOLocalMove(node(), end, oneBreathTime / 2.0f).OnComplete([self, dir] {
        if (BreathAni* breath = self.Get()) {
            breath->MoveAction(-dir);
        }
    });
}

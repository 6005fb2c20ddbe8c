/*
 * Shows one country ball with its shadow, in two uses. RefreshBallInfo sets a flag and fades it
 * in; RefreshRankInfo sets a rank picture and turns on isMoving, after which Update runs the
 * inherited bounce. Start must have taken the ball's place before the bounce, which writes
 * positions from it.
 */
#include "ui/common/FlagBall.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "ui/common/CountryLook.h"

void FlagBall::Start() {
    if (engine::Image* image = ball.Get()) {
        oriBallPos = glm::vec2(image->node().localPosition());
    }
}

void FlagBall::Update() {
    if (isMoving) {
        // The shared step takes lists, so the single ball goes in as lists of one.
        StepBounce({ball}, {shader}, {oriBallPos});
    }
}

void FlagBall::RefreshBallInfo(int flagIdx, bool showExpression) {
    (void)showExpression; // the flag pictures have no expressions
    coutryIdx = flagIdx;
    if (engine::Image* image = ball.Get()) {
        image->SetSprite(countrylook::FlagBallPicture(flagIdx));
        image->SetNativeSize();
    }
    FadeIn();
}

void FlagBall::RefreshRankInfo(const std::string& path) {
    if (engine::Image* image = ball.Get()) {
        image->node().SetLocalScale(glm::vec3(1.0f));
        image->SetSprite(path);
        image->SetNativeSize();
        // White is opaque too, so a ball that had faded out shows again.
        image->color = engine::Color::White();
    }
    if (engine::Image* image = shader.Get()) {
        image->color = engine::Color::White();
    }
    isMoving = true;
}

void FlagBall::ChangeVisible(bool isVisible) {
    if (isVisible) {
        FadeIn();
    } else {
        DisableButton();
        FadeOut();
    }
}

void FlagBall::FadeIn() {
    DisableButton();
    for (const auto& handle : {ball, shader}) {
        if (engine::Image* image = handle.Get()) {
            // The second fade starts only after fadeOutTime, when the image may be gone. The
            // callback therefore holds its own handle and a copy of the time, and does not touch
            // this component. With the defaults the whole takes 0.5 + 0.5 = 1 second.
            engine::Handle<engine::Image> target = handle;
            const float back = fadeInTime;
            engine::DOFade(*image, 0.0f, fadeOutTime).OnComplete([target, back] {
                if (engine::Image* again = target.Get()) {
                    engine::DOFade(*again, 1.0f, back);
                }
            });
        }
    }
}

void FlagBall::FadeOut() {
    for (const auto& handle : {ball, shader}) {
        if (engine::Image* image = handle.Get()) {
            engine::DOFade(*image, 0.0f, fadeOutTime);
        }
    }
}

void FlagBall::DisableButton() {
    if (engine::Image* image = ball.Get()) {
        if (auto* button = image->node().GetComponent<engine::Button>()) {
            button->SetEnabled(false);
        }
    }
}

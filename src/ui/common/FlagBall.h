#pragma once
// FlagBall — a country's ball on the country screens: shows a flag or a rank picture, fades in and
// out, and bounces once a rank picture is set.

#include <string>

#include "ui/common/BouncingBall.h"

class FlagBall : public BouncingBall {
public:
    engine::Handle<engine::Image> ball;
    engine::Handle<engine::Image> shader;
    float fadeOutTime = 0.5f;
    float fadeInTime = 0.5f;
    int coutryIdx = 0;
    glm::vec2 oriBallPos{0.0f};
    bool isMoving = false;

    void Start() override;
    void Update() override;

    // The country's flag picture, at its own size, then FadeIn.
    void RefreshBallInfo(int flagIdx, bool showExpression);
    // The rank picture, opaque, and the bouncing starts.
    void RefreshRankInfo(const std::string& path);
    void ChangeVisible(bool isVisible);
    // Turns the ball's button off, fades out, then back in.
    void FadeIn();
    void FadeOut();

private:
    void DisableButton();
};

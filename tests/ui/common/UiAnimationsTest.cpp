// The self-running UI animations, frame by frame on a manual 60 fps clock.
#include <gtest/gtest.h>

#include <set>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/common/FlagBall.h"
#include "ui/common/PicChangeSIzeJump.h"
#include "ui/spare/AutoRotate.h"
#include "ui/spare/AutoScale.h"
#include "ui/spare/BreathAni.h"
#include "ui/spare/Podium.h"
#include "ui/spare/SkiManAnim.h"

namespace {

// Runs the UI animations on an engine stepped by hand, so that durations become frame counts and
// scales, sizes, alphas and positions can be compared with worked values. The first step after a
// component is added starts it and often moves it too, which is why several counts are one frame
// off a round number. FramesUntil measures phases whose length is not fixed in the test. The ball
// tests build on the same fixture and join the squash animation to a fall and a rise.
constexpr double kFrame = 1.0 / 60.0;

class UiAnimations : public ::testing::Test {
protected:
    UiAnimations() {
        root = engine::Node::Create("UIRoot");
        root->AddComponent<engine::Canvas>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kFrame);
        }
    }
    // Frames until done() holds (at most limit); how many it took.
    template <class F> int FramesUntil(F done, int limit = 600) {
        // The condition is tested after a step, so the result is at least 1 and includes the frame
        // in which it first holds.
        for (int i = 1; i <= limit; ++i) {
            engine.Step(kFrame);
            if (done()) {
                return i;
            }
        }
        // Never reached the condition. Callers that do not use the count check that it is above 0.
        return -1;
    }
    // An image of 100 × 50 with a squash, at (x, y) under the root.
    engine::Image* SquashImage(const char* name, float x, float y) {
        engine::Node* n = engine::Node::Create(name, root);
        auto* image = n->AddComponent<engine::Image>();
        image->rectTransform().SetSizeDelta({100.0f, 50.0f});
        image->rectTransform().SetAnchoredPosition({x, y});
        // Added after size and position are set, since the squash takes its starting values from
        // the image when it starts.
        n->AddComponent<PicChangeSIzeJump>();
        return image;
    }

    // The member shares its name with the namespace. A name before "::" skips variables, so
    // engine::Node still means the namespace while engine.Step means this object.
    engine::Engine engine;
    engine::Node* root = nullptr;
};

TEST_F(UiAnimations, SpinnerTurnsTwentyDegreesASecond) {
    engine::Node* n = engine::Node::Create("Spin");
    n->AddComponent<AutoRotate>();
    Frames(30); // it starts and turns in the first frame
    // 30 frames are half a second, and half of 20 degrees is 10.
    EXPECT_NEAR(n->localEulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(UiAnimations, SpinnerAboutXTurnsPastNinetyDegrees) {
    engine::Node* n = engine::Node::Create("Spin");
    auto* spin = n->AddComponent<AutoRotate>();
    spin->rotateVec = {90.0f, 0.0f, 0.0f};
    spin->rotateSpeed = 1.0f;
    Frames(120); // 180° about x: the node faces the other way
    // Euler angles about x fold back past 90 degrees, so the turn is read from where the node's
    // forward axis points: 2 s at 90 degrees a second turns z from 1 to -1.
    const glm::vec3 forward = n->localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-3f);
}

TEST_F(UiAnimations, PulseShrinksFirstInTwentyFramesAndFadesWithItsScale) {
    engine::Node* n = engine::Node::Create("Pulse", root);
    auto* image = n->AddComponent<engine::Image>();
    auto* pulse = n->AddComponent<AutoScale>();
    engine.Step(kFrame); // start, and the first step
    // With the step above this makes 20 frames for the way from 1.0 down to 0.8, about 0.01 a
    // frame.
    Frames(19);
    EXPECT_NEAR(pulse->curScale, 0.8f, 1e-4f);
    EXPECT_NEAR(n->localScale().x, 0.8f, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.8f, 1e-4f);
    Frames(2); // at the bottom it turns and grows again
    EXPECT_GT(pulse->curScale, 0.8f);
    EXPECT_EQ(pulse->changeDir, 1.0f);
}

TEST_F(UiAnimations, SquashKeepsTheAreaAndTheBottomEdgeAndCallsBackAtTheEnd) {
    engine::Image* image = SquashImage("Pic", 10.0f, 40.0f);
    auto* squash = image->node().GetComponent<PicChangeSIzeJump>();
    engine.Step(kFrame);
    // The lower edge lies half the height of 50 below the centre.
    const float bottom = image->node().localPosition().y - 25.0f;
    int calls = 0;
    squash->SetOriCallback([&] { ++calls; });

    // The direction starts at -1 and turns to 1 at the flattest point, where the sizes below are
    // read.
    ASSERT_GT(FramesUntil([&] { return squash->dir == 1; }), 0);
    const glm::vec2 size = image->rectTransform().size();
    EXPECT_NEAR(size.y, 40.0f, 1e-2f);  // 0.8 of the height
    EXPECT_NEAR(size.x, 125.0f, 1e-1f); // 1.25 of the width
    // The height is now 40, half of it 20, so the centre must have come down by 5 for the edge to
    // stay. The area holds as well: 125 × 40 equals 100 × 50.
    EXPECT_NEAR(image->node().localPosition().y - size.y / 2.0f, bottom, 1e-3f);
    EXPECT_EQ(calls, 0);

    ASSERT_GT(FramesUntil([&] { return !squash->isChange; }), 0);
    EXPECT_EQ(calls, 1);
    // Back at its first value, ready for another squash.
    EXPECT_EQ(squash->dir, -1);
    EXPECT_NEAR(image->rectTransform().size().x, 100.0f, 1e-3f);
    EXPECT_NEAR(image->rectTransform().size().y, 50.0f, 1e-3f);
}

TEST_F(UiAnimations, SquashResetRestoresTheStartAndDropsTheCallback) {
    engine::Image* image = SquashImage("Pic", 0.0f, 0.0f);
    auto* squash = image->node().GetComponent<PicChangeSIzeJump>();
    squash->ResetOriData(); // before its start: nothing to restore, nothing breaks
    engine.Step(kFrame);
    bool called = false;
    squash->SetOriCallback([&] { called = true; });
    Frames(5);
    squash->ResetOriData();
    // A second more, in which a callback that had been kept could still show itself.
    Frames(60);
    EXPECT_FALSE(called);
    // Compared exactly: the reset puts the stored values back and does not ease towards them.
    EXPECT_EQ(image->rectTransform().size(), glm::vec2(100.0f, 50.0f));
    EXPECT_EQ(image->node().localPosition(), glm::vec3(0.0f));
}

TEST_F(UiAnimations, BreathingAlternatesBetweenBoundsScaledByTheStartScale) {
    // The bounds are factors of the start scale, so a node that starts at 0.5 breathes between
    // 0.475 and 0.525.
    for (float start : {1.0f, 0.5f}) {
        SCOPED_TRACE(start);
        engine::Node* n = engine::Node::Create("Breath", root);
        n->SetLocalScale(glm::vec3(start));
        n->AddComponent<BreathAni>();
        // One frame to start, 30 for the half breath down and 60 for the whole breath up, which
        // leaves the scale near its top.
        Frames(91); // down in half a breath, then up in a whole one
        EXPECT_GT(n->localScale().x, 1.04f * start);
        // Both begin outside the possible range, so the first sample replaces them.
        float low = 10.0f;
        float high = 0.0f;
        for (int i = 0; i < 60 * 2; ++i) { // and down again, then up
            engine.Step(kFrame);
            low = std::min(low, n->localScale().x);
            high = std::max(high, n->localScale().x);
        }
        EXPECT_NEAR(low, 0.95f * start, 1e-3f);
        EXPECT_NEAR(high, 1.05f * start, 1e-3f);
        engine::DestroyImmediate(n);
    }
}

TEST_F(UiAnimations, BreathingFadeAndSwingLoop) {
    engine::Node* n = engine::Node::Create("Breath", root);
    auto* image = n->AddComponent<engine::Image>();
    auto* breath = n->AddComponent<BreathAni>();
    breath->moveOffsetPos = {0.0f, 10.0f, 0.0f};
    // The component must have started before its fade and swing are called by hand.
    engine.Step(kFrame);
    breath->BreathFade();
    breath->MoveAction(1);
    Frames(30); // half a breath
    EXPECT_NEAR(image->color.a, 0.8f, 1e-3f);
    EXPECT_NEAR(n->localPosition().y, 10.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(image->color.a, 1.0f, 1e-3f);
    EXPECT_NEAR(n->localPosition().y, 0.0f, 1e-3f);
}

TEST_F(UiAnimations, BreathingRemovedMidTweenStopsAfterThatTween) {
    engine::Node* n = engine::Node::Create("Breath", root);
    auto* breath = n->AddComponent<BreathAni>();
    engine.Step(kFrame);
    // A swing is under way beside the breathing when the component is removed.
    breath->MoveAction(1);
    engine::DestroyImmediate(breath); // the node and its running tweens stay
    Frames(120);
    EXPECT_NEAR(n->localScale().x, 0.95f, 1e-3f); // the first half breath ended, no further one began
}

TEST_F(UiAnimations, FlipBookStepsThroughItsTexturesAndWraps) {
    engine::Node* n = engine::Node::Create("Ski");
    auto* renderer = n->AddComponent<engine::MeshRenderer>();
    auto* flip = n->AddComponent<SkiManAnim>();
    flip->textures = {"T/a", "T/b", "T/c"};
    flip->mRenderer = renderer;
    std::vector<std::string> seen;
    for (int i = 0; i < 9; ++i) { // 0.45 s: the start picture and four more
        engine.Step(0.05);
        // Notes a picture just when it differs from the last one, so one shown for several steps
        // counts once and the return from "T/c" to "T/a" appears as a new entry.
        if (seen.empty() || seen.back() != renderer->material.mainTexture()) {
            seen.push_back(renderer->material.mainTexture());
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"T/a", "T/b", "T/c", "T/a", "T/b"}));
}

class BallBounce : public UiAnimations {
protected:
    BallBounce() {
        // A fixed seed makes the choice of balls the same on every run.
        engine::Random::SeedGlobal(7);
        auto* podiumNode = engine::Node::Create("Podium", root);
        for (int i = 0; i < 3; ++i) {
            balls.push_back(SquashImage("Ball", 100.0f * static_cast<float>(i), 200.0f));
            shadows.push_back(SquashImage("Shadow", 100.0f * static_cast<float>(i), 150.0f));
        }
        // The lists are filled after the component is added but before the first step, when Podium
        // starts and takes the balls' positions.
        podium = podiumNode->AddComponent<Podium>();
        for (int i = 0; i < 3; ++i) {
            podium->ballList.push_back(balls[static_cast<size_t>(i)]);
            podium->shaderList.push_back(shadows[static_cast<size_t>(i)]);
        }
    }
    std::vector<engine::Image*> balls;
    std::vector<engine::Image*> shadows;
    Podium* podium = nullptr;
};

TEST_F(BallBounce, FallsLandsSquashesRisesAndFallsAgain) {
    engine.Step(kFrame); // start: positions taken, first fall step
    const int fall = FramesUntil([&] { return podium->dir == 0; });
    // The step before the count was part of the fall, hence the added 1. A sixth of a second is
    // ten frames, and the tolerance allows for whole frames.
    EXPECT_NEAR((fall + 1) * kFrame, 1.0 / 6.0, 1.5 * kFrame);
    EXPECT_EQ(podium->changeY, -20.0f);
    EXPECT_TRUE(shadows[0]->node().GetComponent<PicChangeSIzeJump>()->isChange);

    const int squash = FramesUntil([&] { return podium->dir == 1; });
    EXPECT_GT(squash, 20); // it stays down while the squash runs
    const int rise = FramesUntil([&] { return podium->dir == -1; });
    // The climb goes from -20 to 33, which is 53 units at 130 a second: about 0.41 s or 24 to 25
    // frames.
    EXPECT_NEAR(rise * kFrame, 53.0 / 130.0, 1.5 * kFrame);
    EXPECT_EQ(podium->changeY, 33.0f);
    for (int i = 0; i < 3; ++i) {
        // The top is the start height of 200 plus the offset of 33, and x must not have drifted.
        EXPECT_NEAR(balls[static_cast<size_t>(i)]->node().localPosition().y, 233.0f, 1e-3f);
        EXPECT_NEAR(balls[static_cast<size_t>(i)]->node().localPosition().x, 100.0f * static_cast<float>(i),
                    1e-3f);
    }
    Frames(1);
    EXPECT_LT(podium->changeY, 33.0f);
}

TEST_F(BallBounce, PodiumWearsThreeDifferentBalls) {
    engine.Step(kFrame);
    std::set<std::string> pictures;
    for (engine::Image* ball : balls) {
        const std::string& path = ball->sprite();
        // An ASSERT, because the number below is cut out at a fixed place and std::stoi throws
        // when there are no digits. The prefix is 23 characters long.
        ASSERT_EQ(path.rfind("UI/MainScene/BallOnTap/", 0), 0u) << path;
        const int n = std::stoi(path.substr(23));
        EXPECT_GE(n, 101);
        EXPECT_LE(n, 121);
        pictures.insert(path);
    }
    // A set drops repeats, so three entries mean three different pictures.
    EXPECT_EQ(pictures.size(), 3u);
}

TEST_F(UiAnimations, FlagBallFadesOutAndInAndBouncesOnceRanked) {
    engine::LogCapture quiet; // the pictures are names only: no size to read
    engine::Image* ball = SquashImage("Ball", 0.0f, 100.0f);
    auto* button = ball->node().AddComponent<engine::Button>();
    engine::Image* shadow = SquashImage("Shadow", 0.0f, 50.0f);
    auto* flag = engine::Node::Create("Flag", root)->AddComponent<FlagBall>();
    flag->ball = ball;
    flag->shader = shadow;
    engine.Step(kFrame);

    flag->RefreshBallInfo(12, false);
    EXPECT_EQ(flag->coutryIdx, 12);
    EXPECT_EQ(ball->sprite(), "UI/FlagBall/flagball-12");
    EXPECT_FALSE(button->enabled());
    // Half a second to fade out. The picture is already the new one, and the next half second,
    // with a frame to spare, brings it back in.
    Frames(30);
    EXPECT_NEAR(ball->color.a, 0.0f, 1e-3f);
    EXPECT_NEAR(shadow->color.a, 0.0f, 1e-3f);
    Frames(31);
    EXPECT_NEAR(ball->color.a, 1.0f, 1e-3f);
    EXPECT_NEAR(shadow->color.a, 1.0f, 1e-3f);
    Frames(30);
    // Compared exactly, as nothing may have moved the ball yet.
    EXPECT_EQ(ball->node().localPosition().y, 100.0f); // no bounce before a rank

    flag->RefreshRankInfo("UI/Rank/1");
    EXPECT_EQ(ball->sprite(), "UI/Rank/1");
    Frames(5);
    // The bounce begins with the fall, so a few frames are enough to find the ball below its
    // place.
    EXPECT_LT(ball->node().localPosition().y, 100.0f);

    flag->ChangeVisible(false);
    Frames(31);
    EXPECT_NEAR(ball->color.a, 0.0f, 1e-3f);
}

} // namespace

// The animation player: keyframed poses, loops, events in order, stop, unscaled time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "support/ExpectNear.h"

namespace {

using engine::AnimationClip;

// Gives each test a 'Tip' box with an image and an animator holding two clips: 'Up' runs once,
// 'Pulse' loops. Clip events and finishes go into one log, so their order relative to each other
// can be checked.
class AnimatorTest : public uitest::UiFixture {
protected:
    AnimatorTest() {
        auto* rt = Box("Tip", {0, 0}, {100, 40});
        image = rt->node().AddComponent<engine::Image>();
        animator = rt->node().AddComponent<engine::Animator>();
        // "Up": rises 100 over a second while fading in during the first half; an event half-way.
        AnimationClip up;
        up.name = "Up";
        up.curves.push_back(
            {"", AnimationClip::Property::LocalPosition, {{0.0f, {0, 0, 0}}, {1.0f, {0, 100, 0}}}});
        // Alpha is a single number, read from the first component of each key.
        up.curves.push_back({"", AnimationClip::Property::Alpha, {{0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}}});
        up.events = {{0.5f, "half"}, {1.0f, "top"}};
        animator->AddClip(up);
        AnimationClip pulse;
        pulse.name = "Pulse";
        pulse.loop = true;
        pulse.curves.push_back({"",
                                AnimationClip::Property::LocalScale,
                                {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 1}}, {1.0f, {1, 1, 1}}}});
        // An event at time 0 fires when the clip starts and again at each wrap.
        pulse.events = {{0.0f, "beat"}};
        animator->AddClip(pulse);
        animator->onEvent += [this](const std::string& e) { log.push_back(e); };
        animator->onFinished += [this](const std::string& c) { log.push_back("finished " + c); };
    }
    engine::Image* image = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> log;
};

TEST_F(AnimatorTest, PlayShowsThePoseAtOnceAndRunsToTheEndWithEventsInOrder) {
    animator->Play("Up", 0, 0.0f);
    // Play applies the first pose itself; no frame has been stepped yet.
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    Step(15, 0.05); // 0.75 s
    testsupport::ExpectNear(image->node().localPosition(), {0, 75, 0});
    // The last alpha key is at 0.5 s; after it the value holds.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"half"}));
    // Reaches 1.25 s, past the clip's end: the pose stops at the last key, and the finish is
    // reported after the event at 1 s.
    Step(10, 0.05);
    testsupport::ExpectNear(image->node().localPosition(), {0, 100, 0});
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_EQ(log, (std::vector<std::string>{"half", "top", "finished Up"}));
    // Playing again starts from the beginning (or the normalised time given).
    animator->Play("Up", 0, 0.5f);
    testsupport::ExpectNear(image->node().localPosition(), {0, 50, 0});
    // The log ended with 'finished Up' before, so Play itself fired the event lying exactly on its
    // starting time.
    EXPECT_EQ(log.back(), "half");
}

TEST_F(AnimatorTest, LoopingClipWrapsAndFiresItsEventsEveryRound) {
    animator->Play("Pulse");
    Step(5, 0.25); // 1.25 s: one full round and a quarter
    EXPECT_TRUE(animator->IsPlaying("Pulse"));
    EXPECT_NEAR(animator->time(), 0.25f, 1e-5f);
    // 0.25 s into the round is midway between the keys for 1 and 2.
    testsupport::ExpectNear(image->node().localScale(), {1.5f, 1.5f, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"beat", "beat"}));
    animator->Stop();
    Step(2, 0.25);
    // Stop freezes the current pose rather than restoring the first one.
    testsupport::ExpectNear(image->node().localScale(), {1.5f, 1.5f, 1});
}

TEST_F(AnimatorTest, UnscaledPlayersRunWhileTheGameIsPausedAndUnknownStatesAreRefused) {
    engine.pauses().SetGameScale(0.0f);
    animator->Play("Up");
    Step(4, 0.05);
    testsupport::ExpectNear(image->node().localPosition(), {0, 0, 0});
    animator->useUnscaledTime = true;
    Step(4, 0.05);
    // The clip had not advanced while paused, so 4 × 0.05 s gives 0.2 of the 100 rise.
    testsupport::ExpectNear(image->node().localPosition(), {0, 20, 0});

    // Must exist before the Play call whose warning it is to catch.
    engine::LogCapture capture;
    animator->Play("Down");
    // An unknown name leaves the running clip alone.
    EXPECT_TRUE(animator->IsPlaying("Up"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "Animation state not found: Down on 'Tip'"));
}

} // namespace

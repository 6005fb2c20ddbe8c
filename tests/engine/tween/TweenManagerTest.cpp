/*
 * Checks how the manager creates tweens, runs them and kills them, singly, by target or all at
 * once. Apart from the check of Current, a test builds tweens from a getter, a setter, an end
 * value and a duration, then moves time on by hand through Update, which takes scaled and unscaled
 * seconds. The setters write plain local variables or a Mover, and the expected values are worked
 * out from the time passed so far.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Stands in for a node: an engine object with a position, destroyed while its tweens still run.
struct Mover : Object {
    glm::vec3 position{0.0f};
    int writes = 0;
};

// Ties the tween to the mover's life token. The lambdas hold a raw pointer, so this token is what
// lets the manager drop the tween before they are called on a destroyed mover.
Tween& MoveTo(TweenManager& tweens, Mover* m, const glm::vec3& end, float duration) {
    return tweens
        .To<glm::vec3>([m] { return m->position; },
                       [m](const glm::vec3& v) {
                           m->position = v;
                           ++m->writes;
                       },
                       end, duration)
        .SetTarget(m->LifeToken());
}

} // namespace

TEST(TweenManager, CurrentIsTheLiveManager) {
    EXPECT_EQ(TweenManager::Current(), nullptr);
    {
        TweenManager tweens;
        EXPECT_EQ(TweenManager::Current(), &tweens);
    }
    // Destroying the manager clears Current, so a manager left alive elsewhere would break the
    // first check of this test.
    EXPECT_EQ(TweenManager::Current(), nullptr);
}

TEST(TweenManager, ATweenWhoseTargetIsDestroyedIsKilledWithoutTouchingIt) {
    TweenManager tweens;
    auto mover = std::make_unique<Mover>();
    int callbacks = 0;
    Handle<Tween> alone = &MoveTo(tweens, mover.get(), {5, 0, 0}, 1.0f);
    // All three callbacks share one counter. It reads 1 after the first on-update and must stay
    // there, so neither on-complete nor on-kill may run when the target dies.
    alone->OnUpdate([&] { ++callbacks; }).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
    // And one in a sequence whose own target lives on: the sequence goes on without it.
    Sequence& seq = tweens.CreateSequence();
    float after = 0.0f;
    seq.Append(MoveTo(tweens, mover.get(), {0, 5, 0}, 1.0f))
        .Append(tweens.To<float>([&] { return after; }, [&](float v) { after = v; }, 1.0f, 1.0f));

    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(callbacks, 1);
    mover.reset(); // memory freed: any later getter or setter call is a use after free
    tweens.Update(1.0f, 1.0f);
    // Brings the total to 0.5 + 1 + 0.5 = 2 s, the length of the two appended tweens together.
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(alone);
    EXPECT_FLOAT_EQ(after, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, KillByTargetAndKillAll) {
    TweenManager tweens;
    Mover a, b;
    MoveTo(tweens, &a, {1, 0, 0}, 1.0f);
    MoveTo(tweens, &a, {0, 1, 0}, 1.0f);
    MoveTo(tweens, &b, {1, 0, 0}, 1.0f).SetEase(Ease::Linear);
    EXPECT_EQ(tweens.Kill(a.LifeToken()), 2);
    tweens.Update(0.5f, 0.5f);
    // Both tweens on a were killed before their first update, so its setter never ran.
    EXPECT_EQ(a.writes, 0);
    EXPECT_EQ(b.position.x, 0.5f);

    EXPECT_EQ(tweens.KillAll(true), 1);
    EXPECT_EQ(b.position.x, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenManager, SingleAxisTweensLeaveTheOtherAxesAlone) {
    TweenManager tweens;
    glm::vec3 p(1, 2, 3);
    auto get = [&] { return p; };
    auto set = [&](const glm::vec3& v) { p = v; };
    tweens.ToAxis(get, set, 0, 5.0f, 1.0f).SetEase(Ease::Linear);
    tweens.ToAxis(get, set, 1, 0.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    // Halfway, x from 1 to 5 shows 3 and y from 2 to 0 shows 1. Both tweens write the whole vector
    // through one setter, so each must keep what the other wrote.
    EXPECT_EQ(p, glm::vec3(3, 1, 3));
    p.z = 9.0f; // someone else moves z meanwhile
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(p, glm::vec3(5, 0, 9));

    glm::vec2 anchored(4, 4); // a UI position
    tweens.ToAxis<glm::vec2>([&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, 1, 0.0f,
                             1.0f);
    tweens.Update(1.0f, 1.0f);
    EXPECT_EQ(anchored, glm::vec2(4, 0));
}

TEST(TweenManager, EulerRotationFastTakesTheShortWayBeyond360DoesNot) {
    struct Case {
        float start, end;
        RotateMode mode;
        // Signed turn from the start, not the final angle: 350 to 10 in Fast mode turns 20 and
        // ends at 370, while 10 to 200 turns -170 and ends at -160.
        float change;
    };
    const Case cases[] = {
        {350, 10, RotateMode::Fast, 20},   {350, 10, RotateMode::Beyond360, -340},
        {0, 720, RotateMode::Fast, 0},     {0, 720, RotateMode::Beyond360, 720},
        {10, 200, RotateMode::Fast, -170}, {-90, 180, RotateMode::Fast, -90},
    };
    for (const auto& c : cases) {
        TweenManager tweens;
        glm::vec3 angles(c.start, 0, 30);
        tweens
            .ToEuler([&] { return angles; }, [&](const glm::vec3& v) { angles = v; }, {c.end, 0, 30}, 1.0f,
                     c.mode)
            .SetEase(Ease::Linear);
        tweens.Update(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(angles.x, c.start + c.change / 2) << c.start << " → " << c.end;
        EXPECT_EQ(angles.z, 30.0f);
        tweens.Update(0.5f, 0.5f);
        EXPECT_FLOAT_EQ(angles.x, c.start + c.change);
    }
}

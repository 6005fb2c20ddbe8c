// Transform tweens through a real engine: the engine's tween pass drives them, on game or unscaled
// time, and a node's destruction ends its tweens.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "support/ExpectNear.h"

using engine::Ease;
using engine::Engine;
using engine::Node;
using engine::Tween;

namespace {

// Names the case in the message of a failing axis.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const std::string& what) {
    // The trace is added to failures raised inside the shared helper, which cannot know which case
    // it is checking.
    SCOPED_TRACE(what);
    testsupport::ExpectNear(actual, expected);
}

TEST(NodeTweens, SingleAxisMovesChangeOnlyTheirAxisInTheirSpace) {
    // The six functions share one signature, so a table of function pointers can drive them all
    // through the same steps. local picks the space to read and write, and axis is the index into
    // the vector.
    struct Case {
        const char* name;
        Tween& (*start)(Node&, float, float);
        bool local;
        int axis;
    };
    const Case cases[] = {
        {"DOMoveX", engine::DOMoveX, false, 0},          {"DOMoveY", engine::DOMoveY, false, 1},
        {"DOMoveZ", engine::DOMoveZ, false, 2},          {"DOLocalMoveX", engine::DOLocalMoveX, true, 0},
        {"DOLocalMoveY", engine::DOLocalMoveY, true, 1}, {"DOLocalMoveZ", engine::DOLocalMoveZ, true, 2},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so no node or tween carries over from the one before.
        Engine engine;
        Node* parent = Node::Create("parent");
        parent->SetPosition({10, 20, 30}); // world and local differ on every axis
        Node* n = Node::Create("n", parent);
        n->SetLocalPosition({1, 2, 3});
        c.start(*n, 5.0f, 1.0f).SetEase(Ease::Linear);
        // Two steps of 0.25 s bring the one-second tween to its middle.
        engine.Step(0.25);
        engine.Step(0.25);
        // Something else moves the other axes meanwhile: the tween leaves them as they are.
        glm::vec3 p = c.local ? n->localPosition() : n->position();
        // Read before the next line disturbs the node, for the halfway check at the end.
        const float before = p[c.axis];
        // Picks a neighbouring axis, wrapping from z to x. A tween that wrote back the whole
        // vector it had captured would undo these 7 units.
        p[(c.axis + 1) % 3] += 7.0f;
        c.local ? n->SetLocalPosition(p) : n->SetPosition(p);
        engine.Step(0.25);
        engine.Step(0.25);
        glm::vec3 expected = p;
        expected[c.axis] = 5.0f;
        ExpectNear(c.local ? n->localPosition() : n->position(), expected, c.name);
        // In world space the start is the parent's position plus the local one. DOMoveX goes from
        // 11 to 5 and is at 8 halfway; DOLocalMoveX goes from 1 to 5 and is at 3.
        const float start = c.local ? glm::vec3(1, 2, 3)[c.axis] : glm::vec3(11, 22, 33)[c.axis];
        EXPECT_NEAR(before, (start + 5.0f) / 2.0f, 1e-4f) << c.name; // halfway, linear
    }
}

TEST(NodeTweens, WholeVectorTweensReachTheirEnds) {
    Engine engine;
    Node* parent = Node::Create("parent");
    // The offset parent separates the two spaces: DOMove must reach z = 6 in the world, which is
    // -94 locally.
    parent->SetPosition({0, 0, 100});
    Node* n = Node::Create("n", parent);
    n->SetLocalPosition({1, 0, 0});
    engine::DOMove(*n, {4, 5, 6}, 0.2f);
    engine::DOScale(*n, 3.0f, 0.2f);
    engine::DOLocalRotate(*n, {0, 270, 0}, 0.2f); // the short way: −90
    engine.Step(0.1);
    EXPECT_LT(n->localEulerAngles().y, 360.0f);
    EXPECT_GT(n->localEulerAngles().y, 270.0f); // going down from 360, not up from 0
    engine.Step(0.1);
    ExpectNear(n->position(), {4, 5, 6}, "DOMove");
    ExpectNear(n->localScale(), glm::vec3(3.0f), "DOScale");
    ExpectNear(n->localEulerAngles(), {0, 270, 0}, "DOLocalRotate");

    // The first three tweens ended at 0.2 s, so these do not compete with them. Local zero is the
    // parent's own place, hence the expected z of 100.
    engine::DOLocalMove(*n, {0, 0, 0}, 0.1f);
    engine::DORotate(*n, {0, 90, 0}, 0.1f);
    engine.Step(0.1);
    ExpectNear(n->position(), {0, 0, 100}, "DOLocalMove");
    ExpectNear(n->eulerAngles(), {0, 90, 0}, "DORotate");
}

TEST(NodeTweens, PunchesSwingAndComeBackToWhereTheyStarted) {
    Engine engine;
    Node* n = Node::Create("n");
    n->SetLocalPosition({1, 2, 3});
    n->SetLocalEulerAngles({0, 30, 0});
    // The three punches run together on one node, each on a different part of its transform, so
    // none may disturb another.
    engine::DOPunchPosition(*n, {0, 1, 0}, 0.3f);
    engine::DOPunchScale(*n, glm::vec3(0.5f), 0.3f);
    engine::DOPunchRotation(*n, {0, 0, 20}, 0.3f);
    // Early in the punch, on the first swing, so each value is on the positive side of its start.
    engine.Step(0.05);
    EXPECT_GT(n->localPosition().y, 2.0f);
    EXPECT_GT(n->localScale().x, 1.0f);
    EXPECT_GT(n->localEulerAngles().z, 0.0f);
    // Five more steps make 0.3 s in all, the whole length of the punches.
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.05);
    }
    ExpectNear(n->localPosition(), {1, 2, 3}, "DOPunchPosition");
    ExpectNear(n->localScale(), glm::vec3(1.0f), "DOPunchScale");
    ExpectNear(n->localEulerAngles(), {0, 30, 0}, "DOPunchRotation");
}

TEST(NodeTweens, ANodeDestroyedMidTweenEndsItsTweensSilently) {
    // Destroy is deferred and DestroyImmediate is not, so the tweens have to end properly both
    // ways.
    const std::pair<const char*, std::function<void(Node*)>> ways[] = {
        {"Destroy", [](Node* n) { engine::Destroy(n); }},
        {"DestroyImmediate", [](Node* n) { engine::DestroyImmediate(n); }},
    };
    for (const auto& [way, destroy] : ways) {
        Engine engine;
        Node* n = Node::Create("n");
        Node* child = Node::Create("child", n);
        int completes = 0;
        int updates = 0;
        // Three situations at once: a tween on the destroyed node, one on its child, and one on
        // the child that is nested in a sequence.
        engine::DOMoveX(*n, 5.0f, 1.0f).OnComplete([&] { ++completes; });
        engine::DOPunchScale(*child, glm::vec3(1.0f), 1.0f).OnUpdate([&] { ++updates; });
        auto& sequence = engine.tweens().CreateSequence();
        sequence.Append(engine::DOLocalMoveY(*child, 3.0f, 1.0f));
        engine.Step(0.1);
        const int updatesBefore = updates;
        destroy(n);
        engine.Step(0.1);              // a deferred destroy still lets this frame's tweens run
        // By the end 1.2 s have passed, longer than the one-second tweens, so any survivor would
        // have completed and been counted.
        for (int i = 0; i < 10; ++i) { // freed by now: nothing may touch the nodes
            engine.Step(0.1);
        }
        EXPECT_EQ(completes, 0) << way;
        // One extra update is allowed for the frame of the deferred destroy; more would mean the
        // tween outlived its node.
        EXPECT_LE(updates, updatesBefore + 1) << way;
        // The sequence must go as well, not only the tween inside it.
        EXPECT_EQ(engine.tweens().ActiveCount(), 0u) << way;
    }
}

TEST(NodeTweens, TweensPauseWithTheGameButUnscaledOnesRunOn) {
    Engine engine;
    Node* scaled = Node::Create("scaled");
    Node* unscaled = Node::Create("unscaled");
    engine::DOMoveX(*scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time; the other keeps the default, game time.
    engine::DOMoveX(*unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    engine::Time::SetTimeScale(0.0f);
    engine.Step(0.25);
    engine.Step(0.25);
    EXPECT_FLOAT_EQ(scaled->position().x, 0.0f);
    // Two steps of 0.25 s moved only the unscaled node, to 0.5.
    EXPECT_NEAR(unscaled->position().x, 0.5f, 1e-5f);
    engine::Time::SetTimeScale(1.0f);
    engine.Step(0.25);
    // The paused tween goes on from where it stood: one step takes it to 0.25, with no catching up
    // for the paused half second.
    EXPECT_NEAR(scaled->position().x, 0.25f, 1e-5f);
}

TEST(NodeTweens, DOKillEndsOnlyThatNodesTweens) {
    Engine engine;
    Node* a = Node::Create("a");
    Node* b = Node::Create("b");
    engine::DOMoveX(*a, 1.0f, 1.0f);
    engine::DOScale(*a, 2.0f, 1.0f);
    engine::DOMoveX(*b, 1.0f, 1.0f);
    engine.Step(0.1);
    const float stoppedAt = a->position().x;
    // DOKill returns how many tweens it ended, here the move and the scale of this node.
    EXPECT_EQ(engine::DOKill(*a), 2);
    engine.Step(0.1);
    // Killed without completion, the node stays where the last step left it.
    EXPECT_FLOAT_EQ(a->position().x, stoppedAt);
    EXPECT_GT(b->position().x, 0.0f);

    engine::DOMoveZ(*b, 9.0f, 1.0f);
    // The second argument completes the tweens as it kills them. Both ends are reached within the
    // call, with no step in between, even for the z move that has not been updated yet.
    EXPECT_EQ(engine::DOKill(*b, true), 2); // jump to the end first
    EXPECT_FLOAT_EQ(b->position().z, 9.0f);
    EXPECT_FLOAT_EQ(b->position().x, 1.0f);
}

TEST(NodeTweens, TheCurrentTweenManagerFollowsTheCurrentEngine) {
    Engine first;
    {
        Engine second;
        // Constructing an engine makes it, and so its tween manager, the current one.
        EXPECT_EQ(engine::TweenManager::Current(), &second.tweens());
        first.MakeCurrent();
        EXPECT_EQ(engine::TweenManager::Current(), &first.tweens());
        // Stepping an engine makes it current too, even with a step of zero length.
        second.Step(0.0);
        EXPECT_EQ(engine::TweenManager::Current(), &second.tweens());
    }
    // As with the engine: none is current after the current one is gone.
    EXPECT_EQ(engine::TweenManager::Current(), nullptr);
    // The first engine does not take over by itself when the second is destroyed; it has to be
    // made current again.
    first.MakeCurrent();
    EXPECT_EQ(engine::TweenManager::Current(), &first.tweens());
}

} // namespace

/*
 * Asks for singletons in different starting states: none present, one or two already in the scene,
 * one destroyed, and one still waking. Instance first looks for an existing component and makes a
 * kept-alive node only if it finds none. Root counts of the active and kept-alive scenes tell
 * whether a node was made and where.
 */
#include "framework/MonoSingleton.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

using engine::Node;

// Each test uses its own T: the statics belong to T.
namespace singletontest {
struct Made : FrameWork::MonoSingleton<Made> {};
struct Placed : FrameWork::MonoSingleton<Placed> {};
struct Twice : FrameWork::MonoSingleton<Twice> {};
struct Gone : FrameWork::MonoSingleton<Gone> {};
struct AsksInAwake : FrameWork::MonoSingleton<AsksInAwake> {
    AsksInAwake* seen = nullptr;
    // When Instance makes the object, this runs before that outer call has returned, so the inner
    // call must find the component being woken and not make a second one.
    void Awake() override { seen = Instance(); }
};
} // namespace singletontest

using namespace singletontest;

TEST(MonoSingleton, MakesOneKeptAliveNodeNamedAfterTheFullTypeAndReturnsItAgain) {
    engine::Engine engine;
    Made* first = Made::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node().name(), "singletontest::Made(singleton)");
    EXPECT_TRUE(first->node().IsKeptAlive());
    EXPECT_EQ(Made::Instance(), first);
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 1);
    // The new node does not stay in the active scene, so a scene load would not take it away.
    EXPECT_EQ(engine.scenes().active().rootCount(), 0);
}

TEST(MonoSingleton, TakesOneAlreadyInTheSceneAndMakesNothing) {
    engine::Engine engine;
    // The node's name has nothing to do with the type: the search goes by component.
    Node* host = Node::Create("AudioHost");
    Placed* placed = host->AddComponent<Placed>();
    EXPECT_EQ(Placed::Instance(), placed);
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 0);
}

TEST(MonoSingleton, WithTwoInTheScenesReturnsTheFirstQuietlyAndMakesNothing) {
    engine::Engine engine;
    engine::LogCapture capture;
    Twice* a = Node::Create("a")->AddComponent<Twice>();
    Node::Create("b")->AddComponent<Twice>();
    // With two candidates the one created first is returned, and neither is removed.
    EXPECT_EQ(Twice::Instance(), a);
    EXPECT_EQ(engine.scenes().active().rootCount(), 2);
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 0);
    EXPECT_TRUE(capture.Lines().empty()) << "the message goes to the silent trace helper";
}

TEST(MonoSingleton, AfterItIsDestroyedGivesNothingAndWarnsEachTime) {
    engine::Engine engine;
    engine::LogCapture capture;
    engine::Destroy(&Gone::Instance()->node());
    // The step lets the destruction finish before Instance is asked again.
    engine.Step(0.02);
    EXPECT_EQ(Gone::Instance(), nullptr);
    EXPECT_EQ(Gone::Instance(), nullptr);
    // Two calls give two warnings: the message is not limited to the first call.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "Instance 'singletontest::Gone' is called on application quit."));
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 0) << "no new one is made";
}

TEST(MonoSingleton, AnInstanceAskingForItselfWhileWakingGetsItself) {
    engine::Engine engine;
    AsksInAwake* made = AsksInAwake::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seen, made);
    // A second object made from within Awake would show here as a count of 2.
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 1);
}

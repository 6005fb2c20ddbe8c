/*
 * Pins the order in which components receive their callbacks as nodes are activated, disabled and
 * destroyed. Recorder components append a line per callback to a shared log, the tests drive
 * frames with Step, and the log is compared as a whole or through a filter. Clearing the log
 * between phases keeps each comparison to the events that follow. Hooks stored in a recorder run
 * inside the callback they are named after, which lets a test change the scene in the middle of a
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

using coretest::Log;
using coretest::Recorder;
using engine::Engine;
using engine::Handle;
using engine::Node;
using testing::ElementsAre;

namespace {

struct Lifecycle : testing::Test {
    Log log; // outlives the engine: shutdown still calls OnDisable / OnDestroy
    Engine engine;
    Node* parent = Node::Create("parent");
    Node* child = Node::Create("child", parent);
    // Fixed steps are covered by the frame-order tests; here they would only add noise.
    void SetUp() override { engine.time().fixedDeltaTime = 1000.0f; }
};

TEST_F(Lifecycle, AddedToActiveNodeAwakesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
    parent->AddComponent<Recorder>(log, "p");
    EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable"));
    // Two frames are run so that the log shows Start once, ahead of the first Update only.
    engine.Step(0.02);
    engine.Step(0.02);
    EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate", "p.Update",
                                 "p.LateUpdate"));
}

TEST_F(Lifecycle, InactiveNodeDelaysAwakeUntilActivatedAndAncestorDeactivationDisablesAll) {
    parent->SetActive(false);
    parent->AddComponent<Recorder>(log, "p");
    child->AddComponent<Recorder>(log, "c");
    // Both nodes are inactive through the parent, so adding a component runs none of its callbacks
    // yet.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());

    parent->SetActive(true);
    // Activation finishes a component's Awake and OnEnable before it goes on to the child.
    EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"));
    log.clear();

    parent->SetActive(false);
    EXPECT_THAT(log, ElementsAre("p.OnDisable", "c.OnDisable"));
    engine.Step(0.02);
    EXPECT_EQ(log.size(), 2u); // nothing updates, nothing starts
    log.clear();

    // A child deactivated on its own stays inactive when the parent comes back.
    child->SetActive(false);
    parent->SetActive(true);
    // No second Awake: the component already had it at the first activation. The child is skipped
    // because its own flag is off.
    EXPECT_THAT(log, ElementsAre("p.OnEnable"));
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentAwakesButGetsNoEnableStartOrUpdateUntilEnabled) {
    parent->SetActive(false);
    auto* r = parent->AddComponent<Recorder>(log, "p");
    // Disabled while the node is inactive, before Awake could run. Activation then shows that
    // Awake depends on the node being active and not on the component's own flag.
    r->SetEnabled(false);
    parent->SetActive(true);
    engine.Step(0.02);
    EXPECT_THAT(log, ElementsAre("p.Awake"));
    EXPECT_FALSE(r->isActiveAndEnabled());

    r->SetEnabled(true);
    engine.Step(0.01);
    EXPECT_THAT(log, ElementsAre("p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"));
    log.clear();
    // Switching off and on between frames calls both hooks at once but does not bring Start back.
    r->SetEnabled(false);
    r->SetEnabled(true);
    engine.Step(0.01);
    EXPECT_THAT(log, ElementsAre("p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate")); // Start only once
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameParentFirst) {
    parent->AddComponent<Recorder>(log, "p");
    child->AddComponent<Recorder>(log, "c");
    engine.Step(0.01);
    log.clear();

    // After the step the raw pointers refer to destroyed nodes, so only the handles may be asked
    // whether they still exist.
    Handle<Node> hp(parent), hc(child);
    engine::Destroy(parent);
    EXPECT_TRUE(hp && hc) << "handles stay valid until the end of the frame";
    engine.Step(0.01);
    // The frame completes first, LateUpdate included. Then the whole subtree is disabled before
    // the first OnDestroy runs.
    EXPECT_THAT(log, ElementsAre("p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                 "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    log.clear();
    engine.Step(0.01);
    EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, DestroyDuringUpdateOfSelfSiblingAndParentIsSafe) {
    auto* a = child->AddComponent<Recorder>(log, "a");
    auto* b = child->AddComponent<Recorder>(log, "b");
    // Added last, so it updates last although it sits on the parent: in this test the order
    // follows the adding of components, not the hierarchy.
    auto* p = parent->AddComponent<Recorder>(log, "p");
    engine.Step(0.01);
    log.clear();

    // The hook is set after the first step, so the destroys come in a frame where all three
    // components have already started.
    a->on["Update"] = [&] {
        engine::Destroy(a);               // itself
        engine::Destroy(b);               // a sibling that has not updated yet this frame
        engine::Destroy(child->parent()); // the parent, with a and b on its child
        engine::Destroy(a);               // twice: no effect
    };
    engine.Step(0.01);
    // Everyone finishes the frame; the destroys happen at its end, each object once.
    EXPECT_THAT(coretest::Only(log, {"Update", "OnDestroy"}),
                ElementsAre("a.Update", "b.Update", "p.Update", "a.OnDestroy", "b.OnDestroy", "p.OnDestroy"));
    // None of the destroyed components may stay on the update list, where a later frame would call
    // it.
    EXPECT_EQ(engine.updatingCount(), 0u);
    (void)p;
}

TEST_F(Lifecycle, DestroyImmediateDuringUpdateStopsLaterUpdatesAtOnce) {
    auto* a = parent->AddComponent<Recorder>(log, "a");
    auto* b = child->AddComponent<Recorder>(log, "b");
    engine.Step(0.01);
    log.clear();
    Handle<Node> hc(child);
    // Unlike Destroy, this takes effect inside the call. b comes after a in the update order, so
    // it is removed while the frame is still going through the list.
    a->on["Update"] = [&] { engine::DestroyImmediate(hc.Get()); };
    engine.Step(0.01);
    EXPECT_FALSE(hc);
    // b's OnDisable and OnDestroy fall inside a's Update, and b gets neither Update nor LateUpdate
    // in that frame.
    EXPECT_THAT(log, ElementsAre("a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"));
    (void)b;
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* a = parent->AddComponent<Recorder>(log, "a");
    engine.Step(0.01);
    log.clear();
    a->on["Update"] = [&] {
        a->on["Update"] = nullptr;
        child->AddComponent<Recorder>(log, "n");
    };
    engine.Step(0.01);
    // Awake and OnEnable run inside AddComponent, but the newcomer gets no LateUpdate in the frame
    // that added it.
    EXPECT_THAT(log, ElementsAre("a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate"));
    log.clear();
    engine.Step(0.01);
    // Start comes before the frame's first Update, even that of the older component.
    EXPECT_THAT(log, ElementsAre("n.Start", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"));
}

TEST_F(Lifecycle, DeactivatingFromOnEnableLeavesAConsistentState) {
    auto* a = parent->AddComponent<Recorder>(log, "a");
    a->on["OnEnable"] = [&] { parent->SetActive(false); };
    // Adding the component already ran OnEnable once, before the hook was set. Switching it off
    // here lets the next SetEnabled(true) trigger the hook.
    a->SetEnabled(false);
    log.clear();
    a->SetEnabled(true);
    // The deactivation happens within OnEnable, yet OnDisable still follows it, so the calls stay
    // paired.
    EXPECT_THAT(log, ElementsAre("a.OnEnable", "a.OnDisable"));
    EXPECT_FALSE(a->isActiveAndEnabled());
    engine.Step(0.01);
    // The same two lines as before the step: no Start or Update reaches the component.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(Lifecycle, ComponentDestroyLeavesTheNodeAndNeverAwokenComponentsGetNoOnDestroy) {
    child->SetActive(false);
    // Its node is inactive, so it never awakes, and destroying it below adds nothing to the log.
    auto* sleeping = child->AddComponent<Recorder>(log, "s");
    auto* r = parent->AddComponent<Recorder>(log, "r");
    Handle<Recorder> hr(r);
    engine::DestroyImmediate(sleeping);
    engine::Destroy(r);
    // Destroy only marks the component, so until the frame ends the node still returns it.
    EXPECT_EQ(parent->GetComponent<Recorder>(), r);
    engine.Step(0.01);
    EXPECT_FALSE(hr);
    EXPECT_EQ(parent->GetComponent<Recorder>(), nullptr);
    EXPECT_THAT(log, ElementsAre("r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                 "r.OnDisable", "r.OnDestroy"));
    EXPECT_TRUE(Handle<Node>(parent));
}

TEST_F(Lifecycle, OnlyComponentsWithFrameHooksAreOnTheUpdateList) {
    for (int i = 0; i < 5; ++i) {
        parent->AddComponent<coretest::Idle>();
    }
    // The five components are active and enabled, so it is their lack of frame hooks that keeps
    // them off the list.
    EXPECT_EQ(engine.updatingCount(), 0u);
    child->AddComponent<Recorder>(log, "r");
    EXPECT_EQ(engine.updatingCount(), 1u);
    child->SetActive(false);
    // Deactivating the node takes the component off the list at once, without waiting for a frame.
    EXPECT_EQ(engine.updatingCount(), 0u);
}

TEST_F(Lifecycle, ApplicationPauseAndQuitReachLiveComponents) {
    parent->AddComponent<Recorder>(log, "p");
    child->SetActive(false);
    // Sits on an inactive node, so the pause, resume and quit messages must pass it by.
    child->AddComponent<Recorder>(log, "c");
    engine.SetApplicationPaused(true);
    EXPECT_FALSE(engine.applicationPaused()) << "delivered at the next frame's input stage";
    engine.Step(0.01);
    EXPECT_TRUE(engine.applicationPaused());
    engine.SetApplicationPaused(false);
    engine.Step(0.01);
    engine.SendApplicationQuit();
    EXPECT_THAT(coretest::Only(log, {"Pause", "Resume", "Quit"}),
                ElementsAre("p.Pause", "p.Resume", "p.Quit"));
}

TEST(ComponentErrors, AThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    Log log;
    engine::LogCapture capture;
    Engine engine;
    Node* n = Node::Create("thrower");
    auto* a = n->AddComponent<Recorder>(log, "a");
    n->AddComponent<Recorder>(log, "b");
    engine.Step(0.01);
    log.clear();
    // Set after a clean first frame, so the exception comes from an ordinary Update and not from
    // start-up.
    a->on["Update"] = [] { throw std::runtime_error("boom"); };
    engine.Step(0.01);
    // a's line is written before its hook throws, and b, next in order, still updates in the same
    // frame.
    EXPECT_THAT(coretest::Only(log, {"Update"}), ElementsAre("a.Update", "b.Update"));
    // The message names the node and carries the exception's text.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Update of 'thrower' failed: boom"));
}

} // namespace

/*
 * Drives small helpers against a live engine: a delayed call run as a routine on a component, the
 * immediate clearing of a node's children, and the joining of parent names into a path. Results
 * are read from counters and a log that the callbacks write to.
 */
#include "framework/CommonFunc.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "framework/DebugTool.h"
#include "framework/Utils.h"

#include <gtest/gtest.h>

using engine::Node;

namespace {
struct Host : engine::Component {};

// Holds the log by reference, so the log must outlive the component; here ClearChildren destroys
// the children while the log is still in scope.
struct Goodbye : engine::Component {
    explicit Goodbye(std::vector<std::string>& log) : log_(log) {}
    void OnDestroy() override { log_.push_back(node().name()); }
    std::vector<std::string>& log_;
};
} // namespace

TEST(Utils, DelayToInvokeDoCallsOnceAfterGameTimeUnlessItsHostGoesFirst) {
    engine::Engine engine;
    auto* kept = Node::Create("kept")->AddComponent<Host>();
    auto* gone = Node::Create("gone")->AddComponent<Host>();
    int keptCalls = 0;
    int goneCalls = 0;
    kept->StartRoutine(FrameWork::Utils::DelayToInvokeDo([&] { ++keptCalls; }, 0.2f));
    gone->StartRoutine(FrameWork::Utils::DelayToInvokeDo([&] { ++goneCalls; }, 0.2f));
    engine.Step(0.1);
    engine::Destroy(&gone->node());
    // Game time is now 0.15, short of the 0.2 delay; the five steps below take it to 0.65, where a
    // repeating call would show.
    engine.Step(0.05);
    EXPECT_EQ(keptCalls, 0);
    for (int i = 0; i < 5; ++i) {
        engine.Step(0.1);
    }
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(goneCalls, 0);
}

TEST(CommonFunc, ClearChildrenDestroysAtOnceFromTheLastChild) {
    engine::Engine engine;
    std::vector<std::string> log;
    Node* parent = Node::Create("parent");
    for (const char* name : {"a", "b", "c"}) {
        Node::Create(name, parent)->AddComponent<Goodbye>(log);
    }
    CommonFunc::ClearChildren(parent);
    // Checked before any Step, so a destruction put off to the end of the frame would fail here.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(parent->ChildCount(), 0);
    CommonFunc::ClearChildren(parent); // no children: nothing happens
    engine.Step(0.016);
}

TEST(DebugTool, ParentNamesRunFromTheNodeUpward) {
    engine::Engine engine;
    Node* leaf = Node::Create("leaf", Node::Create("mid", Node::Create("root")));
    std::vector<std::string> names;
    DebugTool::GetParentName(names, leaf);
    EXPECT_EQ(DebugTool::GetParentNamesStr(names), "leaf/mid/root");
}

/*
 * Checks when a scene change takes effect and which nodes survive it. SetUp registers builder
 * functions by scene name; LoadScene just requests one, and the next engine.Step carries it out at
 * its end. Recorder components log their hooks, which shows the order of teardown and wake-up
 * across the change. Other tests cover an unknown scene name, keeping a child alive and searching
 * by component type.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

using coretest::Log;
using coretest::Recorder;
using engine::Engine;
using engine::Handle;
using engine::Node;
using engine::SceneManager;
using testing::ElementsAre;

namespace {

struct Scenes : testing::Test {
    // Recorders keep a reference to this log, so it is declared before the engine and outlives it.
    Log log;
    Engine engine;
    void SetUp() override {
        // The builder runs when the scene is loaded, not here, and it reaches the fixture's log
        // through this.
        SceneManager::Register("MainScene", [this](engine::Scene& s) {
            s.CreateRoot("Canvas")->AddComponent<Recorder>(log, "canvas");
            s.CreateRoot("Camera");
        });
        SceneManager::Register("Game", [](engine::Scene& s) { s.CreateRoot("GameMgr"); });
    }
    // Keeps the order of the nodes, so the comparisons also check the order of the roots.
    static std::vector<std::string> Names(const std::vector<Node*>& nodes) {
        std::vector<std::string> out;
        for (Node* n : nodes) {
            out.push_back(n->name());
        }
        return out;
    }
};

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsOnlyKeepAliveRoots) {
    Node* keeper = Node::Create("CfgMgr");
    Node* child = Node::Create("child", keeper);
    Node* temp = Node::Create("Temp");
    temp->AddComponent<Recorder>(log, "temp");
    // The mark covers the whole tree under keeper, which is why child reports it too.
    engine::DontDestroyOnLoad(keeper);
    EXPECT_TRUE(child->IsKeptAlive());
    // A handle turns false once its node is destroyed, where the raw pointer would dangle.
    Handle<Node> hTemp(temp);

    SceneManager::LoadScene("MainScene");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "");
    EXPECT_TRUE(hTemp) << "nothing changes before the end of the frame";
    // One step does it all: temp starts and runs its frame, then is destroyed, then the new scene
    // is built and canvas wakes.
    engine.Step(0.01);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_FALSE(hTemp);
    EXPECT_THAT(Names(SceneManager::ActiveScene()->GetRootNodes()), ElementsAre("Canvas", "Camera"));
    // Kept roots live in a scene of their own, so they do not show up among the roots of the
    // active one.
    EXPECT_THAT(Names(engine.scenes().keepAlive().GetRootNodes()), ElementsAre("CfgMgr"));
    // The new scene's components start in the next frame.
    EXPECT_THAT(coretest::Only(log, {"Awake", "Start", "OnDestroy"}),
                ElementsAre("temp.Awake", "temp.Start", "temp.OnDestroy", "canvas.Awake"));
    engine.Step(0.01);
    EXPECT_EQ(coretest::Only(log, {"Start"}).back(), "canvas.Start");

    SceneManager::LoadScene("Game");
    engine.Step(0.01);
    EXPECT_THAT(Names(SceneManager::ActiveScene()->GetRootNodes()), ElementsAre("GameMgr"));
    // The second load neither drops the kept root nor adds it again.
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 1);
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndUnloadsNothing) {
    engine::LogCapture capture;
    Node* n = Node::Create("stays");
    // A failed load leaves the current scene and its nodes in place.
    SceneManager::LoadScene("Nowhere");
    engine.Step(0.01);
    EXPECT_TRUE(Handle<Node>(n));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "Scene 'Nowhere' cannot be loaded: no scene of that name is registered"));
}

TEST_F(Scenes, DontDestroyOnLoadOnAChildWarnsAndKeepsItsRoot) {
    engine::LogCapture capture;
    Node* root = Node::Create("root");
    Node* child = Node::Create("child", root);
    // Nodes are kept by whole trees, so the call acts on the child's root and logs one warning.
    engine::DontDestroyOnLoad(child);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(root->IsKeptAlive());
    SceneManager::LoadScene("Game");
    engine.Step(0.01);
    EXPECT_TRUE(Handle<Node>(child));
}

TEST_F(Scenes, FindObjectsOfTypeSearchesBothScenesAndSkipsInactiveByDefault) {
    Node* a = Node::Create("a");
    a->AddComponent<Recorder>(log, "a");
    Node* b = Node::Create("b");
    b->AddComponent<Recorder>(log, "b");
    // This moves b out of the active scene, so the two hits below come from different scenes.
    engine::DontDestroyOnLoad(b);
    Node* off = Node::Create("off");
    off->AddComponent<Recorder>(log, "off");
    off->SetActive(false);
    EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(engine::FindObjectsOfType<Recorder>(true).size(), 3u);
    // With a match in both scenes, the one in the active scene is returned.
    EXPECT_EQ(&engine::FindObjectOfType<Recorder>()->node(), a);
}

} // namespace

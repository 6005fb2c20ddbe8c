/*
 * Loads a new scene while one tree carries the component on a child and another does not, then
 * checks which root survived.
 */
#include "framework/DontDestroyOnLoad.h"

#include <gtest/gtest.h>

#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

using engine::Handle;
using engine::Node;

TEST(DontDestroyOnLoad, OnAChildKeepsTheWholeTreeAcrossALoadWithoutAWarning) {
    engine::Engine engine;
    engine::LogCapture capture;
    engine::SceneManager::Register("MainScene", [](engine::Scene&) {});
    // A handle turns empty when its node is destroyed, so it can be tested after the load.
    Handle<Node> root(Node::Create("Managers"));
    Node::Create("CfgMgr", root.Get())->AddComponent<DontDestroyOnLoad>();
    Handle<Node> other(Node::Create("Canvas"));

    engine::SceneManager::LoadScene("MainScene");
    engine.Step(0.02);
    EXPECT_TRUE(root);
    EXPECT_FALSE(other);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
}

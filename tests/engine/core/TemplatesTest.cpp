/*
 * Checks how a template becomes a node tree, whether it is registered under a path or held in
 * code. Instantiate creates a root, lets the factory fill it, and wakes the components once the
 * factory is done. The tests also cover a path with no template and a factory that throws; both
 * still give a usable node and log an error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Placeholder.h"
#include "engine/core/Templates.h"

using coretest::Log;
using coretest::Recorder;
using engine::Engine;
using engine::Node;
using engine::Templates;
using testing::ElementsAre;

namespace {

TEST(Templates, InstanceIsNamedAfterThePathAndWakesOnlyOnceBuilt) {
    // The factory and the recorders refer to this log, so it has to outlive the engine.
    Log log;
    Engine engine;
    Templates::Register("Game/RoadSkin/1", [&](Node& root) {
        root.AddComponent<Recorder>(log, "root");
        Node* wheel = Node::Create("Wheel", &root);
        wheel->SetLocalPosition({0, 1, 0});
        wheel->AddComponent<Recorder>(log, "wheel");
        Node::Create("Hidden", &root)->SetActive(false);
        // This node is switched off before the instance wakes, so the expected log has no entry
        // from its recorder.
        Node::Create("Hidden", &root)->AddComponent<Recorder>(log, "hidden")->node().SetActive(false);
        log.push_back("built");
    });
    Node* parent = Node::Create("Road");
    parent->SetLocalPosition({0, 0, 200});
    Node* skin = engine::Instantiate("Game/RoadSkin/1", parent);
    // The name is the last part of the path: "Game/RoadSkin/1" gives "1".
    EXPECT_EQ(skin->name(), "1");
    EXPECT_EQ(skin->parent(), parent);
    // The wheel's local (0,1,0) is added to the road's (0,0,200).
    EXPECT_EQ(skin->Find("Wheel")->position(), glm::vec3(0, 1, 200));
    // "built" comes first, so no hook ran during the factory. Then root gets both its hooks before
    // wheel does.
    EXPECT_THAT(log, ElementsAre("built", "root.Awake", "root.OnEnable", "wheel.Awake", "wheel.OnEnable"));

    // glm::quat takes w first, so this is the identity rotation.
    Node* again = engine::Instantiate("Game/RoadSkin/1", {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_EQ(again->position(), glm::vec3(5, 0, 0));
    // The registration is static and its factory captures the local log by reference, so it has to
    // go before the test returns.
    Templates::Clear();
}

TEST(Templates, MissingPathLogsAnErrorAndGivesAPlaceholder) {
    Engine engine;
    engine::LogCapture capture;
    Node* parent = Node::Create("parent");
    Node* n = engine::Instantiate("Game/ObjType/1/99", parent);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name(), "99");
    EXPECT_EQ(n->parent(), parent);
    ASSERT_NE(n->GetComponent<engine::Placeholder>(), nullptr);
    // The placeholder keeps the whole path, while the node's name holds just "99".
    EXPECT_EQ(n->GetComponent<engine::Placeholder>()->path(), "Game/ObjType/1/99");
    EXPECT_THAT(capture.Formatted(), ElementsAre("[E] Template not found: Game/ObjType/1/99"));
}

TEST(Templates, CodeHeldTemplateAndAThrowingFactoryKeepWhatWasBuilt) {
    Engine engine;
    engine::LogCapture capture;
    // A template held in code needs no registration, and its instance takes the template's name.
    const engine::Template coin{"Coin", [](Node& root) { Node::Create("Mesh", &root); }};
    Node* c = engine::Instantiate(coin);
    EXPECT_EQ(c->name(), "Coin");
    EXPECT_EQ(c->ChildCount(), 1);
    EXPECT_TRUE(c->activeInHierarchy());

    const engine::Template broken{"Broken", [](Node& root) {
                                      Node::Create("Part", &root);
                                      throw std::runtime_error("no mesh");
                                  }};
    // The exception does not leave Instantiate: the part built before the throw stays, and the
    // node is still activated.
    Node* b = engine::Instantiate(broken);
    EXPECT_EQ(b->ChildCount(), 1);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

} // namespace

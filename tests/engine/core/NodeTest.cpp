/*
 * Builds small node trees and compares their transforms, hierarchy, child lookup and component
 * searches with values worked out by hand; a last test covers the layer table. The node tests
 * share a fixture that supplies a live engine and one root node. No frame is stepped here, so a
 * setter's effect has to show in the very next read. Vectors are compared with a tolerance,
 * because rotations leave rounding errors.
 */
#include <gtest/gtest.h>

#include "support/ExpectNear.h"

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"

using engine::Engine;
using engine::Handle;
using engine::Node;

using testsupport::ExpectNear;

namespace {

struct Nodes : testing::Test {
    // Declared before root, since members are built in order and the engine has to exist when
    // Node::Create runs.
    Engine engine;
    Node* root = Node::Create("root");
};

TEST_F(Nodes, WorldTransformFollowsParentsAndChangesReachCachedChildren) {
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", a);
    root->SetLocalPosition({0, 0, 10});
    a->SetLocalEulerAngles({0, 90, 0});
    a->SetLocalScale({2, 2, 2});
    b->SetLocalPosition({0, 0, 1});
    // The local (0,0,1) is doubled by a's scale to (0,0,2), turned by the yaw to (2,0,0), then
    // moved by root to (2,0,10).
    ExpectNear(b->position(), {2, 0, 10}); // forward of a is +X after a yaw of 90
    ExpectNear(b->forward(), {1, 0, 0});
    ExpectNear(b->lossyScale(), {2, 2, 2});

    root->SetLocalPosition({0, 5, 0}); // b is cached: the change must still reach it
    ExpectNear(b->position(), {2, 5, 0});
    ExpectNear(b->InverseTransformPoint(b->TransformPoint({1, 2, 3})), {1, 2, 3});
    // A direction ignores scale and keeps length 1, while a vector takes a's scale of 2.
    ExpectNear(a->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(a->TransformVector({0, 0, 1}), {2, 0, 0});

    // SetPosition takes a world position, so it has to undo the parents: b's local position
    // becomes (0,-2.5,0) under a at height 5 with scale 2.
    b->SetPosition({0, 0, 0});
    ExpectNear(b->position(), {0, 0, 0});
}

TEST_F(Nodes, EulerAnglesUseZThenXThenYAndRoundTrip) {
    // Pitch 90 turns forward down; yaw 90 turns it right; roll turns up about forward.
    struct Case {
        glm::vec3 euler, forward, up;
    };
    // The last row pins the order. Pitch 30 first lowers forward to (0,-0.5,0.87), then yaw 90
    // swings the z part onto +X. With yaw first, forward would lie on the X axis and the pitch
    // would not move it.
    const Case cases[] = {
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{30, 90, 0}, {glm::cos(glm::radians(30.0f)), -0.5f, 0}, {0.5f, glm::cos(glm::radians(30.0f)), 0}},
    };
    for (const Case& c : cases) {
        root->SetLocalEulerAngles(c.euler);
        ExpectNear(root->forward(), c.forward);
        ExpectNear(root->up(), c.up);
    }
    // These angles lie within 0 to 360 with the pitch short of straight up or down, so the same
    // triple can be read back.
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 200, 5), glm::vec3(80, 0, 270)}) {
        root->SetLocalEulerAngles(e);
        ExpectNear(root->localEulerAngles(), e, 1e-2f);
    }
    root->SetLocalEulerAngles({-90, 0, 0});
    // Angles read back wrapped, so -90 returns as 270. At this pitch yaw and roll turn about the
    // same axis, and the expected split leaves both at 0.
    ExpectNear(root->localEulerAngles(), {270, 0, 0}, 1e-2f);
}

TEST_F(Nodes, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    Node* p = Node::Create("p");
    p->SetPosition({10, 0, 0});
    p->SetEulerAngles({0, 90, 0});
    Node* c = Node::Create("c");
    c->SetPosition({10, 0, 5});
    c->SetParent(p, true);
    ExpectNear(c->position(), {10, 0, 5});
    // The world offset from p is (0,0,5). Under p's yaw of 90, world +Z is p's local -X, which
    // gives (-5,0,0).
    ExpectNear(c->localPosition(), {-5, 0, 0});
    c->SetParent(root, false);
    // With false the local (-5,0,0) is kept and read under root, which sits at the origin, so the
    // world position jumps.
    ExpectNear(c->position(), {-5, 0, 0});
    EXPECT_EQ(p->ChildCount(), 0);

    engine::LogCapture capture;
    root->SetParent(c); // under its own child
    // A cycle is refused: root stays without a parent and one error is logged.
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
}

TEST_F(Nodes, LookAtPointsForwardAtTheTargetWithUpKeptUp) {
    root->SetPosition({1, 1, 1});
    root->LookAt(glm::vec3(4, 1, 5));
    ExpectNear(root->forward(), glm::normalize(glm::vec3(3, 0, 4)));
    ExpectNear(root->up(), {0, 1, 0});
    // Forward is now parallel to the usual up vector, so up cannot stay (0,1,0) and is not
    // checked.
    root->LookAt(glm::vec3(1, 10, 1)); // straight up: still a valid rotation
    ExpectNear(root->forward(), {0, 1, 0});
}

TEST_F(Nodes, FindChildrenByNameAndPathAndSiblingOrder) {
    Node* a = Node::Create("a", root);
    Node* b = Node::Create("b", root);
    Node* deep = Node::Create("c", Node::Create("x", a));
    EXPECT_EQ(root->Find("b"), b);
    EXPECT_EQ(root->Find("a/x/c"), deep);
    EXPECT_EQ(root->Find("a/missing/c"), nullptr);
    EXPECT_EQ(root->Find(""), nullptr);
    EXPECT_EQ(root->GetChild(1), b);
    // An index past the last child gives null.
    EXPECT_EQ(root->GetChild(2), nullptr);
    b->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
}

TEST_F(Nodes, ComponentSearchesUpAndDownSkipInactiveByDefault) {
    struct Tag : engine::Component {};
    Node* mid = Node::Create("mid", root);
    Node* leaf = Node::Create("leaf", mid);
    Tag* top = root->AddComponent<Tag>();
    Tag* low = leaf->AddComponent<Tag>();
    EXPECT_EQ(leaf->GetComponentInParent<Tag>(), low) << "self first";
    EXPECT_EQ(mid->GetComponentInParent<Tag>(), top);
    EXPECT_EQ(mid->GetComponentInChildren<Tag>(), low);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>().size(), 2u);
    // From here the default search passes over leaf, and the true argument brings it back.
    // GetComponents on leaf itself finds the Tag even while leaf is inactive.
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Tag>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Tag>(true), low);
    EXPECT_EQ(leaf->GetComponents<Tag>().size(), 1u);
}

TEST(Layers, NamesMasksAndTheDefaultLayer) {
    // The layer table is static and shared between tests, hence the reset before and after.
    engine::Layers::ResetToDefaults();
    EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(engine::Layers::LayerToName(0), "Default");
    const int cube = engine::Layers::NameToLayer("CubeCell");
    // cube is a shift count below, and a shift by -1 is undefined, so a missing layer has to stop
    // the test here.
    ASSERT_GT(cube, 0);
    EXPECT_TRUE(engine::Layers::Define(12, "Coins"));
    EXPECT_FALSE(engine::Layers::Define(13, "Coins")) << "one slot per name";
    // A mask has one bit per layer, bits 0 to 31, so slot 32 is refused.
    EXPECT_FALSE(engine::Layers::Define(32, "Out"));
    // The unknown name adds no bit to the mask.
    EXPECT_EQ(engine::Layers::Mask({"CubeCell", "Coins", "Nope"}), (1u << cube) | (1u << 12));
    EXPECT_EQ(engine::Layers::NameToLayer("Nope"), -1);
    engine::Layers::ResetToDefaults();
}

} // namespace

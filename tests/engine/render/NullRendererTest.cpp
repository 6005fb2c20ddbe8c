/*
 * Checks which meshes are drawn in a frame, and in what order, by counting draws rather than
 * looking at pixels. The fixture gives its engine a renderer and a main camera at the origin;
 * BoxAt then puts boxes on the camera's z axis, and DrawsNextFrame steps one frame and reads the
 * count. Nodes belong to the engine that is current when they are made, which the test with two
 * engines relies on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Quality.h"

namespace engine {
namespace {

class NullRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quality::Reset();
        engine_.SetRenderer(&renderer_);
        Node* cam = Node::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>(); // at the origin, looking along +z
    }
    void TearDown() override {
        // renderer_ is declared after engine_ and so destroyed first; detaching it here keeps the
        // engine from holding a pointer to a dead renderer.
        engine_.SetRenderer(nullptr);
        Quality::Reset();
    }
    static MeshRenderer* BoxAt(float z) {
        Node* n = Node::Create("Box");
        n->SetPosition({0.0f, 0.0f, z});
        return n->AddComponent<MeshRenderer>(Mesh::Box);
    }
    int DrawsNextFrame() {
        engine_.Step(1.0 / 60.0);
        return renderer_.lastDrawCount();
    }

    Engine engine_;
    NullRenderer renderer_;
};

TEST_F(NullRendererTest, DrawsOnlyEnabledVisibleRenderersOnActiveNodes) {
    BoxAt(5.0f);
    BoxAt(6.0f)->SetEnabled(false);
    BoxAt(7.0f)->visible = false;
    BoxAt(8.0f)->node().SetActive(false);
    MeshRenderer* destroyed = BoxAt(9.0f);
    // The boxes at 5 and 9 are left.
    EXPECT_EQ(DrawsNextFrame(), 2);

    DestroyImmediate(&destroyed->node());
    Node* parent = Node::Create("Parent");
    BoxAt(4.0f)->node().SetParent(parent);
    EXPECT_EQ(DrawsNextFrame(), 2);
    // The child's own state does not change; its parent alone takes it out, leaving the box at 5.
    parent->SetActive(false);
    EXPECT_EQ(DrawsNextFrame(), 1);
    EXPECT_EQ(renderer_.frameCount(), 3);
}

TEST_F(NullRendererTest, SkipsMeshesBehindTheCameraAndBeyondTheDrawDistance) {
    Quality::SetQualityLevel(1);
    const float limit = Quality::Current().drawDistance;
    // A box reaches 0.5 each way, so this one spans -0.9 to 0.1 and the one at limit + 0.3 starts
    // at limit - 0.2. A test of centres alone would drop both.
    BoxAt(-0.4f);        // straddles the camera: drawn
    BoxAt(-3.0f);        // wholly behind
    BoxAt(limit - 1.0f); // inside
    BoxAt(limit + 0.3f); // its near half is inside
    BoxAt(limit + 5.0f); // beyond
    EXPECT_EQ(DrawsNextFrame(), 3);

    Quality::SetQualityLevel(6);
    // The farther draw distance takes in the box at limit + 5; the one behind stays out.
    EXPECT_EQ(DrawsNextFrame(), 4);
}

TEST_F(NullRendererTest, DrawsNothingWithoutACameraAndHasNoScreenshot) {
    BoxAt(5.0f);
    Camera::main()->SetEnabled(false);
    EXPECT_EQ(DrawsNextFrame(), 0);
    // A step without a camera does not count as a frame.
    EXPECT_EQ(renderer_.frameCount(), 0);
    LogCapture log;
    EXPECT_FALSE(renderer_.Screenshot("shot.png"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(NullRendererTest, OnlyTheRenderedEnginesMeshesAreDrawn) {
    BoxAt(5.0f);
    {
        Engine other; // current while it lives
        Node::Create("Elsewhere")->AddComponent<MeshRenderer>();
        engine_.MakeCurrent();
        EXPECT_EQ(DrawsNextFrame(), 1);
        other.MakeCurrent();
    }
    engine_.MakeCurrent();
    EXPECT_EQ(DrawsNextFrame(), 1);
}

TEST_F(NullRendererTest, TransparentMeshesComeApartFarthestFirst) {
    BoxAt(12.0f);
    std::vector<const MeshRenderer*> made;
    for (float z : {5.0f, 20.0f, 10.0f, 10.0f}) {
        MeshRenderer* r = BoxAt(z);
        r->transparent = true;
        made.push_back(r);
    }
    // One opaque box and four blended ones: the count covers both lists.
    EXPECT_EQ(DrawsNextFrame(), 5);
    const DrawList& list = renderer_.lastDrawList();
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_FALSE(list.items()[0].renderer->transparent);
    std::vector<const MeshRenderer*> order;
    for (const DrawList::Item& item : list.blended()) {
        order.push_back(item.renderer);
    }
    // Farthest first; the two at 10 in the order they were enabled.
    EXPECT_EQ(order, (std::vector<const MeshRenderer*>{made[1], made[2], made[3], made[0]}));
}

} // namespace
} // namespace engine

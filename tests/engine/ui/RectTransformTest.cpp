// Rect layout inside parents and canvases, the canvas scaler's factor, and the mirror between a
// rect and its node's local position.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasScaler.h"

namespace {

using engine::Rect;
using uitest::ExpectRect;

// Adds nothing of its own to the shared fixture; the expected numbers below rest on its 400 x 800
// canvas, whose centre is at (200, 400) on the screen.
class RectTransformTest : public uitest::UiFixture {};

TEST_F(RectTransformTest, AnchorsPivotPositionAndSizeGiveTheScreenRect) {
    // The canvas is 400 x 800; a 200 x 100 parent in the middle holds the cases.
    auto* parent = Box("Parent", {0, 0}, {200, 100});
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expected;
    };
    // The parent covers (100, 350) to (300, 450). In "moved" the anchor is its centre (200, 400),
    // the position puts the pivot at (230, 380), and half the size back from there is (220, 375).
    // With anchors apart, the size is added to the span between them: the inset case is 200 - 20 =
    // 180 wide and 100 - 20 = 80 high.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 10}, {190, 395, 20, 10}},
        {"moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {20, 10}, {220, 375, 20, 10}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {20, 10}, {105, 435, 20, 10}},
        {"bottom-right, pivot there", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 10}, {280, 350, 20, 10}},
        {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 350, 200, 100}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 360, 180, 80}},
        {"stretched wide, top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 420, 200, 30}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {100, 350, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = Element(c.name, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size, &parent->node());
        ExpectRect(rt->ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(RectTransformTest, ScaleAndRotationApplyAboutThePivotToTheWholeSubtree) {
    auto* parent = Element("Parent", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50});
    // Stretched over the whole parent with no size of its own, so its rect shows whether the
    // parent's transform reaches the subtree.
    auto* child = Element("Child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &parent->node());
    parent->node().SetLocalScale({2.0f, 2.0f, 1.0f});
    // The pivot (lower-left corner at the screen centre) stays; the size doubles.
    ExpectRect(parent->ScreenRect(), 200, 400, 200, 100);
    ExpectRect(child->ScreenRect(), 200, 400, 200, 100);

    // Back to unit scale, so that the next expectations measure the rotation alone.
    parent->node().SetLocalScale({1.0f, 1.0f, 1.0f});
    parent->node().SetLocalEulerAngles({0, 0, 90});
    // A quarter turn about the lower-left corner: the box now lies to the left of it.
    ExpectRect(parent->ScreenRect(), 150, 400, 50, 100);
    // The hit test undoes the rotation: (190, 490) is (-10, 90) from the pivot, which turns back
    // to (90, 10), inside 100 x 50. The second point, (10, 10) away, turns back to (10, -10),
    // below the box, though the unrotated box would have held it.
    EXPECT_TRUE(child->ContainsScreenPoint({190, 490}));
    EXPECT_FALSE(child->ContainsScreenPoint({210, 410}));
}

TEST_F(RectTransformTest, PlainNodesBetweenRectsStillMoveAndScaleTheirChildren) {
    auto* parent = Box("Parent", {0, 0}, {200, 100});
    engine::Node* group = engine::Node::Create("Group", &parent->node());
    // The group has no rect, yet its origin lands at (210, 420). The child is centred there and
    // doubled to 20 x 20, hence its corner at (200, 410).
    group->SetLocalPosition({10, 20, 0});
    group->SetLocalScale({2, 2, 1});
    auto* child = Box("Child", {0, 0}, {10, 10}, group);
    ExpectRect(child->ScreenRect(), 200, 410, 20, 20);
}

TEST_F(RectTransformTest, ParentSizeChangesMoveAnchoredChildrenButKeepTheirAnchoredPosition) {
    auto* parent = Box("Parent", {0, 0}, {200, 100});
    auto* corner = Element("Corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {20, 20}, &parent->node());
    // Growing about its centre moves the parent's upper-right corner from (300, 450) to (350,
    // 500). The child's pivot stays 10 in from it on both axes, at (340, 490), so its 20 x 20 rect
    // starts at (320, 470).
    parent->SetSizeDelta({300, 200});
    ExpectRect(corner->ScreenRect(), 320, 470, 20, 20);
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(-10, -10));
}

TEST_F(RectTransformTest, MovingTheNodeDirectlyMovesTheRectByTheSameAmount) {
    auto* box = Element("Box", {0, 1}, {0, 1}, {0.5f, 0.5f}, {50, -50}, {20, 20});
    const glm::vec3 local = box->node().localPosition();
    // The canvas's pivot is its centre: the top-left anchor is (-200, 400) from it.
    EXPECT_EQ(local, glm::vec3(-150, 350, 0));
    box->node().SetLocalPosition(local + glm::vec3(5, 7, 0));
    EXPECT_EQ(box->anchoredPosition(), glm::vec2(55, -43));
    ExpectRect(box->ScreenRect(), 45, 747, 20, 20);

    // Setting the anchored position wins over a move not yet read.
    box->node().SetLocalPosition({0, 0, 0});
    // Nothing reads the rect between the two setters, so the node's move is still pending here.
    // The pivot must end at (10, 790), as if that move had never been made.
    box->SetAnchoredPosition({10, -10});
    ExpectRect(box->ScreenRect(), 0, 780, 20, 20);
}

TEST_F(RectTransformTest, ScalerMatchesWidthHeightOrABlendOnALogScale) {
    auto& scaler = *canvasNode->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.0f);
    struct Case {
        float width, height, match, expected;
    };
    // The blend averages logarithms: 2160 x 960 is twice the reference width and half its height,
    // and at 0.5 these cancel to 1, where a plain average would give 1.25. The last case shows the
    // match clamped to 1: the result is 2400 / 1920 = 1.25, not its square.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f},   {540, 960, 0, 0.5f},      {540, 1920, 0, 0.5f},  {540, 1920, 1, 1.0f},
        {2160, 960, 0.5f, 1.0f}, {1920, 1080, 1, 0.5625f}, {1080, 2400, 0, 1.0f}, {1080, 2400, 2, 1.25f},
    };
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.width, c.height), c.expected, 1e-5f)
            << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST_F(RectTransformTest, ScaledCanvasKeepsReferenceUnitsAcrossTheScreen) {
    engine::Screen::SetSize(540, 960);
    canvasNode->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.0f);
    // Read without a Step, so adding the scaler must already have set the factor, 540 / 1080.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->rectTransform().size(), glm::vec2(1080, 1920));
    auto* bar = Element("Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
    ExpectRect(bar->ScreenRect(), 0, 860, 540, 100);

    // A resize is picked up by the scaler's next update.
    engine::Screen::SetSize(1080, 1920);
    Step();
    ExpectRect(bar->ScreenRect(), 0, 1720, 1080, 200);
}

TEST_F(RectTransformTest, RootCanvasesSortByOrderThenByWhenEnabled) {
    engine::Node* b = engine::Node::Create("B");
    auto* cb = b->AddComponent<engine::Canvas>();
    engine::Node* c = engine::Node::Create("C");
    auto* cc = c->AddComponent<engine::Canvas>();
    cc->sortOrder = -1;
    // A canvas below another canvas is not a root, so neither list holds it.
    engine::Node* nested = engine::Node::Create("Nested", b);
    nested->AddComponent<engine::Canvas>();
    // The sort order outranks age: cc was made last but comes first with -1. The fixture's canvas
    // and cb tie, and the one enabled earlier goes ahead.
    EXPECT_EQ(engine::Canvas::RootCanvases(engine), (std::vector<engine::Canvas*>{cc, canvas, cb}));
    b->SetActive(false);
    EXPECT_EQ(engine::Canvas::RootCanvases(engine), (std::vector<engine::Canvas*>{cc, canvas}));
}

} // namespace

// A renderer that rests while nothing moves: on a manual clock, a still screen draws no new frame;
// a tween, a moved node, a rewritten colour, live particles or a redraw asked for draw again.

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class FrameRestTest : public ::testing::Test {
protected:
    void SetUp() override {
        Quality::Reset();
        Screen::SetSize(320, 240);
        renderer_.restWhenStill = true;
        engine_.SetRenderer(&renderer_);
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<Canvas>();
        Node* n = Node::Create("Panel", canvas);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({40, 30});
        rt->SetAnchoredPosition({10, 10});
        image_ = n->AddComponent<Image>();
    }
    void TearDown() override { engine_.SetRenderer(nullptr); }

    // Frames drawn over this many frames of 1/60 s.
    long DrawnOver(int frames) {
        const long before = renderer_.framesDrawn();
        for (int i = 0; i < frames; ++i) {
            engine_.Step(1.0 / 60.0);
        }
        return renderer_.framesDrawn() - before;
    }

    Engine engine_;
    NullRenderer renderer_;
    Image* image_ = nullptr;
};

TEST_F(FrameRestTest, AStillScreenDrawsOnceAndThenRests) {
    EXPECT_EQ(DrawnOver(1), 1);
    EXPECT_EQ(DrawnOver(120), 0);
    EXPECT_EQ(renderer_.framesRested(), 120);
    EXPECT_FALSE(renderer_.lastFrameDrawn());

    // Game code that rewrites a colour in place tells nobody; the frame still shows it.
    image_->color = Color{1, 0, 0, 1};
    EXPECT_EQ(DrawnOver(1), 1);
    EXPECT_EQ(DrawnOver(30), 0);

    // Something outside the lists (a picture loaded, the window uncovered) asks for a frame; the
    // one after it is drawn too (while something moves nothing is compared), then none.
    engine_.RequestRedraw();
    EXPECT_EQ(DrawnOver(1), 1);
    EXPECT_EQ(DrawnOver(30), 1);
    EXPECT_EQ(DrawnOver(30), 0);

    // A renderer that does not rest (tests, headless runs) draws every frame.
    renderer_.restWhenStill = false;
    EXPECT_EQ(DrawnOver(10), 10);
}

TEST_F(FrameRestTest, ATweenDrawsEveryFrameWhileItRuns) {
    DrawnOver(2);
    // Half a second: every frame of it drawn (a tween is activity, even one that holds a value),
    // then the screen rests again.
    DOMoveX(image_->node(), 5.0f, 0.5f);
    EXPECT_EQ(DrawnOver(30), 30);
    EXPECT_LE(DrawnOver(60), 2);
}

TEST_F(FrameRestTest, TheSceneThroughACameraWakesItWhenAMeshOrTheCameraMoves) {
    Node* cam = Node::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    Node* box = Node::Create("Box");
    box->SetPosition({0.0f, 0.0f, 5.0f});
    box->AddComponent<MeshRenderer>(Mesh::Box);
    DrawnOver(1);
    EXPECT_EQ(DrawnOver(10), 0);

    box->SetPosition({0.0f, 1.0f, 5.0f});
    EXPECT_EQ(DrawnOver(10), 1);
    cam->SetPosition({0.0f, 0.0f, -1.0f});
    EXPECT_EQ(DrawnOver(10), 1);
    // A mesh beyond the draw distance is not drawn: moving it changes nothing on screen.
    box->SetPosition({0.0f, 0.0f, 5000.0f});
    EXPECT_EQ(DrawnOver(1), 1);
    box->SetPosition({0.0f, 1.0f, 5000.0f});
    EXPECT_EQ(DrawnOver(10), 0);
}

TEST_F(FrameRestTest, LiveParticlesKeepDrawingUntilTheLastHasDied) {
    DrawnOver(1);
    ParticleSettings s;
    s.burst = 4;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    Node* fx = Node::Create("Fx");
    fx->AddComponent<ParticleSystem>(s);
    EXPECT_EQ(DrawnOver(20), 20);
    DrawnOver(20);
    EXPECT_EQ(DrawnOver(20), 0);
}

} // namespace
} // namespace engine

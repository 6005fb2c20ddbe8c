// The UI pass of the GL renderer in a real window (a private Xvfb when there is no display):
// a coloured image, a Chinese and Japanese text line, a button, and a masked image, checked by
// the pixels of the picture. Skipped where no display can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "backends/gl/GlRenderer.h"
#include "backends/sdl/TtfFontSource.h"
#include "backends/sdl/Window.h"
#include "engine/LaterAssets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Core.h"
#include "engine/render/HeadlessDisplay.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

class UiRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = std::make_unique<test::HeadlessDisplay>(); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        ignoreLeaks_ = std::make_unique<testsupport::IgnoreSystemLeaks>();
        if (!display_->available()) {
            GTEST_SKIP() << display_->reason();
        }
        RenderSettings::Reset();
        Quality::Reset();
        WindowOptions options;
        options.width = 160;
        options.height = 120;
        options.hidden = true;
        options.vsync = false;
        window_ = std::make_unique<Window>(engine_, options);
        if (!window_->IsOpen()) {
            GTEST_SKIP() << "no OpenGL 3.3 window on this display";
        }
        renderer_ = std::make_unique<GlRenderer>(*window_);
        ASSERT_TRUE(renderer_->IsReady());
        renderer_->present = false;
        engine_.SetRenderer(renderer_.get());
        RenderSettings::Global().skybox.SetColor("_Tint", Color{0.2f, 0.4f, 0.9f, 1.0f});
        // Looking well up: the whole backdrop is the sky's tint, above the haze of the horizon.
        Node* camera = Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->SetEulerAngles({-60.0f, 0.0f, 0.0f});
        camera->AddComponent<Camera>();
        FontSource::SetGlobal(TtfFontSource::CreateDefault(Resources::Global()));
    }

    void TearDown() override {
        if (renderer_) {
            engine_.SetRenderer(nullptr);
        }
        FontSource::SetGlobal(nullptr);
        RenderSettings::Reset();
        renderer_.reset();
        window_.reset();
        ignoreLeaks_.reset();
    }

    // An element under parent with its lower-left corner at (x, y) from the parent's, in pixels.
    static RectTransform* Place(const char* name, Node* parent, float x, float y, float w, float h) {
        Node* n = Node::Create(name, parent);
        auto* rt = n->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        rt->SetAnchoredPosition({x, y});
        return rt;
    }

    // x, y in pixels from the bottom-left, as the UI counts them.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool IsSky(Rgb c) {
        return std::abs(c.r - 51) < 8 && std::abs(c.g - 102) < 8 && std::abs(c.b - 230) < 8;
    }

    void Frame() {
        engine_.Step(1.0 / 60.0);
        ASSERT_TRUE(renderer_->ReadPixels(rgba_, width_, height_));
        ASSERT_EQ(width_, 160);
        ASSERT_EQ(height_, 120);
    }

    static inline std::unique_ptr<test::HeadlessDisplay> display_;
    Engine engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<testsupport::IgnoreSystemLeaks> ignoreLeaks_;
    std::vector<std::uint8_t> rgba_;
    int width_ = 0;
    int height_ = 0;
};

// A UI picture still on its way (the page's later packages) leaves its place clear, without an
// error, and shows once a package has brought it.
TEST_F(UiRenderTest, APictureStillOnItsWayLeavesItsPlaceClearAndShowsWhenItArrives) {
    static bool coming = true;
    static unsigned arrivals = 0;
    later::Install([] { return coming; }, [] { return arrivals; });
    testsupport::TempDir later;
    Resources::Global().AddSearchRoot(later.Path());
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Place("Later", canvas, 20, 20, 60, 60)->node().AddComponent<Image>("UI/LaterPicture");
    LogCapture log;
    Frame();
    EXPECT_TRUE(IsSky(At(50, 50)));

    // The loading screen's sky (opaque) arrives in its place.
    const auto sky = Resources::Global().ResolveFile("UI/Common/bg_sky", {".png"});
    ASSERT_TRUE(sky);
    std::filesystem::create_directories(later.Path() / "UI");
    std::filesystem::copy_file(*sky, later.Path() / "UI/LaterPicture.png");
    ++arrivals;
    coming = false;
    Frame();
    EXPECT_FALSE(IsSky(At(50, 50)));
    for (const LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    later::Install(nullptr, nullptr);
}

TEST_F(UiRenderTest, CanvasDrawsImagesTextAndAButtonOverTheScene) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Place("Red", canvas, 10, 10, 40, 30)->node().AddComponent<Image>()->color = Color{1, 0, 0, 1};
    // A half-transparent white square over the red one blends with it.
    Place("Veil", canvas, 40, 10, 20, 30)->node().AddComponent<Image>()->color = Color{1, 1, 1, 0.5f};

    Text* line = Place("Line", canvas, 5, 80, 150, 36)->node().AddComponent<Text>("开始 スタート");
    line->fontSize = 24;
    line->color = Color::White();

    RectTransform* buttonRt = Place("Button", canvas, 100, 10, 50, 30);
    buttonRt->node().AddComponent<Image>()->color = Color{0, 0.8f, 0, 1};
    buttonRt->node().AddComponent<Button>();
    Text* label = Place("Label", &buttonRt->node(), 0, 0, 50, 30)->node().AddComponent<Text>("OK");
    label->fontSize = 16;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = Color::Black();

    // A 20 x 20 mask holds a 60 x 60 yellow square: only the mask's box shows.
    RectTransform* mask = Place("Mask", canvas, 70, 50, 20, 20);
    mask->node().AddComponent<RectMask>();
    Place("Yellow", &mask->node(), -20, -20, 60, 60)->node().AddComponent<Image>()->color = Color{1, 1, 0, 1};

    Frame();
    // Batched: red and veil (both plain colours), the line's glyphs, the button, its label's
    // glyphs, and the masked square (its own clip).
    EXPECT_EQ(renderer_->lastUiDrawCount(), 5);

    const Rgb red = At(20, 20);
    EXPECT_GT(red.r, 240);
    EXPECT_LT(red.g, 15);
    const Rgb veiled = At(45, 20);
    EXPECT_GT(veiled.r, 240);
    EXPECT_NEAR(veiled.g, 128, 6);
    EXPECT_TRUE(IsSky(At(5, 5)));

    const Rgb green = At(102, 12);
    EXPECT_LT(green.r, 15);
    EXPECT_NEAR(green.g, 204, 4);
    // The label's glyphs are dark on the button somewhere in its middle.
    int dark = 0;
    for (int y = 15; y < 35; ++y) {
        for (int x = 110; x < 140; ++x) {
            dark += At(x, y).g < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 10);

    // The CJK line leaves light pixels over the sky across its width.
    int lit = 0;
    int leftmost = 160;
    int rightmost = -1;
    for (int y = 80; y < 116; ++y) {
        for (int x = 0; x < 160; ++x) {
            const Rgb c = At(x, y);
            if (c.r > 150 && c.g > 150) {
                ++lit;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(lit, 40);
    EXPECT_GT(rightmost - leftmost, 60);

    const Rgb yellow = At(80, 60);
    EXPECT_GT(yellow.r, 240);
    EXPECT_GT(yellow.g, 240);
    EXPECT_LT(yellow.b, 15);
    EXPECT_TRUE(IsSky(At(80, 45)));
    EXPECT_TRUE(IsSky(At(95, 60)));
}

TEST_F(UiRenderTest, TextAtALowQualityLevelIsDrawnAtTheWindowsResolution) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* panel = Place("Panel", canvas, 10, 20, 140, 80);
    panel->node().AddComponent<Image>()->color = Color::White();
    Text* line = Place("Line", &panel->node(), 4, 4, 132, 72)->node().AddComponent<Text>("骨角 Abc 12");
    line->fontSize = 18;
    line->color = Color::Black();
    auto panelPixels = [&] {
        std::vector<int> out;
        for (int y = 20; y < 100; ++y) {
            for (int x = 10; x < 150; ++x) {
                out.push_back(At(x, y).r);
            }
        }
        return out;
    };
    Frame();
    const std::vector<int> full = panelPixels();
    Quality::SetQualityLevel(1); // the scene at 0.6 of the window
    Frame();
    EXPECT_EQ(renderer_->sceneWidth(), 96);
    EXPECT_EQ(renderer_->sceneHeight(), 72);
    const std::vector<int> low = panelPixels();
    // The same glyphs, pixel for pixel, with crisp edges; only the scene under the UI is coarser.
    int dark = 0;
    int differing = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        dark += full[i] < 60 ? 1 : 0;
        differing += std::abs(full[i] - low[i]) > 2 ? 1 : 0;
    }
    EXPECT_GT(dark, 80);
    EXPECT_EQ(differing, 0);
}

TEST_F(UiRenderTest, JapaneseAndChineseDrawTheSameCharacterInTheirOwnForms) {
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Text* glyph = Place("Glyph", canvas, 40, 20, 80, 80)->node().AddComponent<Text>("骨");
    glyph->fontSize = 64;
    glyph->color = Color::White();
    auto lit = [&] {
        std::vector<bool> out;
        for (int y = 20; y < 100; ++y) {
            for (int x = 40; x < 120; ++x) {
                const Rgb c = At(x, y);
                out.push_back(c.r > 160 && c.g > 160);
            }
        }
        return out;
    };
    SetTextLanguage(TextLanguage::Chinese);
    Frame();
    const std::vector<bool> chinese = lit();
    SetTextLanguage(TextLanguage::Japanese);
    Frame();
    const std::vector<bool> japanese = lit();
    SetTextLanguage(TextLanguage::English);
    int differing = 0;
    int inked = 0;
    for (size_t i = 0; i < chinese.size(); ++i) {
        differing += chinese[i] != japanese[i] ? 1 : 0;
        inked += chinese[i] ? 1 : 0;
    }
    EXPECT_GT(inked, 300);
    EXPECT_GT(differing, 40); // the inner strokes of 骨 turn the other way
}

TEST_F(UiRenderTest, ScreenWithoutACameraStillDrawsItsCanvasOnBlack) {
    Camera::main()->SetEnabled(false);
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Place("Logo", canvas, 60, 40, 40, 40)->node().AddComponent<Image>()->color = Color{1, 0, 0, 1};
    Frame();
    EXPECT_EQ(renderer_->lastDrawCount(), 0);
    EXPECT_EQ(renderer_->lastUiDrawCount(), 1);
    EXPECT_GT(At(80, 60).r, 240);
    const Rgb outside = At(10, 10);
    EXPECT_EQ(outside.r + outside.g + outside.b, 0);
}

// A picture whose opaque pixels stand next to fully transparent ones of another colour, stretched
// so the filter mixes them. With premultiplied alpha the soft edge fades to the background: over
// white it is never darker than the picture or the white, and the hidden colour never shows.
TEST_F(UiRenderTest, SoftEdgesOverWhiteHaveNoDarkFringe) {
    testsupport::TempDir dir;
    const Resources saved = Resources::Global();
    Resources::Global().AddSearchRoot(dir.Path());
    SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(px, nullptr);
    // Opaque red, clear blue, opaque white, clear black.
    const std::uint8_t row[16] = {255, 0, 0, 255, 0, 0, 255, 0, 255, 255, 255, 255, 0, 0, 0, 0};
    SDL_memcpy(px->pixels, row, sizeof row);
    ASSERT_EQ(IMG_SavePNG(px, dir.File("edge.png").c_str()), 0);
    SDL_FreeSurface(px);

    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    Place("White", canvas, 0, 0, 160, 120)->node().AddComponent<Image>()->color = Color::White();
    Place("Edge", canvas, 0, 20, 160, 80)->node().AddComponent<Image>("edge");
    Frame();
    Resources::Global() = saved;

    for (int x = 0; x < 160; ++x) {
        const Rgb c = At(x, 60);
        EXPECT_GT(c.r, 245) << "column " << x;
        EXPECT_NEAR(c.g, c.b, 8) << "column " << x;
    }
    EXPECT_LT(At(20, 60).g, 20); // the red is there
    EXPECT_GT(At(100, 60).g, 245);
}

// Three pictures side by side come from one atlas page, in one draw, each showing its own pixels
// (a 2 x 2 picture whose corners differ, so a wrong place or flip shows).
TEST_F(UiRenderTest, PicturesShareAnAtlasPageAndDrawTogether) {
    testsupport::TempDir dir;
    const Resources saved = Resources::Global();
    Resources::Global().AddSearchRoot(dir.Path());
    const std::uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (int k = 0; k < 3; ++k) {
        SDL_Surface* px = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(px, nullptr);
        auto* p = static_cast<std::uint8_t*>(px->pixels);
        for (int i = 0; i < 4; ++i) {
            // The top-left pixel white, the rest the picture's colour.
            const bool white = i == 0;
            p[i * 4 + 0] = white ? 255 : colours[k][0];
            p[i * 4 + 1] = white ? 255 : colours[k][1];
            p[i * 4 + 2] = white ? 255 : colours[k][2];
            p[i * 4 + 3] = 255;
        }
        ASSERT_EQ(IMG_SavePNG(px, dir.File("tile" + std::to_string(k) + ".png").c_str()), 0);
        SDL_FreeSurface(px);
    }
    Camera::main()->SetEnabled(false);
    Node* canvas = Node::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int k = 0; k < 3; ++k) {
        Place("Tile", canvas, 10.0f + 50.0f * k, 20, 40, 40)
            ->node()
            .AddComponent<Image>("tile" + std::to_string(k));
    }
    Frame();
    Resources::Global() = saved;
    EXPECT_EQ(renderer_->lastUiDrawCount(), 1);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const Rgb lower = At(10 + 50 * k + 30, 25); // lower right: the colour
        EXPECT_NEAR(lower.r, colours[k][0], 10);
        EXPECT_NEAR(lower.g, colours[k][1], 10);
        EXPECT_NEAR(lower.b, colours[k][2], 10);
        const Rgb upper = At(10 + 50 * k + 3, 56); // upper left: white
        EXPECT_GT(std::min({upper.r, upper.g, upper.b}), 230);
    }
    EXPECT_EQ(At(5, 40).r + At(5, 40).g + At(5, 40).b, 0);
}

} // namespace
} // namespace engine

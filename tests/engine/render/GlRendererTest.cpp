// Draws small scenes in a real window (a private Xvfb when there is no display) and checks the
// pixels of the picture. Skipped where no display can be made.

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <glm/gtc/constants.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "backends/gl/GlRenderer.h"
#include "backends/sdl/Window.h"
#include "engine/LaterAssets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Core.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "support/HeadlessDisplay.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;

    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Mean position (x, y from the top) of the pixels that pass; {-1, -1} for none.
    template <class F> glm::vec2 Centroid(F&& pass) const {
        glm::vec2 sum(0.0f);
        int n = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (pass(At(x, y))) {
                    sum += glm::vec2(x, y);
                    ++n;
                }
            }
        }
        return n == 0 ? glm::vec2(-1.0f) : sum / static_cast<float>(n);
    }
};

int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

bool IsGreen(Rgb c) {
    return c.g > 100 && c.r < 80 && c.b < 80;
}

class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = std::make_unique<test::HeadlessDisplay>(); }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        // The GL and X libraries keep memory to the end of the process: not ours to report.
        ignoreLeaks_ = std::make_unique<testsupport::IgnoreSystemLeaks>();
        if (!display_->available()) {
            GTEST_SKIP() << display_->reason();
        }
        RenderSettings::Reset();
        Quality::Reset();
        WorldBend::Instance().SetBend(0.0f, 0.0f);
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
        Node* sun = Node::Create("Sun");
        sun->SetEulerAngles({50.0f, 30.0f, 0.0f});
        sun->AddComponent<Light>();
    }

    void TearDown() override {
        if (renderer_) {
            engine_.SetRenderer(nullptr);
        }
        WorldBend::Instance().SetBend(0.0f, 0.0f);
        RenderSettings::Reset();
        renderer_.reset();
        window_.reset();
        ignoreLeaks_.reset();
    }

    Camera* AddCamera(const glm::vec3& position, const glm::vec3& lookAt) {
        Node* n = Node::Create("Main Camera");
        n->SetTag("MainCamera");
        n->SetPosition(position);
        n->LookAt(lookAt);
        return n->AddComponent<Camera>();
    }

    static MeshRenderer* AddMesh(Mesh kind, Color color, const glm::vec3& position, const glm::vec3& scale) {
        Node* n = Node::Create("Mesh");
        n->SetPosition(position);
        n->SetLocalScale(scale);
        return n->AddComponent<MeshRenderer>(kind, color);
    }

    Picture Frame() {
        engine_.Step(1.0 / 60.0);
        Picture p;
        EXPECT_TRUE(renderer_->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

    // The test's scene: a red box on a grey ground.
    void BuildBoxOnGround() {
        AddCamera({0.0f, 2.0f, -6.0f}, {0.0f, 0.5f, 0.0f});
        MeshRenderer* ground = AddMesh(Mesh::Quad, Color{0.5f, 0.5f, 0.5f, 1.0f}, {0, 0, 0}, {20, 20, 1});
        ground->node().SetEulerAngles({90.0f, 0.0f, 0.0f});
        AddMesh(Mesh::Box, Color{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.5f, 0.0f}, {1, 1, 1});
    }

    static inline std::unique_ptr<test::HeadlessDisplay> display_;
    Engine engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<testsupport::IgnoreSystemLeaks> ignoreLeaks_;
};

TEST_F(GlRendererTest, ScreenshotShowsTheSkyAboveAndTheRedBoxInTheMiddle) {
    BuildBoxOnGround();
    // Kept back (as the gallery and the tests draw) and swapped to the window (as a game run with
    // --screenshot draws): the back buffer of a swapped frame is gone, so the shot draws it again.
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "presented" : "kept back");
        renderer_->present = present;
        engine_.Step(1.0 / 60.0);
        EXPECT_EQ(renderer_->lastDrawCount(), 2);

        testsupport::TempDir dir;
        const std::string path = dir.File("shot.png");
        ASSERT_TRUE(renderer_->Screenshot(path));
        if (present) {
            // A frame swapped to the window leaves nothing to read back straight away.
            std::vector<std::uint8_t> rgba;
            int w = 0;
            int h = 0;
            renderer_->present = true;
            engine_.Step(1.0 / 60.0);
            EXPECT_FALSE(renderer_->ReadPixels(rgba, w, h));
        }
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        Picture shot;
        shot.width = rgba->w;
        shot.height = rgba->h;
        shot.rgba.resize(static_cast<size_t>(shot.width) * shot.height * 4);
        for (int y = 0; y < shot.height; ++y) {
            SDL_memcpy(&shot.rgba[static_cast<size_t>(y) * shot.width * 4],
                       static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                       static_cast<size_t>(shot.width) * 4);
        }
        SDL_FreeSurface(rgba);

        ASSERT_EQ(shot.width, 160);
        ASSERT_EQ(shot.height, 120);
        const Rgb sky = shot.At(80, 2);
        EXPECT_NEAR(sky.r, 51, 2);
        EXPECT_NEAR(sky.g, 102, 2);
        EXPECT_NEAR(sky.b, 230, 2);
        const Rgb box = shot.At(80, 60);
        EXPECT_GT(box.r, 120);
        EXPECT_LT(box.g, 30);
        EXPECT_LT(box.b, 30);
        // The ground below the box is grey, not sky and not red.
        const Rgb ground = shot.At(80, 115);
        EXPECT_NEAR(ground.r, ground.g, 3);
        EXPECT_NEAR(ground.g, ground.b, 3);
        EXPECT_GT(ground.r, 40);
    }
}

TEST_F(GlRendererTest, FogTurnsTheFarBoxIntoTheFogColourOnlyWhenTheQualityAllowsIt) {
    BuildBoxOnGround();
    RenderSettings& s = RenderSettings::Global();
    s.fog = true;
    s.fogColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
    s.fogStartDistance = 0.5f;
    s.fogEndDistance = 1.0f; // everything is farther: full fog
    EXPECT_TRUE(IsGreen(Frame().At(80, 60)));

    Quality::SetQualityLevel(1); // a level without fog
    ASSERT_FALSE(Quality::Current().fog);
    EXPECT_GT(Frame().At(80, 60).r, 120);
}

TEST_F(GlRendererTest, MissingTextureLogsOnceAndDrawsTheMagentaChecker) {
    AddCamera({0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 0.0f});
    MeshRenderer* quad = AddMesh(Mesh::Quad, Color::White(), {0, 0, 0}, {3, 3, 1});
    quad->material.SetTexture("_MainTex", "Game/NoSuchTexture");
    RenderSettings::Global().ambientLight = Color::White();
    LogCapture log;
    Frame();
    const Picture p = Frame();
    int magenta = 0;
    int black = 0;
    for (int x = 40; x < 120; ++x) {
        const Rgb c = p.At(x, 60);
        magenta += (c.r > 200 && c.g < 40 && c.b > 200) ? 1 : 0;
        black += (c.r < 40 && c.g < 40 && c.b < 40) ? 1 : 0;
    }
    EXPECT_GT(magenta, 10);
    EXPECT_GT(black, 10);
    int errors = 0;
    for (const LogLine& line : log.Lines()) {
        errors += line.text == "Texture not found: Game/NoSuchTexture" ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
}

// While the page's later packages are coming, a texture that is not there yet is left out without an
// error (what is behind shows), and drawn once a package arrives with it.
TEST_F(GlRendererTest, ATextureStillOnItsWayIsLeftOutQuietlyAndAppearsWhenItArrives) {
    static bool coming = true;
    static unsigned arrivals = 0;
    later::Install([] { return coming; }, [] { return arrivals; });
    testsupport::TempDir later;
    Resources::Global().AddSearchRoot(later.Path());
    AddCamera({0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 0.0f});
    MeshRenderer* quad = AddMesh(Mesh::Quad, Color::White(), {0, 0, 0}, {3, 3, 1});
    quad->material.SetTexture("_MainTex", "Game/LaterTexture");
    RenderSettings::Global().ambientLight = Color::White();
    quad->visible = false;
    const Picture behind = Frame();
    quad->visible = true;
    LogCapture log;
    auto same = [&](const Picture& p) {
        int n = 0;
        for (int x = 40; x < 120; ++x) {
            n += Distance(p.At(x, 60), behind.At(x, 60)) < 12 ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(same(Frame()), 80);

    // The package comes with the picture (the first theme's road, grey and opaque).
    const auto road = Resources::Global().ResolveFile("Game/RoadSkin/1/road", {".png"});
    ASSERT_TRUE(road);
    std::filesystem::create_directories(later.Path() / "Game");
    std::filesystem::copy_file(*road, later.Path() / "Game/LaterTexture.png");
    EXPECT_EQ(same(Frame()), 80); // looked for again only after an arrival
    ++arrivals;
    coming = false;
    EXPECT_LT(same(Frame()), 10);
    for (const LogLine& line : log.Lines()) {
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
    later::Install(nullptr, nullptr);
}

// A picture's clear parts are cut out of the opaque pass: a rank digit (white with a dark outline
// on clear) over the sky shows the sky round it, never a black box.
TEST_F(GlRendererTest, ClearPartsOfATextureShowWhatIsBehind) {
    AddCamera({0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, 0.0f});
    MeshRenderer* quad = AddMesh(Mesh::Quad, Color::White(), {0, 0, 0}, {1.5f, 2.0f, 1});
    quad->material.SetTexture("_MainTex", "UI/SortNum/7");
    RenderSettings::Global().ambientLight = Color::White();
    quad->visible = false;
    const Picture behind = Frame();
    quad->visible = true;
    const Picture p = Frame();
    int sky = 0;
    int light = 0;
    int black = 0;
    for (int y = 20; y < 100; ++y) {
        for (int x = 40; x < 120; ++x) {
            const Rgb c = p.At(x, y);
            const Rgb s = behind.At(x, y);
            sky += (std::abs(c.r - s.r) < 10 && std::abs(c.g - s.g) < 10 && std::abs(c.b - s.b) < 10) ? 1 : 0;
            light += (c.r > 200 && c.g > 200 && c.b > 200) ? 1 : 0;
            black += (c.r < 12 && c.g < 12 && c.b < 12) ? 1 : 0;
        }
    }
    EXPECT_GT(sky, 3000);
    EXPECT_GT(light, 100);
    EXPECT_LT(black, 40);
}

// The sky fades from the haze at the horizon to its tint overhead, and a vertical bend lifts the
// horizon with the far end of the road.
TEST_F(GlRendererTest, SkyFadesFromTheHorizonHazeToItsTintAndTheBendLiftsTheHorizon) {
    AddCamera({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 10.0f});
    const Color haze = RenderSettings::Global().skyHorizonColor();
    auto hazeDistance = [&](const Rgb& c) {
        return std::abs(c.r - haze.r * 255.0f) + std::abs(c.g - haze.g * 255.0f) +
               std::abs(c.b - haze.b * 255.0f);
    };
    const Picture flat = Frame();
    EXPECT_LT(hazeDistance(flat.At(80, 61)), 12.0f); // the horizon is in the middle of a level view
    const Rgb top = flat.At(80, 1);
    EXPECT_GT(hazeDistance(top), 60.0f);
    EXPECT_GT(top.b - top.r, flat.At(80, 61).b - flat.At(80, 61).r); // deeper blue overhead

    WorldBend::Instance().SetBend(0.0f, 4.0f);
    const Picture lifted = Frame();
    // A row above the flat horizon is now nearer the haze: the horizon went up.
    EXPECT_LT(hazeDistance(lifted.At(80, 35)), hazeDistance(flat.At(80, 35)) - 10.0f);
}

// A row of red boxes along +z ends in a tall green one; the bend moves the far end of the row.
TEST_F(GlRendererTest, BendMovesTheFarEndOfARowToTheSideItsSignSays) {
    AddCamera({0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 10.0f});
    for (int z = 10; z < 80; z += 10) {
        AddMesh(Mesh::Box, Color{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, static_cast<float>(z)}, {1, 1, 1});
    }
    AddMesh(Mesh::Box, Color{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 80.0f}, {2, 6, 2});

    const Picture row = Frame();
    // Eight boxes are one instanced draw, each with its own place, size and colour.
    EXPECT_EQ(renderer_->lastDrawCount(), 1);
    EXPECT_GT(row.At(80, 75).r, 120); // the nearest red box, below the middle
    const glm::vec2 straight = row.Centroid(IsGreen);
    ASSERT_GE(straight.x, 0.0f) << "the far box is not in the picture";
    EXPECT_NEAR(straight.x, 80.0f, 2.0f);

    struct Case {
        float sideways, vertical;
        glm::vec2 direction; // on the picture, y down
    };
    const Case cases[] = {{3.0f, 0.0f, {1, 0}}, {-3.0f, 0.0f, {-1, 0}}, {0.0f, 2.0f, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bend " << c.sideways << ", " << c.vertical);
        WorldBend::Instance().SetBend(c.sideways, c.vertical);
        const glm::vec2 bent = Frame().Centroid(IsGreen);
        ASSERT_GE(bent.x, 0.0f) << "the far box left the picture";
        const glm::vec2 moved = bent - straight;
        EXPECT_GT(glm::dot(moved, c.direction), 6.0f);
        EXPECT_LT(std::abs(glm::dot(moved, glm::vec2(c.direction.y, c.direction.x))), 2.0f);
    }
}

// A ball far down a bent road keeps its blob shadow: a soft dark patch on the grey ground right
// under the bent ball, not where the ball would be on a straight road.
TEST_F(GlRendererTest, BlobShadowLiesUnderTheBallOnABentRoad) {
    AddCamera({0.0f, 8.0f, 0.0f}, {0.0f, 0.0f, 20.0f});
    MeshRenderer* ground = AddMesh(Mesh::Quad, Color{0.6f, 0.6f, 0.6f, 1.0f}, {0, 0, 30}, {40, 60, 1});
    ground->node().SetEulerAngles({90.0f, 0.0f, 0.0f});
    AddMesh(Mesh::Sphere, Color{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.5f, 20.0f}, glm::vec3(1.5f));
    MeshRenderer* shadow = AddMesh(Mesh::Quad, Color{0, 0, 0, 0.6f}, {0.0f, 0.02f, 20.0f}, glm::vec3(3.0f));
    shadow->node().SetEulerAngles({90.0f, 0.0f, 0.0f});
    shadow->blobShadow = true;
    WorldBend::Instance().SetBend(6.0f, 0.0f);

    const Picture lit = Frame();
    EXPECT_EQ(renderer_->lastDrawCount(), 3);
    shadow->visible = false;
    const Picture bare = Frame();
    // The shadow darkens the ground it covers, and only darkens it.
    int darker = 0;
    glm::vec2 sum(0.0f);
    for (int y = 0; y < lit.height; ++y) {
        for (int x = 0; x < lit.width; ++x) {
            const int drop = bare.At(x, y).g - lit.At(x, y).g;
            EXPECT_GE(drop, -1) << x << ", " << y;
            if (drop > 20) {
                ++darker;
                sum += glm::vec2(x, y);
            }
        }
    }
    ASSERT_GT(darker, 20) << "no shadow drawn";
    const glm::vec2 patch = sum / static_cast<float>(darker);
    const glm::vec2 ball = bare.Centroid([](Rgb c) { return c.r > 100 && c.g < 60; });
    EXPECT_GT(patch.x, 84.0f); // the bend moved it right of the straight road's middle (x 80)
    EXPECT_NEAR(patch.x, ball.x, 3.0f);
    EXPECT_GT(patch.y, ball.y); // on the ground below the ball
}

// A ball going away is drawn with fewer triangles once it is small; its outline stays the disc
// it covers at every distance (no jump where the detail changes).
TEST_F(GlRendererTest, BallKeepsItsOutlineAsItsDetailDropsWithDistance) {
    Camera* camera = AddCamera({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    RenderSettings::Global().ambientLight = Color::White();
    MeshRenderer* ball = AddMesh(Mesh::Sphere, Color{1.0f, 0.0f, 0.0f, 1.0f}, {0, 0, 5}, glm::vec3(2.0f));
    ball->visible = false;
    const Picture behind = Frame();
    ball->visible = true;
    auto Covered = [&](const Picture& p, int x, int y) {
        return Distance(p.At(x, y), behind.At(x, y)) > 120;
    };
    const float pixelsPerUnit = camera->ProjectionMatrix()[1][1] * 0.5f * 120.0f;
    // Outline radii of about 21, 13, 10, 8, 6, 5 and 3.5 pixels: across both lighter levels (the
    // last one so small that the pixel grid alone moves its area by a fifth).
    for (const float depth : {5.0f, 8.0f, 10.0f, 13.0f, 17.0f, 21.0f, 30.0f}) {
        SCOPED_TRACE(testing::Message() << "ball " << depth << " ahead");
        ball->node().SetPosition({0.0f, 0.0f, depth});
        const Picture p = Frame();
        int covered = 0;
        glm::vec2 sum(0.0f);
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                if (Covered(p, x, y)) {
                    ++covered;
                    sum += glm::vec2(x, y);
                }
            }
        }
        // The outline of a unit-radius ball `depth` ahead.
        const float radius = pixelsPerUnit / std::sqrt(depth * depth - 1.0f);
        const float disc = glm::pi<float>() * radius * radius;
        EXPECT_NEAR(static_cast<float>(covered), disc,
                    (radius > 4.0f ? 0.04f : 0.25f) * disc + 1.5f * radius);
        const glm::vec2 centre = sum / static_cast<float>(std::max(1, covered));
        EXPECT_NEAR(centre.x, 79.5f, 0.5f);
        EXPECT_NEAR(centre.y, 59.5f, 0.5f);
    }
}

// At the default level a slanted edge is blended into what is behind it, not left as stairs of
// the two colours.
TEST_F(GlRendererTest, DefaultLevelSmoothsEdges) {
    ASSERT_TRUE(Quality::Current().smoothEdges);
    AddCamera({0.0f, 0.0f, -4.0f}, {0.0f, 0.0f, 0.0f});
    RenderSettings::Global().ambientLight = Color::White();
    MeshRenderer* quad = AddMesh(Mesh::Quad, Color{1.0f, 0.0f, 0.0f, 1.0f}, {0, 0, 0}, {2, 2, 1});
    quad->node().SetEulerAngles({0.0f, 0.0f, 20.0f});
    quad->visible = false;
    const Picture behind = Frame();
    quad->visible = true;
    const Picture p = Frame();
    const Rgb inside = p.At(80, 60);
    ASSERT_GT(inside.r, 200);
    int between = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Neither the quad nor what is behind it: a mix of both.
            between +=
                Distance(p.At(x, y), inside) > 40 && Distance(p.At(x, y), behind.At(x, y)) > 40 ? 1 : 0;
        }
    }
    EXPECT_GT(between, 60);
}

TEST_F(GlRendererTest, RenderScaleDrawsASmallerSceneThatStillFillsTheWindow) {
    BuildBoxOnGround();
    Quality::SetQualityLevel(0);
    const Picture p = Frame();
    EXPECT_EQ(renderer_->sceneWidth(), 80);
    EXPECT_EQ(renderer_->sceneHeight(), 60);
    EXPECT_EQ(p.width, 160);
    EXPECT_EQ(p.height, 120);
    EXPECT_GT(p.At(80, 60).r, 120);
}

TEST_F(GlRendererTest, TransparentPicturesBlendOverWhatIsBehindThemFarthestFirst) {
    AddCamera({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 0.0f});
    AddMesh(Mesh::Box, Color{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, {6, 6, 1})->unlit = true;
    // Enabled nearest first: the pass must still draw the red one (farther) before the green.
    for (const auto& [z, colour] :
         {std::pair{-2.0f, Color{0.0f, 1.0f, 0.0f, 0.5f}}, std::pair{0.0f, Color{1.0f, 0.0f, 0.0f, 0.5f}}}) {
        MeshRenderer* r = AddMesh(Mesh::Quad, colour, {0.0f, 0.0f, z}, {2, 2, 1});
        r->transparent = true;
        r->unlit = true;
    }
    const Picture p = Frame();
    // Green over (red over the box): the box's lambert-lit blue is under both halves.
    const Rgb c = p.At(80, 60);
    EXPECT_NEAR(c.g, 128, 6);
    EXPECT_NEAR(c.r, 64, 6);
    EXPECT_GT(c.r, 40); // the red shows through: nothing was cut out
    // The box, and the two quads (neighbours in the order, the same look) in one draw.
    EXPECT_EQ(renderer_->lastDrawCount(), 2);
}

TEST_F(GlRendererTest, ParticlesAreDrawnInOneBatchPerSystemOverTheScene) {
    AddCamera({0.0f, 0.0f, -6.0f}, {0.0f, 0.0f, 0.0f});
    AddMesh(Mesh::Box, Color{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}, {6, 6, 1})->unlit = true;
    ParticleSettings s;
    s.burst = 40;
    s.maxParticles = 40;
    s.spawnBox = {0.3f, 0.3f, 0.0f};
    s.lifetimeMin = s.lifetimeMax = 10.0f;
    s.sizeStart = s.sizeEnd = 1.0f;
    s.colorStart = s.colorEnd = Color{1.0f, 1.0f, 1.0f, 1.0f};
    Node* n = Node::Create("Sparks");
    n->AddComponent<ParticleSystem>(s);
    engine_.Step(1.0 / 60.0); // the burst comes out
    const Picture p = Frame();
    const Rgb middle = p.At(80, 60);
    EXPECT_GT(middle.r, 200);       // forty soft dots added up over the black box
    const Rgb aside = p.At(80, 90); // the box beside the cloud
    EXPECT_LT(aside.r, 20);
    EXPECT_EQ(renderer_->lastDrawCount(), 2); // the box, and the system in one draw
}

} // namespace
} // namespace engine

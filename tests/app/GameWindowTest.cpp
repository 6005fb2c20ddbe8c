// Runs the game's own loop in a real window (a private Xvfb when there is no display) and checks the
// screenshot it writes. Skipped where no display can be made.

#include "app/GameApp.h"
#include "backends/gl/GlRenderer.h"
#include "backends/sdl/Window.h"
#include "engine/Settings.h"
#include "engine/core/Core.h"
#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "race/Replay.h"
#include "race/SimTool.h"
#include "support/HeadlessDisplay.h"
#include "support/PngPicture.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The camera stands 4 units in front of the box at the same height and looks at its centre, so the
// box falls on the middle of the picture and the corners show sky.
void BuildBoxUnderSky(engine::Scene&) {
    using namespace engine;
    // Blue 0.9 against red 0.2 is what the test's sky check relies on; a greyer tint would break
    // it.
    RenderSettings::Global().skybox.SetColor("_Tint", Color{0.2f, 0.4f, 0.9f, 1.0f});
    Node* camera = Node::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->SetPosition({0.0f, 0.5f, -4.0f});
    camera->LookAt(glm::vec3(0.0f, 0.5f, 0.0f));
    camera->AddComponent<Camera>();
    Node::Create("Sun")->AddComponent<Light>();
    Node* box = Node::Create("Box");
    box->SetPosition({0.0f, 0.5f, 0.0f});
    box->AddComponent<MeshRenderer>(Mesh::Box, Color{1.0f, 0.0f, 0.0f, 1.0f});
}

} // namespace

using Picture = testsupport::PngPicture;

TEST(GameWindow, TheRaceSceneDrawsRoadUnderSkyWithTheAutopilotRunning) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("window.width", "180");
    engine::Settings::Global().Set("window.height", "320");
    engine::Settings::Global().Set("prefs.path", dir.File("data"));
    // The circuit's dark tarmac (a fresh profile races the stadium).
    engine::Settings::Global().Set("race.theme", "4");

    GameAppOptions options;
    options.scene = "Game";
    options.autopilot = true;
    options.screenshotPath = dir.File("race.png");
    options.after = 2.0;
    ASSERT_EQ(RunGame(options), 0);
    Picture picture(options.screenshotPath);
    ASSERT_NE(picture.surface, nullptr);
    const auto sky = picture.At(picture.surface->w / 2, 2);
    EXPECT_GT(sky[2], sky[0]) << "a sky at the top";
    // The road runs down the middle of the lower half: dark asphalt between the lanes' lines.
    int dark = 0;
    for (int y = picture.surface->h / 2; y < picture.surface->h * 3 / 4; ++y) {
        const auto c = picture.At(picture.surface->w / 2 - picture.surface->w / 8, y);
        dark += (c[0] < 70 && c[1] < 70 && c[2] < 70) ? 1 : 0;
    }
    EXPECT_GT(dark, picture.surface->h / 16) << "road below the horizon";
    engine::Settings::Global().Set("race.theme", "0");
}

TEST(GameWindow, ScreenshotAfterATimeShowsTheFirstSceneThenQuits) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("window.width", "160");
    engine::Settings::Global().Set("window.height", "120");
    // Scenes are chosen by name in the options, so the test's own scene has to be registered
    // before RunGame looks it up.
    engine::SceneManager::Register("WindowTestScene", BuildBoxUnderSky);

    GameAppOptions options;
    options.scene = "WindowTestScene";
    options.screenshotPath = dir.File("shot.png");
    options.after = 0.2;
    ASSERT_EQ(RunGame(options), 0);
    ASSERT_TRUE(std::filesystem::exists(options.screenshotPath));

    SDL_Surface* loaded = IMG_Load(options.screenshotPath.c_str());
    ASSERT_NE(loaded, nullptr);
    // Conversion fixes the byte order to red, green, blue, alpha whatever format the PNG was
    // loaded in. It makes a second surface, which is why the loaded one can be freed at once.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    auto at = [&](int x, int y) {
        // Rows are pitch bytes apart, which can be more than width times 4.
        const auto* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto sky = at(2, 2);
    const auto centre = at(picture->w / 2, picture->h / 2);
    EXPECT_GT(sky[2], 150) << "blue sky at the top";
    EXPECT_LT(sky[0], 100);
    // The limits are wide because light and shading change the box's pure red.
    EXPECT_GT(centre[0], 100) << "the red box in the middle";
    EXPECT_LT(centre[2], 80);
    SDL_FreeSurface(picture);
}

// A race in the window, on a display whose frames come unevenly (a frame of 1/144 s, then a long
// one, then a dropped one), is stepped in whole race frames; the file it keeps plays back headless
// to the result the window's race gave.
TEST(GameWindow, ARaceRecordedInTheWindowPlaysBackHeadlessToItsResult) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("window.width", "90");
    engine::Settings::Global().Set("window.height", "160");
    engine::Settings::Global().Set("prefs.path", dir.File("data"));

    GameAppOptions options;
    options.scene = "Game";
    options.autopilot = true;
    engine::Engine engine;
    engine::Window window(engine, engine::WindowOptions::FromSettings(engine::Settings::Global()));
    ASSERT_TRUE(window.IsOpen());
    auto renderer = std::make_unique<engine::GlRenderer>(window);
    ASSERT_TRUE(renderer->IsReady());
    const std::string kept = dir.File("data") + "/replays/last.rwr";
    {
        GameSession session(options, engine, &window, std::move(renderer), 0.0);
        double now = 0.0;
        ASSERT_FALSE(session.Start(now).has_value());
        // The display's frames, in seconds: a fast one, steady ones, a slow one and a stall.
        const double gaps[] = {1.0 / 144, 1.0 / 60, 1.0 / 60, 1.0 / 45, 1.0 / 60, 0.1, 1.0 / 90};
        for (int frame = 0; frame < 20000 && !std::filesystem::exists(kept); ++frame) {
            now += gaps[frame % std::size(gaps)];
            ASSERT_TRUE(session.Frame(now));
        }
        session.Finish(now);
    }
    ASSERT_TRUE(std::filesystem::exists(kept)) << "the race never ended";
    std::string error;
    const std::optional<Replay> replay = Replay::Load(kept, &error);
    ASSERT_TRUE(replay.has_value()) << error;
    EXPECT_TRUE(replay->result.finished);
    EXPECT_EQ(racetest::RunSim("replay " + kept), replay->result.ToJson() + "\n");
}

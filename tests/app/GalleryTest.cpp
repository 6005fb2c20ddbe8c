// `rollway --gallery DIR` in a real hidden window (a private Xvfb when there is no display): every
// registered screen in the three languages at both sizes, as PNG files of those sizes.

#include "app/gallery/Gallery.h"
#include "app/GameApp.h"
#include "app/gallery/GalleryRun.h"
#include "engine/Settings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "profile/UserManager.h"
#include "support/HeadlessDisplay.h"
#include "support/PngPicture.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Pixels that differ by more than a little between two pictures of the same size.
int Differences(const testsupport::PngPicture& a, const testsupport::PngPicture& b) {
    int n = 0;
    for (int y = 0; y < a.surface->h; y += 2) {
        for (int x = 0; x < a.surface->w; x += 2) {
            const auto p = a.At(x, y);
            const auto q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30 ? 1 : 0;
        }
    }
    return n;
}

// STEM_540x960.png and STEM_1080x1920.png exist and have their sizes.
void ExpectPictureAtBothSizes(const std::string& stem) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const std::string file = stem + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        SCOPED_TRACE(file);
        testsupport::PngPicture picture(file);
        ASSERT_NE(picture.surface, nullptr);
        EXPECT_EQ(picture.surface->w, w);
        EXPECT_EQ(picture.surface->h, h);
    }
}

// The share of the lower third of a picture taken by its most common colour.
double FlattestShareOfLowerThird(const testsupport::PngPicture& picture) {
    std::map<std::array<int, 3>, int> counts;
    const int top = picture.surface->h * 2 / 3;
    int pixels = 0;
    for (int y = top; y < picture.surface->h; ++y) {
        for (int x = 0; x < picture.surface->w; ++x) {
            ++counts[picture.At(x, y)];
            ++pixels;
        }
    }
    int most = 0;
    for (const auto& [colour, n] : counts) {
        most = std::max(most, n);
    }
    return static_cast<double>(most) / pixels;
}

} // namespace

TEST(Gallery, WritesEveryScreenInEachLanguageAtBothSizes) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("prefs.path", dir.File("data"));
    const std::string out = dir.File("gallery");
    // The player's store, open as the game opens it: the gallery's success boxes must not reach it.
    std::filesystem::create_directories(dir.File("data"));
    const std::string playerStore = dir.File("data") + "/prefs.db";
    ASSERT_TRUE(engine::PlayerPrefs::Open(playerStore));
    engine::PlayerPrefs::SetInt("curLevelID", 4);
    engine::PlayerPrefs::SetInt("contributionScore", 10);
    engine::PlayerPrefs::Flush();

    GameAppOptions options;
    options.galleryDir = out;
    options.galleryOnly = "screens"; // the race's moments have a test of their own
    ASSERT_EQ(RunGame(options), 0);
    {
        engine::Prefs player;
        ASSERT_TRUE(player.Open(playerStore));
        EXPECT_EQ(player.GetInt("curLevelID", -1), 4);
        EXPECT_EQ(player.GetInt("contributionScore", -1), 10);
    }

    std::vector<std::string> names;
    for (const GalleryScreen& screen : GalleryScreens()) {
        if (GalleryTakes(screen, "screens")) {
            names.push_back(screen.name);
        } else {
            EXPECT_FALSE(std::filesystem::exists(out + "/" + screen.name + "_en_540x960.png")) << screen.name;
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Sample"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Race"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "TypeSheet"), names.end());
    for (const std::string& name : names) {
        for (const char* language : {"en", "zh", "ja"}) {
            ExpectPictureAtBothSizes(out + "/" + name + "_" + language);
        }
    }

    // The sample pop-up: its cream panel in the middle, its words in the language of the picture.
    testsupport::PngPicture en(out + "/Sample_en_540x960.png");
    testsupport::PngPicture zh(out + "/Sample_zh_540x960.png");
    testsupport::PngPicture ja(out + "/Sample_ja_540x960.png");
    const auto cream = en.At(200, 470);
    EXPECT_GT(cream[0], 235);
    EXPECT_GT(cream[1], 225);
    EXPECT_GT(cream[2], 190);
    EXPECT_GT(Differences(en, zh), 500);
    EXPECT_GT(Differences(zh, ja), 100);
    // Outside the texts the pictures are the same.
    EXPECT_EQ(en.At(20, 480), zh.At(20, 480));
}

TEST(Gallery, WritesTheRaceAtItsFourMomentsInEnglishAtBothSizes) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("prefs.path", dir.File("data"));
    engine::Settings::Global().Set("race.theme", "2");
    const std::string out = dir.File("gallery");
    GameAppOptions options;
    options.galleryDir = out;
    options.galleryOnly = "Race3"; // one theme of the five keeps the test short
    ASSERT_EQ(RunGame(options), 0);
    EXPECT_EQ(engine::Settings::Global().GetString("race.theme"), "2"); // put back

    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 8);
    for (const char* moment : {"Start", "Boost", "Crash", "Finish"}) {
        ExpectPictureAtBothSizes(out + "/Race3" + moment + "_en");
    }
    // The moments are staged: the finish is another picture than the start.
    testsupport::PngPicture start(out + "/Race3Start_en_540x960.png");
    testsupport::PngPicture finish(out + "/Race3Finish_en_540x960.png");
    EXPECT_GT(Differences(start, finish), 2000);
    engine::Settings::Global().Set("race.theme", "4");
}

// Before the first touch the road and its ground reach the screen's bottom edge on every theme, under
// the try-out tray: no flat colour (the void behind the start line) fills the lower third.
TEST(Gallery, TheRaceBeforeTheFirstTouchShowsTheStartAreaDownToTheBottomOnEveryTheme) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    engine::Settings::Global().Set("prefs.path", dir.File("data"));
    for (int theme = 1; theme <= 5; ++theme) {
        const std::string out = dir.File("gallery" + std::to_string(theme));
        GameAppOptions options;
        options.galleryDir = out;
        options.galleryOnly = "Race" + std::to_string(theme) + "Start";
        ASSERT_EQ(RunGame(options), 0);
        for (const char* size : {"540x960", "1080x1920"}) {
            const std::string file = out + "/Race" + std::to_string(theme) + "Start_en_" + size + ".png";
            SCOPED_TRACE(file);
            testsupport::PngPicture picture(file);
            ASSERT_NE(picture.surface, nullptr);
            EXPECT_LT(FlattestShareOfLowerThird(picture), 0.3);
        }
    }
}

TEST(Gallery, NeedsAWindow) {
    std::string error;
    EXPECT_FALSE(GameAppOptions::Parse({"--gallery", "out", "--headless"}, &error));
    EXPECT_NE(error.find("--gallery"), std::string::npos);
    EXPECT_FALSE(GameAppOptions::Parse({"--gallery"}, &error));
    const auto options = GameAppOptions::Parse({"--gallery", "out", "--gallery-only", "race"}, &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->galleryDir, "out");
    EXPECT_EQ(options->galleryOnly, "race");
}

// `rollway --gallery DIR` in a real hidden window (a private Xvfb when there is no display): every
// registered screen in the three languages at both sizes, as PNG files of those sizes.

#include "app/GameApp.h"
#include "app/GalleryRun.h"
#include "platform/Settings.h"
#include "profile/UserManager.h"
#include "support/HeadlessDisplay.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"
#include "ui/common/Gallery.h"

#include <SDL_image.h>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Picture {
    SDL_Surface* surface = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    std::array<int, 3> At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels that differ by more than a little between two pictures of the same size.
    int Differences(const Picture& other) const {
        int n = 0;
        for (int y = 0; y < surface->h; y += 2) {
            for (int x = 0; x < surface->w; x += 2) {
                const auto a = At(x, y);
                const auto b = other.At(x, y);
                n += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30 ? 1 : 0;
            }
        }
        return n;
    }
};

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

    GameAppOptions options;
    options.galleryDir = out;
    ASSERT_EQ(RunGame(options), 0);

    std::vector<std::string> names;
    for (const GalleryScreen& screen : GalleryScreens()) {
        names.push_back(screen.name);
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "Sample"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Race"), names.end());
    for (const std::string& name : names) {
        for (const char* language : {"en", "zh", "ja"}) {
            for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
                const std::string file =
                    out + "/" + name + "_" + language + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
                SCOPED_TRACE(file);
                Picture picture(file);
                ASSERT_NE(picture.surface, nullptr);
                EXPECT_EQ(picture.surface->w, w);
                EXPECT_EQ(picture.surface->h, h);
            }
        }
    }

    // The sample pop-up: its cream panel in the middle, its words in the language of the picture.
    Picture en(out + "/Sample_en_540x960.png");
    Picture zh(out + "/Sample_zh_540x960.png");
    Picture ja(out + "/Sample_ja_540x960.png");
    const auto cream = en.At(200, 470);
    EXPECT_GT(cream[0], 235);
    EXPECT_GT(cream[1], 225);
    EXPECT_GT(cream[2], 190);
    EXPECT_GT(en.Differences(zh), 500);
    EXPECT_GT(zh.Differences(ja), 100);
    // Outside the texts the pictures are the same.
    EXPECT_EQ(en.At(20, 480), zh.At(20, 480));
}

TEST(Gallery, NeedsAWindow) {
    std::string error;
    EXPECT_FALSE(GameAppOptions::Parse({"--gallery", "out", "--headless"}, &error));
    EXPECT_NE(error.find("--gallery"), std::string::npos);
    EXPECT_FALSE(GameAppOptions::Parse({"--gallery"}, &error));
    const auto options = GameAppOptions::Parse({"--gallery", "out"}, &error);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->galleryDir, "out");
}

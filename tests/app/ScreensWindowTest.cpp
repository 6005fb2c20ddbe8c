// The settings pop-up over the main screen, drawn by the game's own loop in a real window (the
// gallery, `rollway --gallery DIR`, photographs every screen in every language to be looked at).

#include "app/GameApp.h"
#include "engine/Settings.h"
#include "engine/core/Core.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "scenes/MainScreenScene.h"
#include "support/HeadlessDisplay.h"
#include "support/SystemLeaks.h"
#include "support/TempDir.h"

#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Opens the settings once the main screen has started.
class OpenSettings : public engine::Component {
public:
    void Start() override {
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSettingBox();
        }
    }
};

void BuildSettingsShot(engine::Scene& scene) {
    BuildMainScreenScene(scene);
    scene.CreateRoot("OpenSettings")->AddComponent<OpenSettings>();
}

// Draws scene in language at width × height and writes the PNG to path.
int Shoot(const std::string& scene, LocalLanguage language, int width, int height, const std::string& path,
          const testsupport::TempDir& dir) {
    engine::Settings::Global().Set("window.width", std::to_string(width));
    engine::Settings::Global().Set("window.height", std::to_string(height));
    engine::Settings::Global().Set("prefs.path", dir.File("data"));
    engine::PlayerPrefs::Open(dir.File("prefs.db"));
    engine::PlayerPrefs::SetInt("isNewInstall", 1);
    engine::PlayerPrefs::SetInt("curLevelID", 4);
    CommonFunc::SetUseLanguage(language);
    engine::SceneManager::Register("SettingsShot", BuildSettingsShot);
    GameAppOptions options;
    options.scene = scene;
    options.quality = 4;
    options.screenshotPath = path;
    options.after = 1.0;
    const int code = RunGame(options);
    engine::PlayerPrefs::Close();
    return code;
}

} // namespace

TEST(ScreensWindow, TheSettingsPopUpDrawsItsCardOverTheDimmedMainScreen) {
    testsupport::IgnoreSystemLeaks ignoreLeaks;
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir dir;
    const std::string path = dir.File("settings.png");
    ASSERT_EQ(Shoot("SettingsShot", LocalLanguage::Japanese, 540, 960, path, dir), 0);
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](int x, int y) {
        const auto* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Rows from the top: the dimmed main screen above the card, then the card's light face.
    const auto dimmed = at(picture->w / 2, 20);
    const auto card = at(picture->w / 2 + 200, picture->h / 2 + 20);
    EXPECT_LT(dimmed[2], 200) << "the main screen's sky (blue 246 at the top), dimmed";
    EXPECT_GT(card[0], 200) << "the card";
    EXPECT_GT(card[1], 200);
    SDL_FreeSurface(picture);
}

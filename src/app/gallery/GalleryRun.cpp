#include "app/gallery/GalleryRun.h"

#include "app/AdvertOverlay.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include <stdlib.h>

#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryScreens.h"
#include "backends/gl/GlRenderer.h"
#include "backends/sdl/Window.h"
#include "bridge/DesktopNativeHost.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Quality.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/LocalLanguage.h"
#include "profile/UserManager.h"
#include "scenes/AppServices.h"
#include "scenes/GameScenes.h"
#include "scenes/LoadingScene.h"

namespace {

// The gallery plays its screens: a success box credits score and advances the level. It runs on a
// store of its own in a fresh temporary folder, so the player's profile is never touched; the folder
// goes when the gallery ends.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rollway-gallery-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        }
    }
    ~ScratchStore() {
        engine::PlayerPrefs::Close();
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    bool Open() {
        engine::PlayerPrefs::Close();
        return !folder_.empty() && engine::PlayerPrefs::Open((folder_ / "prefs.db").string());
    }

private:
    std::filesystem::path folder_;
};

} // namespace

int RunGallery(const std::string& dir, const std::string& only) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::Log::Error("Gallery folder " + dir + " cannot be made: " + ec.message());
        return 1;
    }
    ScratchStore store;
    if (!store.Open()) {
        engine::Log::Error("The gallery cannot make its own store in the temporary folder");
        return 1;
    }
    RegisterGameScenes();
    RegisterGalleryScreens();
    // The gallery neither measures nor stores a quality level.
    FirstSceneOptions::placeQualityManagers = false;
    engine::Engine engine;
    // Pictures as a phone at the default level shows them.
    engine::Quality::SetQualityLevel(engine::Quality::kDefaultLevel, true);
    AppServices services(engine);
    if (!services.TablesLoaded()) {
        engine::Log::Error("The gallery cannot start: a configuration table failed to load");
        return 1;
    }
    const LocalLanguage before = services.Hub().languageID;
    const std::string themeBefore = engine::Settings::Global().GetString("race.theme", "0");
    struct Language {
        LocalLanguage id;
        const char* code;
    };
    static constexpr Language kLanguages[] = {
        {LocalLanguage::English, "en"}, {LocalLanguage::Chinese, "zh"}, {LocalLanguage::Japanese, "ja"}};
    static constexpr int kSizes[][2] = {{540, 960}, {1080, 1920}};
    // The desktop's advert overlay, made for the first screen that is photographed with it.
    AdvertOverlay* adverts = nullptr;
    int failures = 0;
    int written = 0;
    for (const auto& size : kSizes) {
        engine::WindowOptions options;
        options.width = size[0];
        options.height = size[1];
        options.hidden = true;
        options.vsync = false;
        options.resizable = false;
        auto window = std::make_unique<engine::Window>(engine, options);
        if (!window->IsOpen()) {
            engine::Log::Error("The gallery needs a display (run it under xvfb-run)");
            return 1;
        }
        auto renderer = std::make_unique<engine::GlRenderer>(*window);
        if (!renderer->IsReady()) {
            engine::Log::Error("The OpenGL 3.3 renderer could not start");
            return 1;
        }
        renderer->present = false;
        for (const GalleryScreen& screen : GalleryScreens()) {
            if (!GalleryTakes(screen, only)) {
                continue;
            }
            for (const Language& language : kLanguages) {
                if (screen.englishOnly && language.id != LocalLanguage::English) {
                    continue;
                }
                services.Hub().ChangeLanguageID(language.id);
                // A finger the last screen's autopilot left down is lifted, so the next one's
                // press is a press.
                engine::Input::PushPointerUp(0.0f, 0.0f);
                // Each screen starts on the shipped theme; a race picture's open picks its own.
                engine::Settings::Global().Set("race.theme", themeBefore);
                // The advert overlay is the host's view only for the screens photographed with
                // it: elsewhere a full-screen advert would hold the screen behind it.
                services.NativeHost().SetAdvertView(screen.adverts ? adverts : nullptr);
                engine::SceneManager::LoadScene(screen.scene);
                engine.Step(1.0 / 60.0); // the load happens at the end of this frame
                if (screen.adverts && adverts == nullptr) {
                    engine::Node* node = engine::Node::Create("Adverts");
                    engine::DontDestroyOnLoad(node);
                    adverts = node->AddComponent<AdvertOverlay>();
                    adverts->Attach(std::dynamic_pointer_cast<bridge::DesktopNativeHost>(
                        engine::NativeHost::Installed()));
                }
                if (adverts != nullptr) {
                    adverts->node().SetActive(screen.adverts);
                    // The banner is up from the main screen on and never goes; the slot follows
                    // the screen's own calls from here.
                    adverts->ShowBanner(true);
                    adverts->ShowNativeSlot(false);
                }
                if (screen.open) {
                    screen.open();
                }
                const int frames = std::max(1, static_cast<int>(std::lround(screen.settleSeconds * 60.0)));
                for (int f = 0; f < frames; ++f) {
                    window->PumpEvents();
                    engine.Step(1.0 / 60.0);
                }
                renderer->Render();
                const std::string file = (std::filesystem::path(dir) /
                                          (screen.name + "_" + language.code + "_" + std::to_string(size[0]) +
                                           "x" + std::to_string(size[1]) + ".png"))
                                             .string();
                if (renderer->Screenshot(file)) {
                    ++written;
                } else {
                    ++failures;
                }
                if (screen.close) {
                    screen.close();
                }
            }
        }
    }
    services.Hub().ChangeLanguageID(before);
    engine::Settings::Global().Set("race.theme", themeBefore);
    engine::Log::Info("Gallery: " + std::to_string(written) + " pictures written to " + dir);
    return failures == 0 ? 0 : 1;
}

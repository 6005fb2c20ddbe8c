#pragma once
// One run of the app for the screen tests: a store file in a temporary folder (a second world on
// the same folder is the next start), the shipped tables, the first scene's long-lived objects
// (tables, store, game server client in local mode, hub with its web account client pointed at a
// real server on 127.0.0.1), every scene and template of the game, and a manual clock.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "config/CfgMgr.h"
#include "engine/Device.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/PoolManager.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "scenes/GameScenes.h"
#include "scenes/LoadingScene.h"
#include "storage/DataSaveManager.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace screentest {

// A web account reply frame: value is the JSON of its Value, extra more members (", ...").
inline std::string Reply(const std::string& value = "\"\"", const std::string& extra = "",
                         bool hasError = false) {
    return std::string(R"({"HasError":)") + (hasError ? "true" : "false") + R"(,"ErrorCode":0,"Value":)" +
           value + extra + "}";
}

class ScreenWorld {
public:
    // webUrl: the web account server's base address. withBridge: the bridge (off debug mode) on the
    // desktop native host, which records every native call. gameUrl: a game server (local mode
    // without one).
    ScreenWorld(const std::string& prefsPath, const std::string& webUrl, bool withBridge = false,
                const std::string& gameUrl = "") {
        engine::Settings::Global().Set("webAccount.url", webUrl);
        engine::Settings::Global().Set("webAccount.testUrl", webUrl);
        engine::Device::Global().SetLocaleOverride("en_US.UTF-8");
        engine::PlayerPrefs::Open(prefsPath);
        auto audio = std::make_unique<engine::NullAudio>();
        sound = audio.get();
        engine::Audio::SetGlobal(std::move(audio));
        http_.MakeCurrent();
        engine_->AddNetworkPoll(http_);
        engine::Node* managers = engine::Node::Create("Managers");
        engine::DontDestroyOnLoad(managers);
        cfg = managers->AddComponent<CfgMgr>();
        managers->AddComponent<PoolManager>();
        auto* server = managers->AddComponent<ServerDataMgr>();
        server->IsUseLocal = gameUrl.empty();
        server->ipPort = gameUrl;
        server->InitUid("u1");
        managers->AddComponent<DataSaveManager>();
        hub = managers->AddComponent<UserManager>();
        if (withBridge) {
            bridge::DesktopNativeHost::Config config;
            config.userId = "desk-1";
            host = std::make_shared<bridge::DesktopNativeHost>(config);
            host->Attach(*engine_);
            engine::NativeHost::Install(host);
            engine::Node* bridgeNode = engine::Node::Create("AllSdkManager");
            engine::DontDestroyOnLoad(bridgeNode);
            bridgeNode->AddComponent<AllSdkManager>()->isDebug = false;
        }
        RegisterGameScenes();
    }
    ~ScreenWorld() {
        if (host) {
            host->Detach();
        }
        engine_->RemoveNetworkPoll(http_);
        engine_.reset();
        engine::Audio::SetGlobal(nullptr);
        if (host) {
            engine::NativeHost::Install(nullptr);
        }
        engine::PlayerPrefs::Close();
        engine::Device::Global().SetLocaleOverride(std::nullopt);
        engine::Device::Global().SetNetworkReachableOverride(std::nullopt);
    }
    ScreenWorld(const ScreenWorld&) = delete;
    ScreenWorld& operator=(const ScreenWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::HttpClient& http() { return http_; }
    double Now() const { return engine::Time::GameTime(); }

    // Frames of dt for this much game time; while a request is out, each frame may wait a little
    // for its socket.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            Frame(dt);
        }
    }
    void Frame(double dt = 1.0 / 60.0) {
        engine_->Step(dt);
        http_.WaitForActivity(http_.inFlight() > 0 ? 2 : 0);
    }
    // Frames of dt until done() holds (false after maxFrames).
    bool RunUntil(const std::function<bool()>& done, double dt = 1.0 / 60.0, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            engine_->Step(dt);
            http_.WaitForActivity(http_.inFlight() > 0 ? 5 : 0);
        }
        return done();
    }
    // Short frames, with hardly any game time, until every request has been answered.
    bool Settle() {
        return RunUntil([this] { return http_.inFlight() == 0; }, 0.0005, 4000);
    }

    // Loads a scene and runs the frame that builds it and the one that starts it.
    void Load(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        Frame();
        Frame();
    }

    // A press and release at the centre of the element, through the event system.
    void Click(engine::Node& element) {
        engine::Canvas::UpdateAllLayouts(*engine_);
        const engine::Rect r = element.GetComponent<engine::RectTransform>()->ScreenRect();
        const float x = r.x + r.width / 2;
        const float y = r.y + r.height / 2;
        ClickAt(x, y);
    }
    void ClickAt(float x, float y) {
        engine::Input::PushPointerDown(x, y);
        Frame();
        engine::Input::PushPointerUp(x, y);
        Frame();
    }

    CfgMgr* cfg = nullptr;
    UserManager* hub = nullptr;
    engine::NullAudio* sound = nullptr;
    std::shared_ptr<bridge::DesktopNativeHost> host;

private:
    engine::HttpClient http_{5.0f};
    std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};

// A test with a folder, a web account server answering "/init" and "/getRank" at once (tests change
// the answers), and the world of the first start.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() {
        FirstSceneOptions::placeQualityManagers = false;
        web.On("/init", [this](const httplib::Request&, httplib::Response& res) {
            res.status = initStatus;
            res.set_content(initReply, "application/json");
        });
        web.On("/getRank", [this](const httplib::Request&, httplib::Response& res) {
            while (holdRank) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            res.set_content(rankReply, "application/json");
        });
    }
    ~ScreenTest() override {
        holdRank = false;
        world.reset();
        FirstSceneOptions::placeQualityManagers = true;
    }

    // An ordinary start (not the first run) with these stored values.
    void Seed(const std::function<void(engine::Prefs&)>& seed = {}) {
        engine::Prefs prefs;
        ASSERT_TRUE(prefs.Open(dir.File(prefsName)));
        prefs.SetInt("isNewInstall", 1);
        if (seed) {
            seed(prefs);
        }
    }
    // Starts the app (again); the hub has loaded the profile when it returns.
    void Start(bool withBridge = false, const std::string& gameUrl = "") {
        world.reset();
        world = std::make_unique<ScreenWorld>(dir.File(prefsName), web.BaseUrl(), withBridge, gameUrl);
        world->Run(0.3);
    }

    testsupport::TempDir dir;
    // The store's file in dir: another name is another phone.
    std::string prefsName = "prefs.db";
    int initStatus = 200;
    std::string initReply = Reply(R"("{\"ServerTime\":1766000000}")");
    std::string rankReply =
        Reply("\"\"", R"(,"Ranks":[{"CountryType":102,"Integral":50},{"CountryType":101,"Integral":70}])");
    // While set, "/getRank" is not answered.
    std::atomic<bool> holdRank{false};
    // After the answers it reads, so it stops before they go.
    testsupport::LocalHttpServer web;
    std::unique_ptr<ScreenWorld> world;
};

} // namespace screentest

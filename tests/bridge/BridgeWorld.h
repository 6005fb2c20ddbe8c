#pragma once
// One run of the app for the bridge tests: a temporary store, a manual clock, the HTTP client, the
// desktop native host, and the long-lived objects of the first scene (game server client, store,
// hub, bridge). The bridge starts on the first frame.

#include <memory>
#include <string>

#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/Loom.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"

class BridgeWorld {
public:
    struct Options {
        bool debug = false;
        bridge::DesktopNativeHost::RewardedAd rewardedAd = bridge::DesktopNativeHost::RewardedAd::Grant;
        // Empty: the game server client runs in local mode.
        std::string serverUrl;
        std::string googleMail;
    };

    BridgeWorld(const std::string& prefsPath, const Options& options)
        : engine_(std::make_unique<engine::Engine>()) {
        Loom::ResetForTests();
        engine::PlayerPrefs::Open(prefsPath);
        http_.MakeCurrent();
        engine_->AddNetworkPoll(http_);

        bridge::DesktopNativeHost::Config config;
        config.userId = "desk-1";
        config.rewardedAd = options.rewardedAd;
        config.googleMail = options.googleMail;
        host = std::make_shared<bridge::DesktopNativeHost>(config);
        host->Attach(*engine_);
        engine::NativeHost::Install(host);

        auto* node = engine::Node::Create("Managers", nullptr);
        server = node->AddComponent<ServerDataMgr>();
        server->IsUseLocal = options.serverUrl.empty();
        server->ipPort = options.serverUrl;
        store = node->AddComponent<DataSaveManager>();
        hub = node->AddComponent<UserManager>();
        auto* bridgeNode = engine::Node::Create("AllSdkManager", nullptr);
        bridge = bridgeNode->AddComponent<AllSdkManager>();
        bridge->isDebug = options.debug;
    }
    ~BridgeWorld() {
        host->Detach();
        engine_->RemoveNetworkPoll(http_);
        engine_.reset();
        engine::NativeHost::Install(nullptr);
        Loom::ResetForTests();
        engine::PlayerPrefs::Close();
    }
    BridgeWorld(const BridgeWorld&) = delete;
    BridgeWorld& operator=(const BridgeWorld&) = delete;

    engine::Engine& engine() { return *engine_; }

    // Frames of 0.05 s for this much time.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
            engine_->Step(0.05);
            http_.WaitForActivity(http_.inFlight() > 0 ? 5 : 0);
        }
    }
    void Frame() { engine_->Step(0.05); }
    // Frames until every request has been answered.
    bool Settle() {
        for (int i = 0; i < 1000; ++i) {
            engine_->Step(0.001);
            if (http_.inFlight() == 0) {
                engine_->Step(0.001);
                if (http_.inFlight() == 0) {
                    return true;
                }
            }
            http_.WaitForActivity(20);
        }
        return false;
    }

    std::shared_ptr<bridge::DesktopNativeHost> host;
    ServerDataMgr* server = nullptr;
    DataSaveManager* store = nullptr;
    UserManager* hub = nullptr;
    AllSdkManager* bridge = nullptr;

private:
    engine::HttpClient http_{5.0f};
    std::unique_ptr<engine::Engine> engine_;
};

#pragma once
// One run of the app for the profile tests: the store file, a manual clock, the HTTP client and the
// long-lived objects of the first scene (game server client, store, hub). A second ProfileWorld on
// the same file is the next start.

#include <memory>
#include <string>

#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"

class ProfileWorld {
public:
    // serverUrl empty: the game server client runs in local mode. uid empty: no user id yet.
    ProfileWorld(const std::string& prefsPath, const std::string& serverUrl, const std::string& uid = "u1")
        : engine_(std::make_unique<engine::Engine>()) {
        engine::PlayerPrefs::Open(prefsPath);
        http_.MakeCurrent();
        engine_->AddNetworkPoll(http_);
        auto* node = engine::Node::Create("Managers", nullptr);
        server = node->AddComponent<ServerDataMgr>();
        server->IsUseLocal = serverUrl.empty();
        server->ipPort = serverUrl;
        server->InitUid(uid);
        store = node->AddComponent<DataSaveManager>();
        hub = node->AddComponent<UserManager>();
    }
    ~ProfileWorld() {
        engine_->RemoveNetworkPoll(http_);
        engine_.reset();
        engine::PlayerPrefs::Close();
    }
    ProfileWorld(const ProfileWorld&) = delete;
    ProfileWorld& operator=(const ProfileWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::HttpClient& http() { return http_; }

    // Runs frames of 0.05 s for this much time.
    void Run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.05) {
            engine_->Step(0.05);
            http_.WaitForActivity(http_.inFlight() > 0 ? 5 : 0);
        }
    }
    // Runs frames (without advancing the clock much) until every request has been answered.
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
    // Settle, then (a first run's read that got no answer is asked again after a while, as under a
    // loaded machine's time-outs) frames until every first-run read has an answer, at most 30 s.
    bool SettleFirstRun() {
        if (!Settle()) {
            return false;
        }
        for (int i = 0; i < 600 && store->firstRunPending() > 0; ++i) {
            Run(0.05);
        }
        return Settle() && store->firstRunPending() == 0;
    }
    // Start, then the timed first GetData 0.2 s later.
    void Boot() { Run(0.3); }

    ServerDataMgr* server = nullptr;
    DataSaveManager* store = nullptr;
    UserManager* hub = nullptr;

private:
    engine::HttpClient http_{5.0f};
    std::unique_ptr<engine::Engine> engine_;
};

#pragma once
// The long-lived objects a race needs from the first scene, for the race tests: a store in a
// temporary folder, the game server client in local mode and the profile hub, on a manual clock,
// with the null audio installed so tests can read what played.

#include <memory>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Core.h"
#include "engine/store/PlayerPrefs.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"
#include "support/TempDir.h"

namespace racetest {

class HubWorld : public ::testing::Test {
protected:
    HubWorld() {
        engine::PlayerPrefs::Open((dir.Path() / "prefs.db").string());
        auto audio = std::make_unique<engine::NullAudio>();
        sound = audio.get();
        engine::Audio::SetGlobal(std::move(audio));
        managers = engine::Node::Create("Managers", nullptr);
        auto* server = managers->AddComponent<ServerDataMgr>();
        server->IsUseLocal = true;
        server->InitUid("u1");
        managers->AddComponent<DataSaveManager>();
        hub = managers->AddComponent<UserManager>();
        engine::DontDestroyOnLoad(managers);
        engine.Step(0.05);
    }
    ~HubWorld() override {
        engine::Audio::SetGlobal(nullptr);
        engine::PlayerPrefs::Close();
    }

    // Frames of dt for this much game time.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        const int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine.Step(dt);
        }
    }

    testsupport::TempDir dir;
    engine::Engine engine;
    engine::NullAudio* sound = nullptr;
    engine::Node* managers = nullptr;
    UserManager* hub = nullptr;
};

} // namespace racetest

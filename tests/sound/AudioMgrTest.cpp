/*
 * Builds an audio manager in a headless engine, runs frames, and checks which clips and volumes
 * the sound object recorded. Each test makes its manager through MakeMgr and then steps one frame
 * before it looks, so that start-up has run. Settings reach the manager from the hub's fields and
 * slider event, while the track rotation is carried between managers by a stored index. The button
 * tests click through the real event and compare the recorded effects.
 */
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "race/HubWorld.h"
#include "sound/BtnClickAudio.h"
#include "sound/GameAudioMgr.h"
#include "sound/MainAudioMgr.h"

namespace racetest {
namespace {

class AudioMgrTest : public HubWorld {
protected:
    // A manager on a music source with its effects source on the first child, as the scenes set it.
    template <class T> T* MakeMgr() {
        // The manager is added last, so both audio sources are already in place whatever it looks
        // up on being added.
        engine::Node* root = engine::Node::Create("AudioMgr", nullptr);
        root->AddComponent<engine::AudioSource>(engine::AudioChannel::Music);
        engine::Node::Create("Effects", root)
            ->AddComponent<engine::AudioSource>(engine::AudioChannel::Effects);
        T* mgr = root->AddComponent<T>();
        // Eleven clips named after their index, so a recorded name tells which index was asked
        // for: Play(3) shows as "Audio/Fx3", and 11 is the first index past the end.
        for (int i = 0; i <= 10; ++i) {
            mgr->audioClips.push_back("Audio/Fx" + std::to_string(i));
        }
        return mgr;
    }
    GameAudioMgr* MakeGameMgr() {
        auto* mgr = MakeMgr<GameAudioMgr>();
        mgr->musicArray = {"Audio/Music/Track1", "Audio/Music/Track2", "Audio/Music/Track3"};
        return mgr;
    }
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        // Music plays are left out and order is kept, so a track starting does not disturb the
        // comparison.
        for (const auto& p : sound->played()) {
            if (p.channel == engine::AudioChannel::Effects) {
                out.push_back(p.clip);
            }
        }
        return out;
    }
};

TEST_F(AudioMgrTest, StartAppliesStoredVolumesAndSliderMovesMusicLive) {
    hub->musicProgress = 0.25f;
    auto* mgr = MakeGameMgr();
    engine.Step(0.02);
    EXPECT_EQ(BaseAudioMgr::ins, mgr);
    ASSERT_TRUE(sound->music().has_value());
    EXPECT_FLOAT_EQ(sound->musicVolume(), 0.25f);
    hub->OnMusicSliderChangeEvent(0.75f);
    EXPECT_FLOAT_EQ(sound->musicVolume(), 0.75f);

    // Destruction needs a frame to finish; after it the slider's 0.1 must leave the volume at
    // 0.75.
    engine::Destroy(&mgr->node());
    engine.Step(0.02);
    EXPECT_EQ(BaseAudioMgr::ins, nullptr);
    hub->OnMusicSliderChangeEvent(0.1f); // no longer heard by the destroyed manager
    EXPECT_FLOAT_EQ(sound->musicVolume(), 0.75f);
}

TEST_F(AudioMgrTest, EffectsSwitchTakesEffectAtTheNextSoundAndBadIndicesAreSilent) {
    hub->isEffectOn = false;
    auto* mgr = MakeGameMgr();
    engine.Step(0.02);
    // A muted effect is still played, at volume 0, so both valid calls leave a record. Indices 11
    // and -1 lie outside 0 to 10 and leave none, hence two entries.
    mgr->Play(GameAudioMgr::GotGold);
    hub->isEffectOn = true;
    mgr->Play(GameAudioMgr::Die);
    mgr->Play(11);
    mgr->Play(-1);
    std::vector<engine::AudioPlay> fx;
    for (const auto& p : sound->played()) {
        if (p.channel == engine::AudioChannel::Effects) {
            fx.push_back(p);
        }
    }
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_EQ(fx[0].clip, "Audio/Fx1");
    EXPECT_FLOAT_EQ(fx[0].volume, 0.0f);
    EXPECT_EQ(fx[1].clip, "Audio/Fx3");
    EXPECT_FLOAT_EQ(fx[1].volume, 1.0f);
}

TEST_F(AudioMgrTest, EachRacePlaysTheNextTrackAndWraps) {
    std::vector<std::string> tracks;
    // Four races over three tracks. Each manager is destroyed before the next is made, so the
    // rotation has to come from the stored index.
    for (int race = 0; race < 4; ++race) {
        auto* mgr = MakeGameMgr();
        engine.Step(0.02);
        ASSERT_TRUE(sound->music().has_value());
        tracks.push_back(sound->music()->clip);
        engine::Destroy(&mgr->node());
        engine.Step(0.02);
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"Audio/Music/Track1", "Audio/Music/Track2",
                                                "Audio/Music/Track3", "Audio/Music/Track1"}));
    // The stored number points at the next track: after Track1, index 0, it is 1.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameAudioMgr::GameMusicIndex), 1);

    // An index stored when there were more tracks starts the rotation again rather than reading
    // past the list.
    engine::PlayerPrefs::SetInt(GameAudioMgr::GameMusicIndex, 7);
    MakeGameMgr();
    engine.Step(0.02);
    EXPECT_EQ(sound->music()->clip, "Audio/Music/Track1");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameAudioMgr::GameMusicIndex), 1);
}

TEST_F(AudioMgrTest, ButtonClickSoundFollowsTheSceneAndSurvivesReEnabling) {
    engine::SceneManager::Register("Game", [](engine::Scene&) {});
    engine::SceneManager::Register("MainScene", [](engine::Scene&) {});
    engine::Button* button = nullptr;
    // Captures the variable, not the button, so it clicks whichever button place made last.
    auto click = [&] { button->onClick(); };
    auto place = [&](auto makeMgr) {
        makeMgr();
        engine::Node* btn = engine::Node::Create("Btn", nullptr);
        button = btn->AddComponent<engine::Button>();
        btn->AddComponent<BtnClickAudio>();
        engine.Step(0.02);
        return btn;
    };

    engine::SceneManager::LoadScene("Game");
    engine.Step(0.02);
    engine::Node* btn = place([&] { return MakeGameMgr(); });
    // If enabling added a listener that disabling did not take away, one click would play Fx8
    // several times.
    for (int i = 0; i < 3; ++i) {
        btn->SetActive(false);
        btn->SetActive(true);
    }
    sound->Clear();
    click();
    EXPECT_EQ(Effects(), std::vector<std::string>{"Audio/Fx8"});

    engine::SceneManager::LoadScene("MainScene");
    engine.Step(0.02);
    place([&] { return MakeMgr<MainAudioMgr>(); });
    sound->Clear();
    click();
    // The same component plays index 1 under the main manager and index 8 under the game manager.
    EXPECT_EQ(Effects(), std::vector<std::string>{"Audio/Fx1"});

    engine::SceneManager::LoadScene("MainScene");
    engine.Step(0.02);
    place([] { return nullptr; }); // a scene without an audio manager
    sound->Clear();
    click();
    EXPECT_TRUE(Effects().empty());
}

TEST_F(AudioMgrTest, ButtonClickSoundOutlivesItsButton) {
    // The button goes first (a screen rebuilt its controls); the click sound is disabled later
    // and must not reach the button's freed event.
    MakeGameMgr();
    engine::Node* btn = engine::Node::Create("Btn", nullptr);
    auto* button = btn->AddComponent<engine::Button>();
    btn->AddComponent<BtnClickAudio>();
    engine.Step(0.02);
    // Removes the button at once, without waiting for a frame, so the toggling below runs with the
    // click sound alone on the node.
    engine::DestroyImmediate(button);
    btn->SetActive(false);
    btn->SetActive(true);
    engine.Step(0.02);
    EXPECT_TRUE(Effects().empty());
}

} // namespace
} // namespace racetest

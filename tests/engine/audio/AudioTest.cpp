/*
 * Covers sound at two levels: sources on nodes, whose requests a recording backend keeps for
 * comparison, and the SDL mixer backend itself, run on a driver that needs no hardware. The
 * process has one global backend, so tests that replace it put the former one back. Log captures
 * count the error and warning lines that failures leave.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "backends/sdl/SdlMixerAudio.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Core.h"
#include "support/SystemLeaks.h"

namespace engine {
namespace {

// Installs a fresh NullAudio as the process's audio for one test.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ownership moves into the global slot, so the raw pointer is taken before the move. It
        // stays usable until TearDown replaces the backend.
        auto null = std::make_unique<NullAudio>();
        audio_ = null.get();
        previous_ = Audio::SetGlobal(std::move(null));
    }
    // engine_ is a member and is destroyed after this runs, when the former backend is already
    // global again.
    void TearDown() override { Audio::SetGlobal(std::move(previous_)); }

    Engine engine_;
    NullAudio* audio_ = nullptr;
    std::unique_ptr<Audio> previous_;
};

TEST_F(AudioSourceTest, MusicAndEffectSourcesPlayOnTheirChannelsAtTheirVolumes) {
    Node* manager = Node::Create("AudioMgr");
    auto* bg = manager->AddComponent<AudioSource>(AudioChannel::Music);
    auto* fx = Node::Create("Effects", manager)->AddComponent<AudioSource>(AudioChannel::Effects);

    bg->SetVolume(0.4f);
    bg->clip = "Audio/Music/Track1";
    bg->Play();
    fx->SetVolume(0.0f); // effects switched off: still played, silently
    fx->PlayOneShot("Audio/Coin");
    fx->SetVolume(1.0f);
    fx->PlayOneShot("Audio/Coin");

    // The list is compared in order. The muted effect must appear too, with volume 0, and only the
    // music entry has its last flag set.
    const std::vector<AudioPlay> expected = {
        {"Audio/Music/Track1", AudioChannel::Music, 0.4f, true},
        {"Audio/Coin", AudioChannel::Effects, 0.0f, false},
        {"Audio/Coin", AudioChannel::Effects, 1.0f, false},
    };
    EXPECT_EQ(audio_->played(), expected);
    EXPECT_TRUE(bg->isPlaying());
    // One-shots do not make their source count as playing.
    EXPECT_FALSE(fx->isPlaying());

    // The music volume moves the playing track at once; stopping ends it.
    bg->SetVolume(0.9f);
    // Stops the test here if there is no music, since the next line dereferences the optional.
    ASSERT_TRUE(audio_->music().has_value());
    EXPECT_FLOAT_EQ(audio_->music()->volume, 0.9f);
    bg->Stop();
    EXPECT_FALSE(bg->isPlaying());
}

TEST(NullAudio, VolumesAreClampedToTheUnitRange) {
    NullAudio audio;
    audio.SetMusicVolume(1.5f);
    audio.SetEffectsVolume(-0.5f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
}

TEST(Audio, GlobalFallsBackToNullAudioWhenABackendIsRemoved) {
    auto previous = Audio::SetGlobal(nullptr);
    // A dynamic_cast of a pointer gives null on a mismatch, so this checks the type of the
    // fallback without throwing.
    EXPECT_NE(dynamic_cast<NullAudio*>(&Audio::Global()), nullptr);
    Audio::SetGlobal(std::move(previous));
}

// SDL's dummy driver opens without sound hardware, so the backend's own paths can run anywhere.
class SdlMixerAudioTest : public ::testing::Test {
protected:
    // Has to be set before a test body opens the mixer, because SDL reads the variable when it
    // picks its driver. The last argument overwrites a value that is already set.
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
    testsupport::IgnoreSystemLeaks ignoreLeaks_;
};

TEST_F(SdlMixerAudioTest, PlaysTheGeneratedClipsAndLogsAMissingClipOnce) {
    const Resources resources; // the source assets, then the build's generated ones
    SdlMixerAudio audio(resources);
    ASSERT_TRUE(audio.IsOpen());
    // Starts after the device is open, so only lines logged by playback are counted.
    LogCapture log;
    audio.PlayOneShot("Audio/Coin");
    audio.PlayMusic("Audio/Music/Track2");
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    audio.PlayOneShot("Audio/NoSuchClip");
    audio.PlayOneShot("Audio/NoSuchClip");
    audio.PlayMusic("Audio/NoSuchClip");
    // Track2 was playing until now: asking for missing music leaves nothing playing.
    EXPECT_FALSE(audio.IsMusicPlaying());
    // Three requests for the same missing name, two as effects and one as music, share one error
    // line.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound not found: Audio/NoSuchClip"));

    audio.SetMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 1.0f);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST_F(SdlMixerAudioTest, WithoutAnAudioDeviceTheGameGetsNullAudioAndOneWarning) {
    // Replaces the dummy driver chosen in SetUp with a name SDL does not have, so opening fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    const Resources resources;
    auto audio = SdlMixerAudio::Create(resources);
    EXPECT_NE(dynamic_cast<NullAudio*>(audio.get()), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    audio->PlayOneShot("Audio/Coin"); // still usable
}

} // namespace
} // namespace engine

#pragma once
// Audio that plays nothing and records every request, for tests and headless runs.

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

struct AudioPlay {
    std::string clip;
    AudioChannel channel = AudioChannel::Effects;
    float volume = 1.0f;
    bool loop = false;
    bool operator==(const AudioPlay&) const = default;
};

class NullAudio final : public Audio {
public:
    void PlayMusic(std::string_view clipPath, bool loop = true) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return music_.has_value(); }
    void PlayOneShot(std::string_view clipPath) override;
    void SetVolume(AudioChannel channel, float volume) override;
    float Volume(AudioChannel channel) const override;

    // Every play in order, with the channel volume it started at.
    const std::vector<AudioPlay>& played() const { return played_; }
    // The music now playing, if any (its volume follows the music volume).
    std::optional<AudioPlay> music() const;
    void Clear() { played_.clear(); }

private:
    std::vector<AudioPlay> played_;
    std::optional<AudioPlay> music_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

} // namespace engine

#pragma once
// Audio through SDL2_mixer: the music channel streams one clip (WAV or OGG), effects play on
// mixer channels and may overlap. Clips are looked up through Resources (the assets root, then
// the generated assets) and kept once loaded; a clip that cannot be found or read logs one error
// line, once per path, and plays nothing. No SDL header is included here.

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"

namespace engine {

class Resources;

class SdlMixerAudio final : public Audio {
public:
    // Opens the audio device; check IsOpen().
    explicit SdlMixerAudio(const Resources& resources);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    bool IsOpen() const;

    void PlayMusic(std::string_view clipPath, bool loop = true) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    void PlayOneShot(std::string_view clipPath) override;
    void SetVolume(AudioChannel channel, float volume) override;
    float Volume(AudioChannel channel) const override;

    // The SDL backend, or — where no audio device opens, as on build machines — a NullAudio,
    // with one warning line.
    static std::unique_ptr<Audio> Create(const Resources& resources);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

#pragma once
// Audio in the browser through Emscripten's OpenAL (over Web Audio): the music plays on one
// source, effects on a pool of sources and may overlap; a sound asked for while every effect
// source is busy is dropped. Clips are WAV or OGG Vorbis files (decoded by stb_vorbis) looked up
// through Resources; effects are decoded once and kept, the music only while it is the track
// playing. The page packs no music: a track not in its files is fetched from beside the page the
// first time it plays (docs/sound.md) and starts when it arrives. A clip that cannot be found or
// read logs one error line, once per path, and plays nothing.
// The page resumes the audio context at the first touch, click or key (browsers keep it silent
// until then) and suspends it while the tab is hidden. No OpenAL header is included here.

#include <memory>
#include <string_view>

#include "engine/audio/Audio.h"

namespace engine {

class Resources;

class OpenAlAudio final : public Audio {
public:
    explicit OpenAlAudio(const Resources& resources);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool IsOpen() const;

    void PlayMusic(std::string_view clipPath, bool loop = true) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    void PlayOneShot(std::string_view clipPath) override;
    void SetVolume(AudioChannel channel, float volume) override;
    float Volume(AudioChannel channel) const override;

    // The OpenAL backend, or a NullAudio, with one warning line, where the page has no audio.
    static std::unique_ptr<Audio> Create(const Resources& resources);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

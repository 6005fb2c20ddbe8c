#pragma once
// The game's sound output: one music channel (a single clip, usually looping) and one effects
// channel (one-shot clips that may overlap), each with a volume in [0, 1].
//
// Clips are named by resource path without extension ("Audio/Coin"); the backend looks for
// <root>/<path>.wav, then .ogg, in the assets root and then the generated assets folder. A missing
// clip logs one error line and plays nothing. NullAudio records what would have played; the SDL
// backend (platform/sdl/SdlMixerAudio.h) plays it.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class AudioChannel { Music, Effects };

class Audio {
public:
    virtual ~Audio() = default;

    // Replaces the current music.
    virtual void PlayMusic(std::string_view clipPath, bool loop = true) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    virtual void PlayOneShot(std::string_view clipPath) = 0;

    // Clamped to [0, 1]; the music volume applies to the playing track at once, the effects
    // volume to the effects that start after it.
    virtual void SetVolume(AudioChannel channel, float volume) = 0;
    virtual float Volume(AudioChannel channel) const = 0;

    void SetMusicVolume(float v) { SetVolume(AudioChannel::Music, v); }
    void SetEffectsVolume(float v) { SetVolume(AudioChannel::Effects, v); }
    float musicVolume() const { return Volume(AudioChannel::Music); }
    float effectsVolume() const { return Volume(AudioChannel::Effects); }

    // The process's audio: a NullAudio until a backend is installed.
    static Audio& Global();
    // Installs a backend (null restores the NullAudio); returns the previous one.
    static std::unique_ptr<Audio> SetGlobal(std::unique_ptr<Audio> audio);
};

} // namespace engine

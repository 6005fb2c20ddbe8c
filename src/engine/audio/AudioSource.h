#pragma once
// A sound source on a node, as the scene's audio managers set them up: a music source (plays its
// clip on the music channel, looping by default) or an effects source (one-shots). Each carries
// its channel's volume; the channels themselves are Audio::Global().

#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioChannel ch) : channel(ch), loop(ch == AudioChannel::Music) {}

    AudioChannel channel = AudioChannel::Effects;
    std::string clip;
    bool loop = false;

    // Music: starts `clip` (replacing what played). Effects: a one-shot of `clip`.
    void Play();
    // Music: stops the music channel. Effects: one-shots run to their end.
    void Stop();
    bool isPlaying() const;
    void PlayOneShot(std::string_view clipPath);

    float volume() const;
    void SetVolume(float volume);
};

} // namespace engine

/*
 * Stands in for a sound backend by logging each play with its volume at that moment and
 * remembering the current music.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>

namespace engine {

void NullAudio::PlayMusic(std::string_view clipPath, bool loop) {
    AudioPlay play{std::string(clipPath), AudioChannel::Music, musicVolume_, loop};
    // The copy must come before the move below, which empties play.
    played_.push_back(play);
    music_ = std::move(play);
}

void NullAudio::StopMusic() {
    music_.reset();
}

void NullAudio::PlayOneShot(std::string_view clipPath) {
    played_.push_back({std::string(clipPath), AudioChannel::Effects, effectsVolume_, false});
}

void NullAudio::SetVolume(AudioChannel channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    (channel == AudioChannel::Music ? musicVolume_ : effectsVolume_) = volume;
}

float NullAudio::Volume(AudioChannel channel) const {
    return channel == AudioChannel::Music ? musicVolume_ : effectsVolume_;
}

std::optional<AudioPlay> NullAudio::music() const {
    if (!music_) {
        return std::nullopt;
    }
    AudioPlay now = *music_;
    // A track started at volume 1 and then turned down to 0.5 reports 0.5 here but stays 1 in
    // played_.
    now.volume = musicVolume_;
    return now;
}

} // namespace engine

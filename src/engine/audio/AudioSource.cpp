/*
 * Forwards a node's sound requests to the process-wide audio, choosing the call by the source's
 * channel. The source holds no playback state, so sources on one channel share its volume.
 */
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::Play() {
    Audio& audio = Audio::Global();
    if (channel == AudioChannel::Music) {
        audio.PlayMusic(clip, loop);
    } else {
        audio.PlayOneShot(clip);
    }
}

void AudioSource::Stop() {
    if (channel == AudioChannel::Music) {
        Audio::Global().StopMusic();
    }
}

// An effects source reports false even just after Play, since one-shots are not tracked here.
bool AudioSource::isPlaying() const {
    return channel == AudioChannel::Music && Audio::Global().IsMusicPlaying();
}

void AudioSource::PlayOneShot(std::string_view clipPath) {
    Audio::Global().PlayOneShot(clipPath);
}

float AudioSource::volume() const {
    return Audio::Global().Volume(channel);
}

void AudioSource::SetVolume(float volume) {
    Audio::Global().SetVolume(channel, volume);
}

} // namespace engine

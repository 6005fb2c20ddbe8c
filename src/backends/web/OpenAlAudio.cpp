#include "backends/web/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/WavFile.h"

namespace engine {

namespace {
constexpr size_t kEffectSources = 16;

ALenum FormatOf(const WavClip& clip) {
    if (clip.channels == 1) {
        return clip.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return clip.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}
} // namespace

struct OpenAlAudio::Impl {
    explicit Impl(const Resources& r) : resources(r) {}

    const Resources& resources;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint music = 0;
    std::array<ALuint, kEffectSources> effects{};
    size_t nextEffect = 0;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::unordered_map<std::string, ALuint> buffers;
    std::unordered_set<std::string> failed;

    // The clip's buffer, 0 when it cannot be played (logged once).
    ALuint Buffer(std::string_view clip) {
        const std::string key(clip);
        if (const auto it = buffers.find(key); it != buffers.end()) {
            return it->second;
        }
        if (failed.contains(key)) {
            return 0;
        }
        const auto file = resources.ResolveFile(clip, {".wav", ""});
        if (!file) {
            failed.insert(key);
            Log::Error("Sound not found: " + key);
            return 0;
        }
        std::ifstream in(*file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WavClip wav;
        std::string error;
        if (!ParseWav(bytes, wav, &error)) {
            failed.insert(key);
            Log::Error("Sound " + key + " cannot be read: " + error);
            return 0;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, FormatOf(wav), wav.samples.data(), static_cast<ALsizei>(wav.samples.size()),
                     wav.sampleRate);
        buffers.emplace(key, buffer);
        return buffer;
    }
};

OpenAlAudio::OpenAlAudio(const Resources& resources) : impl_(std::make_unique<Impl>(resources)) {
    impl_->device = alcOpenDevice(nullptr);
    if (impl_->device == nullptr) {
        return;
    }
    impl_->context = alcCreateContext(impl_->device, nullptr);
    if (impl_->context == nullptr || alcMakeContextCurrent(impl_->context) == ALC_FALSE) {
        return;
    }
    alGenSources(1, &impl_->music);
    alGenSources(static_cast<ALsizei>(impl_->effects.size()), impl_->effects.data());
    // Flat sounds: no distance, no panning.
    for (ALuint source : impl_->effects) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    alSourcei(impl_->music, AL_SOURCE_RELATIVE, AL_TRUE);
}

OpenAlAudio::~OpenAlAudio() {
    if (IsOpen()) {
        alSourceStop(impl_->music);
        alDeleteSources(1, &impl_->music);
        for (ALuint source : impl_->effects) {
            alSourceStop(source);
        }
        alDeleteSources(static_cast<ALsizei>(impl_->effects.size()), impl_->effects.data());
        for (auto& [path, buffer] : impl_->buffers) {
            alDeleteBuffers(1, &buffer);
        }
    }
    if (impl_->context != nullptr) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(impl_->context);
    }
    if (impl_->device != nullptr) {
        alcCloseDevice(impl_->device);
    }
}

bool OpenAlAudio::IsOpen() const {
    return impl_->music != 0;
}

std::unique_ptr<Audio> OpenAlAudio::Create(const Resources& resources) {
    auto audio = std::make_unique<OpenAlAudio>(resources);
    if (audio->IsOpen()) {
        return audio;
    }
    Log::Warning("No audio in this page: the game plays silently");
    return std::make_unique<NullAudio>();
}

void OpenAlAudio::PlayMusic(std::string_view clipPath, bool loop) {
    if (!IsOpen()) {
        return;
    }
    alSourceStop(impl_->music);
    alSourcei(impl_->music, AL_BUFFER, 0);
    const ALuint buffer = impl_->Buffer(clipPath);
    if (buffer == 0) {
        return;
    }
    alSourcei(impl_->music, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(impl_->music, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(impl_->music, AL_GAIN, impl_->musicVolume);
    alSourcePlay(impl_->music);
}

void OpenAlAudio::StopMusic() {
    if (IsOpen()) {
        alSourceStop(impl_->music);
    }
}

bool OpenAlAudio::IsMusicPlaying() const {
    if (!IsOpen()) {
        return false;
    }
    ALint state = 0;
    alGetSourcei(impl_->music, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudio::PlayOneShot(std::string_view clipPath) {
    if (!IsOpen()) {
        return;
    }
    const ALuint buffer = impl_->Buffer(clipPath);
    if (buffer == 0) {
        return;
    }
    for (size_t tried = 0; tried < impl_->effects.size(); ++tried) {
        const ALuint source = impl_->effects[impl_->nextEffect];
        impl_->nextEffect = (impl_->nextEffect + 1) % impl_->effects.size();
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            continue;
        }
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_GAIN, impl_->effectsVolume);
        alSourcePlay(source);
        return;
    }
    // Every source busy: this effect is dropped.
}

void OpenAlAudio::SetVolume(AudioChannel channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (channel == AudioChannel::Music) {
        impl_->musicVolume = volume;
        if (IsOpen()) {
            alSourcef(impl_->music, AL_GAIN, volume);
        }
    } else {
        impl_->effectsVolume = volume;
    }
}

float OpenAlAudio::Volume(AudioChannel channel) const {
    return channel == AudioChannel::Music ? impl_->musicVolume : impl_->effectsVolume;
}

} // namespace engine

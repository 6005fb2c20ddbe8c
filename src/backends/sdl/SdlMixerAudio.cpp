/*
 * Plays one piece of music and a set of overlapping sound effects through SDL_mixer. Create opens
 * the device and falls back to a silent implementation, so callers need not check for sound. Clip
 * names pass through Resolve to become files; effects are decoded once and kept, while music is
 * loaded anew for each PlayMusic. The playing calls do nothing while the device is not open.
 */
#include "backends/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/NullAudio.h"

namespace engine {

namespace {
constexpr int kEffectChannels = 16;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64 and 0.3 gives 38 (38.4 rounded); values outside 0 to 1
// are clamped first.
int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
} // namespace

struct SdlMixerAudio::Impl {
    explicit Impl(const Resources& r) : resources(r) {}

    const Resources& resources;
    bool audioInit = false;
    bool open = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks;
    std::unique_ptr<Mix_Music, MusicFree> music;
    // Clips that were not found or could not be read, for effects and music alike. They are not
    // tried again, so a sound asked for often logs one error and not a stream of them.
    std::unordered_set<std::string> failed;

    std::string Resolve(std::string_view clip) {
        const std::string key(clip);
        if (failed.contains(key)) {
            return {};
        }
        const auto file = resources.ResolveFile(clip, {".wav", ".ogg", ""});
        if (!file) {
            failed.insert(key);
            Log::Error("Sound not found: " + key);
            return {};
        }
        return file->string();
    }

    // The map owns the chunk, so the pointer stays good until the destructor clears the map;
    // callers must not free it.
    Mix_Chunk* Chunk(std::string_view clip) {
        const std::string key(clip);
        if (const auto it = chunks.find(key); it != chunks.end()) {
            return it->second.get();
        }
        const std::string file = Resolve(clip);
        if (file.empty()) {
            return nullptr;
        }
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (chunk == nullptr) {
            failed.insert(key);
            Log::Error("Sound " + key + " cannot be read: " + Mix_GetError());
            return nullptr;
        }
        chunks.emplace(key, chunk);
        return chunk;
    }
};

SdlMixerAudio::SdlMixerAudio(const Resources& resources) : impl_(std::make_unique<Impl>(resources)) {
    // Each step that succeeds sets its flag, and the destructor undoes just those steps, so
    // returning early here leaves nothing behind.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return;
    }
    impl_->audioInit = true;
    // 44100 Hz stereo with a buffer of 1024 samples, which adds about 23 ms of delay.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kEffectChannels);
    impl_->open = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (impl_->open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        // Music and chunks must be freed while the mixer is still open; left to Impl's own
        // destructor they would go after Mix_CloseAudio.
        impl_->music.reset();
        impl_->chunks.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (impl_->audioInit) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlMixerAudio::IsOpen() const {
    return impl_->open;
}

std::unique_ptr<Audio> SdlMixerAudio::Create(const Resources& resources) {
    auto audio = std::make_unique<SdlMixerAudio>(resources);
    if (audio->IsOpen()) {
        return audio;
    }
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "): the game plays silently");
    return std::make_unique<NullAudio>();
}

void SdlMixerAudio::PlayMusic(std::string_view clipPath, bool loop) {
    if (!impl_->open) {
        return;
    }
    // The old music stops before the new clip is looked up, so a missing clip leaves silence, and
    // asking for the current clip starts it from the beginning.
    Mix_HaltMusic();
    impl_->music.reset();
    const std::string file = impl_->Resolve(clipPath);
    if (file.empty()) {
        return;
    }
    Mix_Music* m = Mix_LoadMUS(file.c_str());
    if (m == nullptr) {
        impl_->failed.insert(std::string(clipPath));
        Log::Error("Music " + std::string(clipPath) + " cannot be read: " + Mix_GetError());
        return;
    }
    impl_->music.reset(m);
    Mix_VolumeMusic(MixVolume(impl_->musicVolume));
    // -1 repeats without end, 1 plays the clip through once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) {
        Log::Error("Music " + std::string(clipPath) + " cannot play: " + Mix_GetError());
    }
}

void SdlMixerAudio::StopMusic() {
    if (impl_->open) {
        // The clip stays loaded until the next PlayMusic or the destructor.
        Mix_HaltMusic();
    }
}

bool SdlMixerAudio::IsMusicPlaying() const {
    return impl_->open && Mix_PlayingMusic() != 0;
}

void SdlMixerAudio::PlayOneShot(std::string_view clipPath) {
    if (!impl_->open) {
        return;
    }
    Mix_Chunk* chunk = impl_->Chunk(clipPath);
    if (chunk == nullptr) {
        return;
    }
    // The volume goes on the free channel before the sound starts on it.
    const int channel = Mix_GroupAvailable(-1);
    if (channel < 0) {
        return; // every channel busy: this effect is dropped
    }
    // A channel keeps the volume of its last effect, so it is set anew for each sound.
    Mix_Volume(channel, MixVolume(impl_->effectsVolume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerAudio::SetVolume(AudioChannel channel, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (channel == AudioChannel::Music) {
        impl_->musicVolume = volume;
        if (impl_->open) {
            Mix_VolumeMusic(MixVolume(volume));
        }
    } else {
        // Read when the next effect starts; effects already sounding keep their volume, while
        // music changes at once.
        impl_->effectsVolume = volume;
    }
}

float SdlMixerAudio::Volume(AudioChannel channel) const {
    return channel == AudioChannel::Music ? impl_->musicVolume : impl_->effectsVolume;
}

} // namespace engine

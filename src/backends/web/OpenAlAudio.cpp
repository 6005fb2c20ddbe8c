/*
 * Turns clip names into sound: a name is resolved to a file, decoded into an OpenAL buffer and
 * attached to a source. Effects keep their buffers and share a ring of sources; music has one
 * source and one buffer of its own. A track with no file goes through an asynchronous fetch, and
 * the last name asked for decides on arrival whether it still starts. Effects and music share one
 * set of failed names, which are not tried again. Playback depends on the constructor having made
 * the music source, which is what IsOpen tests.
 */
#include "backends/web/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/LaterAssets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/OggFile.h"
#include "engine/audio/WavFile.h"

namespace engine {

namespace {
constexpr size_t kEffectSources = 16;

// A channel count other than 1 is taken as stereo and a depth other than 8 as 16 bits, so the
// decoders must deliver nothing else. Two channels at 16 bits give AL_FORMAT_STEREO16.
ALenum FormatOf(const WavClip& clip) {
    if (clip.channels == 1) {
        return clip.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    }
    return clip.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}
} // namespace

struct OpenAlAudio::Impl {
    explicit Impl(const Resources& r) : resources(r) {}

    // A music file on its way from the page's server; `owner` is cleared when the audio goes first.
    struct MusicFetch {
        Impl* owner = nullptr;
        std::string clip;
    };

    const Resources& resources;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint music = 0;
    std::array<ALuint, kEffectSources> effects{};
    // Where the next search for a free source begins; kept between calls so that effects go round
    // the ring.
    size_t nextEffect = 0;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::unordered_map<std::string, ALuint> buffers;
    std::unordered_set<std::string> failed;
    // The music: only the playing track is kept decoded (a minute and a half of stereo is some
    // 30 MB in the browser's audio), the one asked for, and whether it loops.
    ALuint musicBuffer = 0;
    // The track musicBuffer holds, empty when it holds none.
    std::string musicClip;
    // The last track asked for, empty after StopMusic. Arrived compares it with the clip that came
    // in.
    std::string wantedMusic;
    bool musicLoop = true;
    // Fetches under way. Each record is also the userData of its fetch, and OnFetched deletes it,
    // not this list.
    std::vector<MusicFetch*> fetches;

    // The file decoded into a new buffer; 0 when it cannot be read (logged once, `key` marked failed).
    ALuint Decode(const std::string& key, const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        WavClip clip;
        std::string error;
        // The extension alone picks the decoder, and the comparison is case-sensitive: anything
        // but ".ogg" is parsed as WAV.
        const bool ogg = file.extension() == ".ogg";
        if (!(ogg ? DecodeOgg(bytes, clip, &error) : ParseWav(bytes, clip, &error))) {
            failed.insert(key);
            Log::Error("Sound " + key + " cannot be read: " + error);
            return 0;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the decoded clip may go when this method returns.
        alBufferData(buffer, FormatOf(clip), clip.samples.data(), static_cast<ALsizei>(clip.samples.size()),
                     clip.sampleRate);
        return buffer;
    }

    std::optional<std::filesystem::path> Find(std::string_view clip) const {
        return resources.ResolveFile(clip, {".wav", ".ogg", ""});
    }

    // An effect's buffer, kept once decoded; 0 when it cannot be played (logged once).
    ALuint Buffer(std::string_view clip) {
        const std::string key(clip);
        if (const auto it = buffers.find(key); it != buffers.end()) {
            return it->second;
        }
        if (failed.contains(key)) {
            return 0;
        }
        const auto file = Find(clip);
        // This test comes before the one that marks the clip failed: once in that set, the clip
        // would stay silent even after its package is in.
        if (!file && later::Coming()) {
            return 0; // in a package still on its way: silent this once, played once it is in
        }
        if (!file) {
            failed.insert(key);
            Log::Error("Sound not found: " + key);
            return 0;
        }
        const ALuint buffer = Decode(key, *file);
        if (buffer != 0) {
            buffers.emplace(key, buffer);
        }
        return buffer;
    }

    // Starts the track from its beginning. When it is the one already decoded, the buffer is used
    // again and the file is not read.
    void StartMusic(const std::string& clip, const std::filesystem::path& file) {
        alSourceStop(music);
        // The buffer is detached first, since OpenAL refuses to delete one that a source still
        // holds.
        alSourcei(music, AL_BUFFER, 0);
        if (musicClip != clip) {
            if (musicBuffer != 0) {
                alDeleteBuffers(1, &musicBuffer);
            }
            musicBuffer = Decode(clip, file);
            // After a failed decode the name is cleared along with the buffer, so the two keep
            // telling the same story.
            musicClip = musicBuffer != 0 ? clip : std::string();
        }
        if (musicBuffer == 0) {
            return;
        }
        alSourcei(music, AL_BUFFER, static_cast<ALint>(musicBuffer));
        alSourcei(music, AL_LOOPING, musicLoop ? AL_TRUE : AL_FALSE);
        alSourcef(music, AL_GAIN, musicVolume);
        alSourcePlay(music);
    }

    // The page packs no music (it would hold up the first frame): a track comes from the page's
    // server the first time it plays, as <clip>.ogg beside the page, and is kept in the generated
    // assets' folder from then on.
    void FetchMusic(const std::string& clip) {
        // Asking twice for a track on its way makes no second download; wantedMusic and musicLoop
        // already carry the newer request.
        for (const MusicFetch* f : fetches) {
            if (f->clip == clip) {
                return; // on its way already
            }
        }
        auto* record = new MusicFetch{this, clip};
        fetches.push_back(record);
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, "GET", sizeof attr.requestMethod - 1);
        // The whole answer is held in memory, which OnFetched needs to read it through data and
        // numBytes.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        // Success and failure share one handler, so the record is freed either way; the status
        // tells them apart.
        attr.onsuccess = &OnFetched;
        attr.onerror = &OnFetched;
        attr.userData = record;
        emscripten_fetch(&attr, (clip + ".ogg").c_str());
    }

    static void OnFetched(emscripten_fetch_t* fetch) {
        auto* record = static_cast<MusicFetch*>(fetch->userData);
        // The record leaves the list before Arrived runs, so IsMusicPlaying no longer counts the
        // track as on its way. The record and the fetch are released last, because Arrived works
        // on references to the clip name and the bytes they own.
        if (Impl* self = record->owner) {
            std::erase(self->fetches, record);
            self->Arrived(record->clip,
                          fetch->status == 200 ? std::string_view(fetch->data, fetch->numBytes)
                                               : std::string_view(),
                          fetch->status);
        }
        delete record;
        emscripten_fetch_close(fetch);
    }

    // Saves a fetched track and plays it from that file. Any status but 200, such as 404, marks
    // the clip failed, so PlayMusic does not fetch it again.
    void Arrived(const std::string& clip, std::string_view bytes, unsigned short status) {
        if (status != 200) {
            failed.insert(clip);
            Log::Error("Sound not found: " + clip + " (the page's server answered " + std::to_string(status) +
                       ")");
            return;
        }
        const std::filesystem::path file =
            std::filesystem::path(ROLLWAY_GENERATED_ASSETS_DIR) / (clip + ".ogg");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // StartMusic reads it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Another track may have been asked for, or the music stopped, during the download; then
        // the file is only stored.
        if (wantedMusic == clip) {
            StartMusic(clip, file);
        }
    }
};

// Each early return leaves the music source at 0, so IsOpen says no, and the destructor releases
// whatever was opened until then.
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
    for (Impl::MusicFetch* f : impl_->fetches) {
        f->owner = nullptr; // the fetch finishes on its own and frees its record
    }
    if (IsOpen()) {
        // Sources go before buffers, because a buffer still attached to a source cannot be
        // deleted.
        alSourceStop(impl_->music);
        alDeleteSources(1, &impl_->music);
        for (ALuint source : impl_->effects) {
            alSourceStop(source);
        }
        alDeleteSources(static_cast<ALsizei>(impl_->effects.size()), impl_->effects.data());
        for (auto& [path, buffer] : impl_->buffers) {
            alDeleteBuffers(1, &buffer);
        }
        if (impl_->musicBuffer != 0) {
            alDeleteBuffers(1, &impl_->musicBuffer);
        }
    }
    if (impl_->context != nullptr) {
        // A context must not be current when it is destroyed, and the device can close only once
        // its contexts are gone.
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

// The old track stops at once, even if the new one must be fetched first or is known to fail;
// until it starts there is silence.
void OpenAlAudio::PlayMusic(std::string_view clipPath, bool loop) {
    if (!IsOpen()) {
        return;
    }
    alSourceStop(impl_->music);
    const std::string clip(clipPath);
    impl_->wantedMusic = clip;
    // Kept in the shared state because StartMusic may run much later, when a fetch arrives.
    impl_->musicLoop = loop;
    if (impl_->failed.contains(clip)) {
        return;
    }
    if (const auto file = impl_->Find(clip)) {
        impl_->StartMusic(clip, *file);
    } else {
        impl_->FetchMusic(clip);
    }
}

// Only the source stops. The decoded track stays, so asking for it again needs no new decode.
void OpenAlAudio::StopMusic() {
    impl_->wantedMusic.clear(); // a track still on its way stays silent when it comes
    if (IsOpen()) {
        alSourceStop(impl_->music);
    }
}

bool OpenAlAudio::IsMusicPlaying() const {
    if (!IsOpen()) {
        return false;
    }
    // After StopMusic the wanted name is empty, so a download still running for the old track does
    // not count as playing.
    for (const Impl::MusicFetch* f : impl_->fetches) {
        if (f->clip == impl_->wantedMusic) {
            return true; // it starts when it arrives
        }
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
    // Tries each source at most once, from where the last call left off. With nextEffect at 15 and
    // that source busy, the index wraps to 0; if source 0 is free the effect plays there and the
    // next search starts at 1.
    for (size_t tried = 0; tried < impl_->effects.size(); ++tried) {
        const ALuint source = impl_->effects[impl_->nextEffect];
        impl_->nextEffect = (impl_->nextEffect + 1) % impl_->effects.size();
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) {
            continue;
        }
        // The source is not playing here, which OpenAL requires before its buffer may be changed.
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(source, AL_GAIN, impl_->effectsVolume);
        alSourcePlay(source);
        return;
    }
    // Every source busy: this effect is dropped.
}

// The value is kept even when no audio is open. Music changes at once; effects already playing
// keep their gain, and the new one applies from the next PlayOneShot.
void OpenAlAudio::SetVolume(AudioChannel channel, float volume) {
    // Out-of-range values are pulled to the nearest end: 1.5 becomes 1 and -0.2 becomes 0.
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

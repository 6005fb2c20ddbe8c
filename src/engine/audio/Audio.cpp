/*
 * Keeps the process's one audio backend in a function-local static that starts as a NullAudio and
 * is never null, so Global dereferences it unchecked.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/NullAudio.h"

namespace engine {

namespace {
std::unique_ptr<Audio>& GlobalSlot() {
    static std::unique_ptr<Audio> audio = std::make_unique<NullAudio>();
    return audio;
}
} // namespace

Audio& Audio::Global() {
    return *GlobalSlot();
}

std::unique_ptr<Audio> Audio::SetGlobal(std::unique_ptr<Audio> audio) {
    if (!audio) {
        audio = std::make_unique<NullAudio>();
    }
    // After the swap the parameter holds the previous backend, and returning it passes ownership
    // to the caller.
    std::swap(GlobalSlot(), audio);
    return audio;
}

} // namespace engine

#pragma once
// OGG Vorbis files decoded to 16-bit PCM (stb_vorbis, Debian's libstb-dev), for audio backends
// that take raw samples (OpenAL in the browser) and the sound files' test.

#include <string>
#include <string_view>

#include "engine/audio/WavFile.h"

namespace engine {

// False, with the cause in *error, for anything but an OGG Vorbis stream of 1 or 2 channels.
bool DecodeOgg(std::string_view bytes, WavClip& clip, std::string* error);

} // namespace engine

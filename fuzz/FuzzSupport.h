#pragma once
// What every fuzz target shares: a quiet log, the input as text, and a scratch folder of its own
// (the fuzzer runs several processes at once).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "engine/Log.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Silences stderr once; the lines still reach any sink a target installs.
inline void QuietLog() {
    static const bool quiet = [] {
        engine::Log::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
}

// A folder for this process, under /dev/shm when there is one (memory, no disk wear).
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto path = base / ("rollway-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return dir;
}

// Splits the input at each separator line "\n===\n" into at most count pieces; missing pieces are
// empty. Lets one input carry several files.
inline std::vector<std::string_view> Pieces(std::string_view text, size_t count) {
    std::vector<std::string_view> pieces;
    constexpr std::string_view kSeparator = "\n===\n";
    while (pieces.size() + 1 < count) {
        const size_t at = text.find(kSeparator);
        if (at == std::string_view::npos) {
            break;
        }
        pieces.push_back(text.substr(0, at));
        text.remove_prefix(at + kSeparator.size());
    }
    pieces.push_back(text);
    pieces.resize(count);
    return pieces;
}

} // namespace fuzz

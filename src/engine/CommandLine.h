#pragma once
// The options every binary shares:
//   --set key=value   a settings override (repeatable; later ones win)
//   --settings FILE   the settings file
//   --data DIR        where the store and the log live (the prefs.path setting)
//   --assets DIR      the assets folder (the assets.path setting)
//   --seed N          the seed of the game-wide random source
// Each also takes the --option=value form. Everything else (commands, positional arguments, the
// binary's own options, and all that follows "--") is left in `rest`, in order, for the binary.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class CommandLine {
public:
    std::string settingsFile;
    // In command-line order; --data and --assets appear here as their settings.
    std::vector<std::pair<std::string, std::string>> overrides;
    std::optional<uint64_t> seed;
    std::vector<std::string> rest;

    // Nothing, with a message for the user in *error, when a shared option is malformed.
    // argv[0] (the program) is skipped.
    static std::optional<CommandLine> Parse(int argc, const char* const* argv, std::string* error = nullptr);
    static std::optional<CommandLine> Parse(std::span<const std::string> args, std::string* error = nullptr);

    // The shared options' help lines.
    static const char* Usage();
};

} // namespace engine

/*
 * Splits a program's arguments into the shared options and the rest. The argc form drops the
 * program name and calls the span form, which walks the arguments once, takes a value for each
 * shared option and stores it as an override, a settings file or a seed. The first malformed
 * shared option ends the parse with a message, and nothing collected so far is returned.
 */
#include "engine/CommandLine.h"

#include <charconv>
#include <string_view>

namespace engine {

std::optional<CommandLine> CommandLine::Parse(int argc, const char* const* argv, std::string* error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args, error);
}

std::optional<CommandLine> CommandLine::Parse(std::span<const std::string> args, std::string* error) {
    CommandLine result;
    auto fail = [&](std::string message) -> std::optional<CommandLine> {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The "--" itself is kept in rest, followed by everything after it, even arguments
            // that look like shared options.
            result.rest.insert(result.rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        // Splits at the first "=" only, so "--set=log.maxFileBytes=0" gives the name "--set" and
        // the value "log.maxFileBytes=0".
        if (const auto eq = name.find('='); name.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = std::string(name.substr(eq + 1));
            name = name.substr(0, eq);
        }
        const bool shared = name == "--set" || name == "--settings" || name == "--data" ||
                            name == "--assets" || name == "--seed";
        if (!shared) {
            // The whole argument is passed on, including any "=value". The argument after it is
            // examined on its own, so a shared option there is still taken.
            result.rest.push_back(arg);
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = std::move(*inlineValue);
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value whatever it looks like: "--seed --data"
            // tries to read "--data" as the seed and fails.
            value = args[++i];
        } else {
            return fail(std::string(name) + " needs a value");
        }
        if (name == "--set") {
            // The key must not be empty but the value may be: "key=" sets an empty text, while
            // "=value" is refused. This is why --set comes before the general check for an empty
            // value.
            const auto eq = value.find('=');
            if (eq == std::string::npos || eq == 0) {
                return fail("--set needs key=value, got \"" + value + "\"");
            }
            result.overrides.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (value.empty()) {
            return fail(std::string(name) + " needs a value");
        } else if (name == "--settings") {
            result.settingsFile = value;
        } else if (name == "--data") {
            // Goes into the same list as --set, which keeps the command-line order between "--data
            // DIR" and "--set prefs.path=DIR".
            result.overrides.emplace_back("prefs.path", value);
        } else if (name == "--assets") {
            result.overrides.emplace_back("assets.path", value);
        } else {
            // Only --seed is left at this point; a name added to the shared list needs its own
            // branch above.
            uint64_t seed = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            // The whole text must be used up, so "12x" is refused although 12 was read. A minus
            // sign or a number too large for 64 bits sets ec.
            if (ec != std::errc() || end != value.data() + value.size()) {
                return fail("--seed needs a whole number from 0 to 18446744073709551615, got \"" + value +
                            "\"");
            }
            result.seed = seed;
        }
    }
    return result;
}

const char* CommandLine::Usage() {
    return "  --set key=value   override a setting (repeatable)\n"
           "  --settings FILE   read settings from FILE (JSON)\n"
           "  --data DIR        folder of the store and the log (setting prefs.path)\n"
           "  --assets DIR      assets folder (setting assets.path)\n"
           "  --seed N          seed of the random source\n";
}

} // namespace engine

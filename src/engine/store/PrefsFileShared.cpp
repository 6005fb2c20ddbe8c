// What both backends of the store's file share: the name a damaged file is moved to and the lines
// that say so.
#include "engine/store/PrefsFile.h"

#include "engine/Log.h"

#include <ctime>
#include <fmt/format.h>

namespace engine {

std::string PrefsFile::CorruptName(const std::string& path, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return path + ".corrupt-" + stamp;
}

bool PrefsFile::SetAside(const std::string& path, const std::string& reason) {
    std::string movedTo;
    if (!MoveAside(path, movedTo)) {
        Log::Error(fmt::format("Prefs: {} is not a valid store ({}) and cannot be moved aside; "
                               "keeping the values in memory",
                               path, reason));
        return false;
    }
    Log::Error(fmt::format("Prefs: {} is not a valid store ({}); moved it to {} and started an empty store",
                           path, reason, movedTo));
    return true;
}

} // namespace engine

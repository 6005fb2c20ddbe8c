// The name of a moved-aside store, the same whichever backend keeps the file.
#include "platform/PrefsFile.h"

#include <ctime>

namespace engine {

std::string PrefsFile::CorruptName(const std::string& path, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return path + ".corrupt-" + stamp;
}

} // namespace engine

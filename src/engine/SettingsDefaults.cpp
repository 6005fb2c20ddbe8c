// The built-in value of every setting of the engine itself: HTTP, the log, the store, the assets,
// the window. The game and the servers add theirs (online/GameSettings.h, server/ServerSettings.h).
#include "engine/Settings.h"

#ifndef ROLLWAY_DEFAULT_ASSETS_DIR
#define ROLLWAY_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {

std::vector<SettingDefault> EngineSettings() {
    using T = SettingType;
    return {
        {"http.timeoutSeconds", T::Float, "30"},
        // A reply body larger than this fails like a transport error (the transfer is cut off).
        {"http.maxReplyBytes", T::Int, "1048576"},
        // The log file becomes log.1 once it holds this much; the two together stay bounded.
        {"log.maxFileBytes", T::Int, "4194304"},
        {"prefs.path", T::String, UserDataFolder()},
        {"assets.path", T::String, ROLLWAY_DEFAULT_ASSETS_DIR},
        // Desktop window.
        {"window.width", T::Int, "540"},
        {"window.height", T::Int, "960"},
        {"window.fullscreen", T::Bool, "false"},
        // No frame pacing: the loop draws as fast as the machine can (for measuring a frame's cost).
        {"window.unpaced", T::Bool, "false"},
    };
}

} // namespace engine

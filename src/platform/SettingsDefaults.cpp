// The built-in value of every setting. Tools and tests rely on these keys; add new ones here.
#include "platform/Settings.h"

#ifndef ROLLWAY_DEFAULT_ASSETS_DIR
#define ROLLWAY_DEFAULT_ASSETS_DIR "assets"
#endif

namespace engine {

std::vector<SettingDefault> BuiltInSettings() {
    using T = SettingType;
    return {
        // Game server client.
        {"gameServer.ipPort", T::String, "http://127.0.0.1:8610"},
        // The signature prefix: a development value; real servers get theirs from a settings file.
        {"gameServer.signForward", T::String, "rollway-dev-", true},
        {"gameServer.sign", T::String, "sign"},
        {"gameServer.gameId", T::Int, "1"},
        {"gameServer.isUseLocal", T::Bool, "false"},
        // Web account client.
        {"webAccount.url", T::String, "http://127.0.0.1:8620"},
        {"webAccount.testUrl", T::String, "http://127.0.0.1:8620"},
        {"webAccount.isTest", T::Bool, "false"},
        // Native bridge: on desktop the built-in host plays the native side.
        {"bridge.isDebug", T::Bool, "false"},
        {"bridge.isShowShare", T::Bool, "true"},
        {"bridge.packageName", T::String, "com.rollway.game"},
        // Empty: the desktop host derives the user id from the device id.
        {"bridge.userId", T::String, ""},
        // grant, fail or delay (grants after 1 s).
        {"bridge.rewardedAd", T::String, "delay"},
        // Hub values.
        {"profile.maxLevelID", T::Int, "14"},
        {"profile.watchOneRewardGold", T::Int, "25"},
        {"http.timeoutSeconds", T::Float, "30"},
        {"prefs.path", T::String, UserDataFolder()},
        {"assets.path", T::String, ROLLWAY_DEFAULT_ASSETS_DIR},
        // Desktop window.
        {"window.width", T::Int, "540"},
        {"window.height", T::Int, "960"},
        {"window.fullscreen", T::Bool, "false"},
    };
}

} // namespace engine

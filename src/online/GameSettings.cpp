#include "online/GameSettings.h"

#include <vector>

#include "engine/Settings.h"
#include "online/ProtocolSettings.h"

std::vector<engine::SettingDefault> GameSettingDefaults() {
    using T = engine::SettingType;
    std::vector<engine::SettingDefault> table = {
        // Game server client.
        {"gameServer.ipPort", T::String, "http://127.0.0.1:8610"},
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
        // How long after the bridge starts the desktop host reports the user id (0: at once).
        {"bridge.userIdDelaySeconds", T::Float, "0"},
        // grant, fail or delay (grants after 1 s).
        {"bridge.rewardedAd", T::String, "delay"},
        // The account e-mail the desktop host reports at start; empty reports none.
        {"bridge.googleMail", T::String, ""},
        // The 6-character token of each analytics event, by its readable name. The three per-level
        // events (PassLevel, FailLevel, RecoverLevel + the level) go out by name and have none.
        {"analytics.EnterLoading", T::String, "ujzde8"},
        {"analytics.FinishLoading", T::String, "gxd6nc"},
        {"analytics.EnterLevel1", T::String, "f10epf"},
        {"analytics.EnterLevel2", T::String, "91dhod"},
        {"analytics.EnterLevel3FromMain", T::String, "zdoc9i"},
        {"analytics.EnterLevel3", T::String, "s0j8ht"},
        {"analytics.TryShieldLevel", T::String, "9lgmxg"},
        {"analytics.JoinCountrySuccess", T::String, "9edn58"},
        {"analytics.HaveVoteInMain", T::String, "1u33xt"},
        {"analytics.HaveVoteInGame", T::String, "plpft7"},
        {"analytics.HaveBackMain", T::String, "5v2seh"},
        {"analytics.OpenStateBox", T::String, "60kvj5"},
        {"analytics.OpenCountryBox", T::String, "0ce9uv"},
        {"analytics.SuccessLevel2", T::String, "w53efr"},
        {"analytics.ReachLevel2Gold1", T::String, "4edt2s"},
        {"analytics.ReachLevel2Gold2", T::String, "ywb3wk"},
        {"analytics.RecoverLevel1", T::String, "h5dnsi"},
        {"analytics.RecoverLevel2", T::String, "pzz5fk"},
        {"analytics.Recover2GameLevel1", T::String, "2z9ri1"},
        {"analytics.Recover2GameLevel2", T::String, "9r0wyo"},
        {"analytics.Recover2FailLevel1", T::String, "jfljoo"},
        {"analytics.Recover2FailLevel2", T::String, "a5lqsa"},
        {"analytics.SuccessPass", T::String, "j08xui"},
        {"analytics.ReachLevel1Gold1", T::String, "6d39zz"},
        {"analytics.ReachLevel1Gold2", T::String, "zzg4zd"},
        {"analytics.SuccessLevel1", T::String, "men2kh"},
        {"analytics.EnterSelectedCountryScene", T::String, "vdgaj8"},
        {"analytics.Success2RateGoldLevel1", T::String, "gxbeny"},
        {"analytics.Success2RateGold2GameLevel1", T::String, "jqwx4h"},
        {"analytics.BuyRoad", T::String, "h5344t"},
        {"analytics.BuySkin", T::String, "fjgvq4"},
        {"analytics.BuyGift", T::String, "k7bn7x"},
        {"analytics.Gift1001", T::String, "j8b7tf"},
        {"analytics.Gift1002", T::String, "q7xkwo"},
        {"analytics.Gift2001", T::String, "886vom"},
        {"analytics.Gift2002", T::String, "pzom75"},
        {"analytics.Gift2003", T::String, "wbbr4q"},
        {"analytics.100Gold", T::String, "mw2wxf"},
        {"analytics.500Gold", T::String, "ogo4mv"},
        {"analytics.900Gold", T::String, "n4a4wf"},
        {"analytics.1kGold", T::String, "hym4l1"},
        {"analytics.1.5kGold", T::String, "vfz3zf"},
        {"analytics.2kGold", T::String, "kkibj3"},
        {"analytics.2.5kGold", T::String, "j4wj99"},
        {"analytics.3kGold", T::String, "ibag7i"},
        {"analytics.4kGold", T::String, "1mnbqn"},
        {"analytics.5kGold", T::String, "s6puq8"},
        {"analytics.6kGold", T::String, "0idw37"},
        {"analytics.8kGold", T::String, "06i8j7"},
        {"analytics.9kGold", T::String, "6b2laj"},
        {"analytics.1WGold", T::String, "lj4h9d"},
        {"analytics.1.5WGold", T::String, "u7794g"},
        {"analytics.2WGold", T::String, "9dpmrc"},
        {"analytics.2.5WGold", T::String, "g629be"},
        {"analytics.3WGold", T::String, "2u66mr"},
        {"analytics.4WGold", T::String, "26846p"},
        {"analytics.5WGold", T::String, "7q9m2i"},
        {"analytics.6WGold", T::String, "0hz2ue"},
        // The loading screen leaves this long after it starts at the latest, whatever the web
        // account server does; while a first run is restoring a returning player's profile it waits
        // up to the second time instead.
        {"loading.maxWaitSeconds", T::Float, "10"},
        {"loading.firstRunWaitSeconds", T::Float, "15"},
        // The loading bar's fill time (the page, its assets in memory already, sets it shorter).
        {"loading.barSeconds", T::Float, "5"},
        // Hub values.
        {"profile.maxLevelID", T::Int, "14"},
        {"profile.watchOneRewardGold", T::Int, "25"},
        // The road theme a race starts on (1 to 5); 0, as shipped, races the road in use. For level
        // designers, screenshots and the gallery: `--set race.theme=3`.
        {"race.theme", T::Int, "0"},
    };
    const auto signing = SigningSettingDefaults();
    // The signing keys stand beside the game server's address, as a settings file writes them.
    table.insert(table.begin() + 1, signing.begin(), signing.end());
    return table;
}

void RegisterGameSettings() {
    // The analytics events go out under their tokens; an event without one is still expected.
    engine::AddSettingDefaults(GameSettingDefaults(), {"analytics."});
}

#include "race/GameMgr.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "profile/UserManager.h"
#include "track/RoadMgr.h"
#include "track/RoadSkin.h"

engine::Handle<GameMgr> GameMgr::Ins;

void GameMgr::Awake() {
    Ins = this;
}

void GameMgr::Start() {
    StartGame();
}

void GameMgr::OnDestroy() {
    if (Ins.Get() == this) {
        Ins = nullptr;
    }
}

int GameMgr::RaceLevel(UserManager& hub) {
    const int stored = hub.curLevelID;
    const int level = std::clamp(stored, 1, std::max(1, hub.maxLevelID));
    if (level != stored) {
        // A damaged store would otherwise start a level without a row: an empty road, no finish.
        engine::Log::Warning(fmt::format("GameMgr: the stored level {} is outside 1 to {}; level {} is raced",
                                         stored, hub.maxLevelID, level));
        hub.SetGameLevel(level);
    }
    hub.curGameLevelID = level;
    return level;
}

int GameMgr::RaceTheme(bool warn) {
    constexpr int shipped = static_cast<int>(RoadSkin::F1);
    const int theme = engine::Settings::Global().GetInt("race.theme", shipped);
    if (theme < 1 || theme > RoadSkinCount) {
        if (!warn) {
            return shipped;
        }
        engine::Log::Warning(fmt::format("GameMgr: race.theme {} is not a theme (1 to {}); theme {} is raced",
                                         theme, RoadSkinCount, shipped));
        return shipped;
    }
    return theme;
}

void GameMgr::StartGame() {
    UserManager* hub = UserManager::Ins;
    if (!RoadMgr::Ins || hub == nullptr) {
        return;
    }
    const int level = RaceLevel(*hub);
    // The race starts on the F1 theme (the profile's road skin is for the main screen); a designer
    // or a screenshot may pick another with the setting "race.theme".
    RoadMgr::Ins->StartLevel(level, RaceTheme(), hub->usingBallSkinID, hub->myCountryID());
}

#include "race/GameMgr.h"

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

void GameMgr::StartGame() {
    const UserManager* hub = UserManager::Ins;
    if (!RoadMgr::Ins || hub == nullptr) {
        return;
    }
    // The race always runs on the F1 theme; the profile's road skin is for the main screen.
    RoadMgr::Ins->StartLevel(hub->curLevelID, static_cast<int>(RoadSkin::F1), hub->usingBallSkinID,
                             hub->myCountryID());
}

/*
 * Shared helpers for the result boxes, covering analytics, sound, config lookups, leaving the
 * race, paying gold and adverts. They reach the game through global instances and check each for
 * null first, so a box can call them without its own checks and gets a no-op, 0, false or an empty
 * string when a manager is absent.
 */
#include "ui/screens/results/RaceBoxRules.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/LevelCfg.h"
#include "config/LevelNameCfg.h"
#include "engine/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "storage/DataSaveManager.h"
#include "ui/common/ScreenAnalytics.h"

namespace raceboxes {

void Send(const std::string& readableName) {
    ScreenAnalytics::Send(readableName);
}

void SendWithParameter(const std::string& readableName, const std::string& key, const std::string& value) {
    if (UserManager::Ins == nullptr) {
        return;
    }
    // The event's identifier is looked up in the settings under the readable name, so
    // "SuccessPass" reads "analytics.SuccessPass"; a new event needs its own entry there.
    UserManager::Ins->analytics().SendEventWithParameter(
        engine::Settings::Global().GetString("analytics." + readableName), readableName, key, value);
}

void SendLevel(const std::string& readableName) {
    if (AllSdkManager::Ins != nullptr && UserManager::Ins != nullptr) {
        AllSdkManager::Ins->SendLevelEvent(readableName, UserManager::Ins->RaceLevelID());
    }
}

void Play(int audioIndex) {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(audioIndex);
    }
}

int AiAmount(int levelId) {
    if (!CfgMgr::Instance) {
        return 0;
    }
    const auto row = CfgMgr::Instance->Get<LevelCfg>(CfgType::Level, levelId);
    return row ? row->AiAmount : 0;
}

std::string LevelName(int levelId) {
    if (!CfgMgr::Instance) {
        return "";
    }
    const auto row = CfgMgr::Instance->Get<LevelNameCfg>(CfgType::LevelName, levelId);
    return row ? row->name : "";
}

void LeaveTo(const std::string& scene) {
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->Clear();
    }
    engine::SceneManager::LoadScene(scene);
}

// Adds only the part above the race's own coins but returns the whole: 40 coins at rate 5 add 160
// and return 200. At rate 1 or with no coins nothing is added. No record of the payment is kept
// here, so each call pays again.
int PayMultipliedGold() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return 0;
    }
    // The products are computed in long long so they cannot overflow int midway; the results must
    // still fit an int.
    const long long coins = hub->curGameGoldID;
    const long long extra = coins * (hub->goldRate - 1);
    if (extra > 0) {
        hub->ChangeGold(static_cast<int>(extra));
    }
    return static_cast<int>(coins * hub->goldRate);
}

// True means the request was passed on, not that the advert was watched. On false neither callback
// runs.
bool ShowRewardAD(std::function<void()> success, std::function<void()> fail) {
    if (AllSdkManager::Ins == nullptr) {
        return false;
    }
    AllSdkManager::Ins->ShowRewardAD(std::move(success), std::move(fail));
    return true;
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

std::string Word(int id) {
    return UserManager::Ins != nullptr ? UserManager::Ins->GetWordWithID(id) : std::string();
}

// Sets the caller's flag in memory even when there is no storage to keep it.
void StoreFlag(bool& flag, const char* key) {
    flag = true;
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->SetIntDataWithKey(key, 1);
    }
}

} // namespace raceboxes

// UserManager: loading the profile at start, the login, and the whole-profile save.

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/CommonFunc.h"
#include "framework/Utils.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"

using engine::PlayerPrefs;

namespace {

// The first-run marker: absent or 0 until the first run has been handled, then 1. Written straight
// to the platform store, never sent to the game server.
constexpr const char* kNewInstallKey = "isNewInstall";

// How long a first-run load waits for the native layer's user id before it goes on without it.
constexpr double kUserIdWaitSeconds = 5.0;
// How long single-value reads go to the game server on a first run.
constexpr float kFirstRunWindowSeconds = 10.0f;

using List = std::vector<int> UserManager::*;

} // namespace

void UserManager::HookStore() {
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->isNewInstall = [] {
            return UserManager::Ins != nullptr && UserManager::Ins->isNewInstall;
        };
    }
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->needAutoSaveLocal = [] {
            return UserManager::Ins != nullptr && UserManager::Ins->needAutoSaveLocal;
        };
    }
}

// The timed first GetData can run before the native layer has reported the user id; a first run
// fetched under an empty id would find nothing on the server, and the lists fetched later under the
// real id would not stand in for the values it lost. In debug mode the server client makes its own
// id at start, so there is nothing to wait for.
bool UserManager::ShouldWaitForUserId() const {
    const ServerDataMgr* server = ServerDataMgr::Ins;
    return server != nullptr && !server->IsUseLocal && server->GetUid().empty() &&
           !engine::Settings::Global().GetBool("bridge.isDebug");
}

engine::Routine UserManager::WaitForUserIdThenLoad() {
    const double deadline = engine::Time::UnscaledTime() + kUserIdWaitSeconds;
    co_await engine::WaitUntil([deadline] {
        return ServerDataMgr::Ins == nullptr || !ServerDataMgr::Ins->GetUid().empty() ||
               engine::Time::UnscaledTime() >= deadline;
    });
    waitingForUid_ = false;
    waitRoutine_ = {};
    Load();
}

void UserManager::GetData() {
    if (waitingForUid_) {
        // The bridge calls GetData right after it has handed the id over: load now, once.
        StopRoutine(waitRoutine_);
        waitRoutine_ = {};
        waitingForUid_ = false;
    } else if (!firstRunStarted_ && PlayerPrefs::GetInt(kNewInstallKey, 0) == 0 && ShouldWaitForUserId()) {
        waitingForUid_ = true;
        waitRoutine_ = StartRoutine(WaitForUserIdThenLoad());
        return;
    }
    Load();
}

void UserManager::Load() {
    HookStore();
    DataSaveManager* store = DataSaveManager::Ins;
    if (store == nullptr) {
        engine::Log::Error("UserManager: no DataSaveManager; the profile keeps its starting values");
        return;
    }
    // One first run per app run: a later GetData (the bridge's, once the id is in) reads the phone.
    const bool markerUnset = !firstRunStarted_ && PlayerPrefs::GetInt(kNewInstallKey, 0) == 0;
    const ServerDataMgr* server = ServerDataMgr::Ins;
    const bool localMode = server != nullptr && server->IsUseLocal;
    const bool canFetch = server != nullptr && !server->IsUseLocal && !server->GetUid().empty();
    if (markerUnset && !localMode && !canFetch) {
        engine::Log::Warning("UserManager: no user id yet; the profile is read from the phone and the first "
                             "run waits for the id");
    }
    isNewInstall = markerUnset && (localMode || canFetch);
    const bool trackFirstRun = isNewInstall && canFetch;
    if (isNewInstall) {
        firstRunStarted_ = true;
        needAutoSaveLocal = true;
    }
    SetHeldRules(*store);
    if (trackFirstRun) {
        engine::Handle<UserManager> self(this);
        store->BeginFirstRun([self] {
            if (UserManager* hub = self.Get()) {
                hub->FirstRunComplete();
            }
        });
    }

    // Server deliveries can arrive after the hub is gone: each one checks first.
    engine::Handle<UserManager> self(this);
    auto toInt = [self](int UserManager::*field) {
        return [self, field](int value) {
            if (UserManager* hub = self.Get()) {
                hub->*field = value;
            }
        };
    };
    auto toBool = [self](bool UserManager::*field) {
        return [self, field](int value) {
            if (UserManager* hub = self.Get()) {
                hub->*field = value == 1;
            }
        };
    };
    // Each list is delivered from the phone at once and again from the server's copy. On a first
    // run only the server's copy is written back: the phone's list (the default, there) must not
    // overwrite the server's before its reply is in.
    auto toList = [self](List field, const char* key) {
        return [self, field, key](const std::vector<int>& list, DataSaveManager::ListSource source) {
            UserManager* hub = self.Get();
            if (hub == nullptr) {
                return;
            }
            auto& target = hub->*field;
            target.clear();
            target.insert(target.end(), list.begin(), list.end());
            if (hub->needAutoSaveLocal && source == DataSaveManager::ListSource::Server &&
                DataSaveManager::Ins != nullptr) {
                DataSaveManager::Ins->SetListIntDataWithKey(key, target);
            }
        };
    };

    // A damaged store (or server copy) can name a level without a row; the nearest level is read.
    store->GetIntDataWithKey("curLevelID", 1, [self](int value) {
        UserManager* hub = self.Get();
        if (hub == nullptr) {
            return;
        }
        const int level = std::clamp(value, 1, std::max(1, hub->maxLevelID));
        if (level != value) {
            engine::Log::Warning(
                fmt::format("UserManager: the stored level {} is outside 1 to {}; level {} is read", value,
                            hub->maxLevelID, level));
        }
        hub->curLevelID = level;
    });
    store->GetIntDataWithKey("myCountryID", 101, [self](int value) {
        if (UserManager* hub = self.Get()) {
            hub->SetMyCountryID(value);
        }
    });
    store->GetFloatDataWithKey("musicProgress", 0.5f, [self](float value) {
        if (UserManager* hub = self.Get()) {
            hub->musicProgress = value;
        }
    });
    store->GetIntDataWithKey("isEffectOn", 1, toBool(&UserManager::isEffectOn));
    store->GetIntDataWithKey("isShakeOn", 1, toBool(&UserManager::isShakeOn));
    store->GetIntDataWithKey("isGhostOn", 1, toBool(&UserManager::isGhostOn));
    store->GetIntDataWithKey("isReducedMotion", 0, toBool(&UserManager::isReducedMotion));
    store->GetIntDataWithKey("colourVision", 0, [self](int value) {
        if (UserManager* hub = self.Get()) {
            hub->colourVision = ColourVisionFrom(value);
        }
    });
    languageID = CommonFunc::GetUseLanguage();
    store->GetIntDataWithKey("usingBallSkinID", 101, toInt(&UserManager::usingBallSkinID));
    store->GetIntDataWithKey("goldCnt", 0, toInt(&UserManager::goldCnt));
    store->GetListIntDataWithKey("haveMallItemIDList", {1, 101},
                                 toList(&UserManager::haveMallItemIDList, "haveMallItemIDList"));
    store->GetIntDataWithKey("usingRoadSkinID", 1, toInt(&UserManager::usingRoadSkinID));
    store->GetIntDataWithKey("contributionScore", 0, toInt(&UserManager::contributionScore));
    store->GetIntDataWithKey("haveVoteCnt", 0, toInt(&UserManager::haveVoteCnt));
    store->GetIntDataWithKey("tryPlayBallSkin", 1, toInt(&UserManager::tryPlayBallSkin));
    store->GetIntDataWithKey("tryPlayRoadSkin", 1, toInt(&UserManager::tryPlayRoadSkin));
    store->GetIntDataWithKey("shieldCnt", 1, toInt(&UserManager::shieldCnt));
    store->GetIntDataWithKey("recoverCntInGame", 3, toInt(&UserManager::recoverCntInGame));
    store->GetIntDataWithKey("noADStopTime", 0, toInt(&UserManager::noADStopTime));
    store->GetIntDataWithKey("recoverLimitlessStopTime", 0, toInt(&UserManager::recoverLimitlessStopTime));
    store->GetIntDataWithKey("playGameTime", 0, toInt(&UserManager::playGameTime));
    store->GetListIntDataWithKey("haveShowItemIDList", {},
                                 toList(&UserManager::haveShowItemIDList, "haveShowItemIDList"));
    store->GetIntDataWithKey("shareCnt", 0, toInt(&UserManager::shareCnt));
    store->GetListIntDataWithKey("watchADItemCntList", {},
                                 toList(&UserManager::watchADItemCntList, "watchADItemCntList"));
    store->GetIntDataWithKey("haveBackMain", 0, toBool(&UserManager::haveBackMain));
    store->GetIntDataWithKey("haveVoteInGame", 0, toBool(&UserManager::haveVoteInGame));
    store->GetIntDataWithKey("haveVoteInMain", 0, toBool(&UserManager::haveVoteInMain));
    store->GetIntDataWithKey("maxGoldCnt", 0, toInt(&UserManager::maxGoldCnt));
    store->GetIntDataWithKey("noInterstitialADCnt", 0, toInt(&UserManager::noInterstitialADCnt));

    // What an earlier run could not send goes now; a key this load is still reading from the server
    // (held) is not sent over its value but joined with it when the answer comes.
    store->ResendPending();
    if (trackFirstRun) {
        store->EndFirstRunReads();
    } else if (isNewInstall) {
        // Local mode has no server to wait for: the first run is handled by this load.
        PlayerPrefs::SetInt(kNewInstallKey, 1);
    }
    if (isNewInstall) {
        StartRoutine(
            FrameWork::Utils::DelayToInvokeDo([this] { isNewInstall = false; }, kFirstRunWindowSeconds));
    }
    // The counters are read: a refused vote can be given back on top of them.
    ResendJournalledVotes();
}

// How a change the player makes while a first-run read is out joins the server's value: counters add
// the change, the level, the best gold, the privilege stop times and the once-only flags take the
// larger, and settings keep the phone's choice (the store's default).
void UserManager::SetHeldRules(DataSaveManager& store) {
    using Held = DataSaveManager::Held;
    for (const char* key :
         {"goldCnt", "contributionScore", "haveVoteCnt", "shareCnt", "shieldCnt", "recoverCntInGame",
          "tryPlayBallSkin", "tryPlayRoadSkin", "playGameTime", "noInterstitialADCnt"}) {
        store.SetHeldRule(key, Held::Add);
    }
    for (const char* key : {"curLevelID", "maxGoldCnt", "noADStopTime", "recoverLimitlessStopTime",
                            "haveBackMain", "haveVoteInGame", "haveVoteInMain"}) {
        store.SetHeldRule(key, Held::Larger);
    }
}

// The marker reaches the disk only with a complete first run — every read answered — in the same
// flush as the values that came: a run that ends early (a quit, a crash, a kill) or that is still
// missing an answer (no network, a server error) leaves it at 0, so the next start asks the keys
// still unanswered again. What the player did meanwhile stays on the phone.
void UserManager::FirstRunComplete() {
    PlayerPrefs::SetInt(kNewInstallKey, 1);
    PlayerPrefs::Flush();
}

bool UserManager::IsRestoringProfile() const {
    return waitingForUid_ || (DataSaveManager::Ins != nullptr && DataSaveManager::Ins->firstRunPending() > 0);
}

void UserManager::LoginFinish() {
    isLoginFinish = true;
    engine::Log::Error("66666666666666");
    OnLoginEvent();
}

void UserManager::SaveAllData() {
    DataSaveManager* store = DataSaveManager::Ins;
    if (store == nullptr) {
        engine::Log::Error("UserManager: no DataSaveManager; nothing saved");
        return;
    }
    PlayerPrefs::SetInt(kNewInstallKey, 1);
    PlayerPrefs::Flush();
    store->SetIntDataWithKey("myCountryID", myCountryID());
    store->SetFloatDataWithKey("musicProgress", musicProgress);
    store->SetIntDataWithKey("isEffectOn", isEffectOn ? 1 : 0);
    store->SetIntDataWithKey("isShakeOn", isShakeOn ? 1 : 0);
    store->SetIntDataWithKey("isGhostOn", isGhostOn ? 1 : 0);
    store->SetIntDataWithKey("isReducedMotion", isReducedMotion ? 1 : 0);
    store->SetIntDataWithKey("colourVision", static_cast<int>(colourVision));
    store->SetIntDataWithKey("usingBallSkinID", usingBallSkinID);
    store->SetIntDataWithKey("goldCnt", goldCnt);
    store->SetListIntDataWithKey("haveMallItemIDList", haveMallItemIDList);
    store->SetIntDataWithKey("usingRoadSkinID", usingRoadSkinID);
    store->SetIntDataWithKey("curLevelID", curLevelID);
    store->SetIntDataWithKey("contributionScore", contributionScore);
    store->SetIntDataWithKey("haveVoteCnt", haveVoteCnt);
    store->SetIntDataWithKey("tryPlayBallSkin", tryPlayBallSkin);
    store->SetIntDataWithKey("tryPlayRoadSkin", tryPlayRoadSkin);
    store->SetIntDataWithKey("shieldCnt", shieldCnt);
    store->SetIntDataWithKey("recoverCntInGame", recoverCntInGame);
    store->SetIntDataWithKey("noADStopTime", noADStopTime);
    store->SetIntDataWithKey("recoverLimitlessStopTime", recoverLimitlessStopTime);
    store->SetIntDataWithKey("playGameTime", playGameTime);
    store->SetListIntDataWithKey("haveShowItemIDList", haveShowItemIDList);
    store->SetIntDataWithKey("shareCnt", shareCnt);
    store->SetListIntDataWithKey("watchADItemCntList", watchADItemCntList);
    store->SetIntDataWithKey("haveBackMain", haveBackMain ? 1 : 0);
    store->SetIntDataWithKey("haveVoteInGame", haveVoteInGame ? 1 : 0);
    store->SetIntDataWithKey("haveVoteInMain", haveVoteInMain ? 1 : 0);
    store->SetIntDataWithKey("maxGoldCnt", maxGoldCnt);
    store->SetIntDataWithKey("noInterstitialADCnt", noInterstitialADCnt);
}

/*
 * Holds the player's profile and the state of the current race, and passes changes on to the
 * store, the analytics sender and the event listeners. Awake publishes the instance and creates
 * the HTTP manager; Start hooks the store and schedules GetData after a short delay. The counter
 * and gold methods compute the new value first and refuse it before anything is touched, then set
 * the field, save it and raise the event, so listeners already read the new value.
 */
#include "profile/UserManager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "config/CfgMgr.h"
#include "config/WordLookup.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Time.h"
#include "framework/Utils.h"
#include "storage/DataSaveManager.h"

UserManager* UserManager::Ins = nullptr;

namespace {

// A 32-bit result, or nothing when old + change leaves the 32-bit range.
std::optional<int> Add32(int old, int change) {
    // Widened before adding, because int overflow is undefined: 2147483647 + 1 becomes 2147483648
    // here and is then refused by the range test.
    const int64_t sum = static_cast<int64_t>(old) + change;
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(sum);
}

// Without a store the caller's field keeps its new value in memory only, and the error line is the
// one sign of it.
void SaveInt(const char* key, int value) {
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->SetIntDataWithKey(key, value);
    } else {
        engine::Log::Error(std::string("UserManager: no DataSaveManager to save \"") + key + "\"");
    }
}

void SaveList(const char* key, const std::vector<int>& list) {
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->SetListIntDataWithKey(key, list);
    } else {
        engine::Log::Error(std::string("UserManager: no DataSaveManager to save \"") + key + "\"");
    }
}

struct GoldMilestone {
    int threshold;
    const char* name;
};

// A record below a threshold tests that threshold only, so one change sends at most one event.
constexpr std::array<GoldMilestone, 21> kGoldMilestones{{
    {100, "100Gold"},  {500, "500Gold"},    {900, "900Gold"},  {1000, "1kGold"},  {1500, "1.5kGold"},
    {2000, "2kGold"},  {2500, "2.5kGold"},  {3000, "3kGold"},  {4000, "4kGold"},  {5000, "5kGold"},
    {6000, "6kGold"},  {8000, "8kGold"},    {9000, "9kGold"},  {10000, "1WGold"}, {15000, "1.5WGold"},
    {20000, "2WGold"}, {25000, "2.5WGold"}, {30000, "3WGold"}, {40000, "4WGold"}, {50000, "5WGold"},
    {60000, "6WGold"},
}};

// Returns the first threshold above the record, so the table must stay in ascending order: 450
// gives 500, and exactly 500 gives 900. From 60000 on there is none.
const GoldMilestone* NextMilestone(int record) {
    for (const auto& milestone : kGoldMilestones) {
        if (record < milestone.threshold) {
            return &milestone;
        }
    }
    return nullptr;
}

bool Contains(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

UserManager::UserManager() {
    const auto& settings = engine::Settings::Global();
    maxLevelID = settings.GetInt("profile.maxLevelID", maxLevelID);
    watchOneRewardGold = settings.GetInt("profile.watchOneRewardGold", watchOneRewardGold);
    WebAccountUrl = settings.GetString("webAccount.url");
    TestWebAccountUrl = settings.GetString("webAccount.testUrl");
    IsTest = settings.GetBool("webAccount.isTest");
    haveShowItemIDList.reserve(10);
    watchADItemCntList.reserve(50);
}

UserManager::~UserManager() = default;

void UserManager::Awake() {
    Ins = this;
    Http = std::make_unique<HttpManager>(*this);
    Http->Init();
    isLoginFinish = false;
}

void UserManager::Start() {
    HookStore();
    Invoke("GetData", 0.2f, [this] { GetData(); });
}

void UserManager::Update() {
    saveTimeCountDown += engine::Time::DeltaTime();
    // Takes at most one two-minute block per call and keeps the rest: after a 250 second step 130
    // remain, and the next Update takes the second block.
    if (saveTimeCountDown >= 120.0f) {
        playGameTime += 2;
        saveTimeCountDown -= 120.0f;
        SaveInt("playGameTime", playGameTime);
    }
}

void UserManager::OnDestroy() {
    // A newer instance may have taken over Ins in its own Awake; its pointer must survive this
    // one's end.
    if (Ins == this) {
        Ins = nullptr;
    }
    Http.reset();
}

void UserManager::SetMyCountryID(int value) {
    engine::Log::Info("****************************" + std::to_string(value) +
                      "****************************");
    myCountryID_ = value;
}

// The readable name is also the tail of the settings key, so "500Gold" looks up
// "analytics.500Gold"; a renamed event needs its setting renamed too.
void UserManager::SendEvent(const std::string& readableName) {
    analytics_->SendEvent2Sdk(engine::Settings::Global().GetString("analytics." + readableName),
                              readableName);
}

// ---- Counters ----

bool UserManager::ChangeCounter(int& field, int change, const char* key) {
    const auto result = Add32(field, change);
    // A change is refused whole, not clamped: 3 with a change of -5 returns false and leaves
    // field, store and listeners alone, while -3 is accepted and leaves 0.
    if (!result || *result < 0) {
        return false;
    }
    field = *result;
    SaveInt(key, field);
    OnChangeStockEvent();
    return true;
}

bool UserManager::ChangeShieldCnt(int value) {
    return ChangeCounter(shieldCnt, value, "shieldCnt");
}
bool UserManager::ChangeRecoverCnt(int value) {
    return ChangeCounter(recoverCntInGame, value, "recoverCntInGame");
}
bool UserManager::ChangeTryPlayBallSkin(int value) {
    return ChangeCounter(tryPlayBallSkin, value, "tryPlayBallSkin");
}
bool UserManager::ChangeTryPlayRoadSkin(int value) {
    return ChangeCounter(tryPlayRoadSkin, value, "tryPlayRoadSkin");
}
bool UserManager::ChangeShareCnt(int value) {
    return ChangeCounter(shareCnt, value, "shareCnt");
}

bool UserManager::ChangeContributionScore(int changeValue) {
    if (!ChangeCounter(contributionScore, changeValue, "contributionScore")) {
        return false;
    }
    // Listeners get the change, not the new total, and they get it after OnChangeStockEvent.
    OnChangeContributionScoreEvent(changeValue);
    return true;
}

// No floor, but a sum that leaves the 32-bit range would wrap: such a change is dropped.
void UserManager::ChangeNoInterstitialADCnt(int cnt) {
    if (const auto result = Add32(noInterstitialADCnt, cnt)) {
        noInterstitialADCnt = *result;
        SaveInt("noInterstitialADCnt", noInterstitialADCnt);
    }
}

void UserManager::ChangeHaveVoteCnt(int value) {
    if (const auto result = Add32(haveVoteCnt, value)) {
        haveVoteCnt = *result;
        SaveInt("haveVoteCnt", haveVoteCnt);
        OnChangeHaveVoteCntEvent(value);
    }
}

// ---- Privileges ----

void UserManager::ChangeStopTime(int& stopTime, int addTime, const char* key) {
    // Time is added to whichever is later, the current stop time or now. With now at 1000, adding
    // 600 to a stop time of 1300 gives 1900; an expired one of 400 gives 1600, so the lapsed time
    // is not charged.
    const int64_t from = std::max<int64_t>(stopTime, FrameWork::Utils::GetTime());
    const int64_t to = from + addTime;
    if (to < std::numeric_limits<int>::min() || to > std::numeric_limits<int>::max()) {
        return;
    }
    stopTime = static_cast<int>(to);
    SaveInt(key, stopTime);
}

void UserManager::ChangeNoADStopTime(int addTime) {
    ChangeStopTime(noADStopTime, addTime, "noADStopTime");
}

bool UserManager::IsNoAD() const {
    // The stop time itself still counts as covered.
    return noADStopTime >= FrameWork::Utils::GetTime();
}

void UserManager::ChangeRecoverLimitlessStopTime(int addTime) {
    ChangeStopTime(recoverLimitlessStopTime, addTime, "recoverLimitlessStopTime");
}

bool UserManager::IsRecoverLimitless() const {
    return recoverLimitlessStopTime >= FrameWork::Utils::GetTime();
}

// ---- Gold and shop ----

bool UserManager::ChangeGold(int changeGold) {
    const auto result = Add32(goldCnt, changeGold);
    if (!result || *result < 0) {
        return false;
    }
    goldCnt = *result;
    if (goldCnt > maxGoldCnt) {
        // Needs the old record, so it must run before maxGoldCnt is raised below. Going from a
        // record of 450 to 950 gold sends "500Gold" only; the next test is then against 1000, and
        // "900Gold" is passed over.
        const GoldMilestone* milestone = NextMilestone(maxGoldCnt);
        if (milestone != nullptr && goldCnt >= milestone->threshold) {
            SendEvent(milestone->name);
        }
        maxGoldCnt = goldCnt;
        SaveInt("maxGoldCnt", maxGoldCnt);
    }
    SaveInt("goldCnt", goldCnt);
    OnChangeGoldEvent(changeGold);
    return true;
}

bool UserManager::BuyMallItemWithGold(const MallItemCfg& cfg) {
    // An owned item returns false without an event; only a lack of gold raises OnNoGoldEvent.
    if (Contains(haveMallItemIDList, cfg.id)) {
        return false;
    }
    // A negative cost would be a gain; -INT_MIN does not exist.
    const auto left = cfg.cost != std::numeric_limits<int>::min() ? Add32(goldCnt, -cfg.cost) : std::nullopt;
    if (!left || *left < 0) {
        OnNoGoldEvent();
        return false;
    }
    // The item goes into the store before the gold's flush, so the payment and the item reach the
    // disk together: a kill between two flushes would keep the gold paid and the item not owned.
    std::vector<int> owned = haveMallItemIDList;
    // Added to a copy: if the member list held the id already, AddItemInServer would take it for a
    // duplicate and skip its own save.
    owned.push_back(cfg.id);
    FrameWork::Utils::SetIntList("haveMallItemIDList", owned);
    // The same sum was tested above, so the result is not checked again. OnChangeGoldEvent fires
    // in here, when haveMallItemIDList does not yet hold the item.
    ChangeGold(-cfg.cost);
    BuyItemSuccess(cfg);
    return true;
}

void UserManager::BuyItemSuccess(const MallItemCfg& cfg) {
    // Ids up to 99 are reported as roads and 100 to 199 as skins; from 200 on no analytics event
    // is sent.
    const char* name = cfg.id < 100 ? "BuyRoad" : cfg.id <= 199 ? "BuySkin" : nullptr;
    if (name != nullptr) {
        analytics_->SendEventWithParameter(
            engine::Settings::Global().GetString(std::string("analytics.") + name), name, "ItemID",
            std::to_string(cfg.id));
    }
    // Must come before the two events, so that their listeners find the item owned.
    AddItemInServer(cfg.id);
    OnBuyItemSuccessEvent(cfg);
    OnRefreshMallBoxEvent();
}

void UserManager::AddItemInServer(int itemID) {
    if (!Contains(haveMallItemIDList, itemID)) {
        haveMallItemIDList.push_back(itemID);
        SaveList("haveMallItemIDList", haveMallItemIDList);
    }
}

void UserManager::AddShowItemInServer(int itemID) {
    if (!Contains(haveShowItemIDList, itemID)) {
        haveShowItemIDList.push_back(itemID);
        SaveList("haveShowItemIDList", haveShowItemIDList);
    }
}

void UserManager::AddWatchADItemCnt(int itemID) {
    // Repeats are kept on purpose of the tally: an id added three times stands in the list three
    // times, unlike in the two lists above.
    watchADItemCntList.push_back(itemID);
    SaveList("watchADItemCntList", watchADItemCntList);
}

void UserManager::ChangUsingSkin(int id) {
    usingBallSkinID = id;
    SaveInt("usingBallSkinID", id);
    OnRefreshMallBoxEvent();
}

void UserManager::ChangRoadSkin(int id) {
    usingRoadSkinID = id;
    SaveInt("usingRoadSkinID", id);
    OnRefreshMallBoxEvent();
}

// ---- Settings ----

void UserManager::ChangeMusicProgress(float progress) {
    // Raised before the field is set: a listener has to use the argument, since musicProgress
    // still holds the old value.
    OnMusicSliderChangeEvent(progress);
    musicProgress = progress;
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->SetFloatDataWithKey("musicProgress", progress);
    }
}

void UserManager::ChangeEffectStatus(bool value) {
    isEffectOn = value;
    SaveInt("isEffectOn", value ? 1 : 0);
}

void UserManager::ChangeShakeStatus(bool value) {
    isShakeOn = value;
    SaveInt("isShakeOn", value ? 1 : 0);
}

void UserManager::ChangeGhostStatus(bool value) {
    isGhostOn = value;
    SaveInt("isGhostOn", value ? 1 : 0);
}

void UserManager::ChangeReducedMotion(bool value) {
    isReducedMotion = value;
    SaveInt("isReducedMotion", value ? 1 : 0);
}

void UserManager::ChangeColourVision(ColourVision value) {
    colourVision = value;
    // Saved as the enum's number, so renumbering ColourVision would change the meaning of profiles
    // already stored.
    SaveInt("colourVision", static_cast<int>(value));
}

// ---- Levels and the race ----

void UserManager::SetGameLevel(int level) {
    curLevelID = level;
    SaveInt("curLevelID", level);
    OnSetGameLevelEvent(level);
}

// The level after the one raced, never below the stored one: a profile restored during the race
// (a returning player's level 14 while level 1 was raced) is not taken back to level 2.
void UserManager::AddGameLevel() {
    const int next = RaceLevelID() + 1;
    // Racing level 5 with 5 stored moves on to 6; replaying 3 with 9 stored changes nothing, and
    // neither does finishing maxLevelID.
    if (next <= maxLevelID && next > curLevelID) {
        SetGameLevel(next);
    }
}

// Resets the race fields without saving or raising events; curGameRank is not among them and keeps
// its value until ChangeGameRank.
void UserManager::Clear() {
    curGameLevelID = 0;
    curGameProgress = 0.0f;
    curGameGoldID = 0;
    curGameRecoverCnt = 0;
    goldRate = 1;
}

// Race progress lives in memory only; nothing is written to the store.
void UserManager::ChangeGameProgress(float progress) {
    curGameProgress = progress;
    OnChangeGamePregressEvent(progress);
}

void UserManager::ChangeGameRank(int rank) {
    curGameRank = rank;
    OnChangeGameRankEvent(rank);
}

// ---- Texts ----

std::string UserManager::GetWordWithID(int wordId) const {
    return WordLookup::RawWord(wordId);
}

std::string UserManager::GetCountryNameWithID(int countryIDX) const {
    CfgMgr* cfg = CfgMgr::Instance.Get();
    // A missing config manager and an unknown country id both end in an empty name.
    const auto row = cfg != nullptr ? cfg->Get<CountryNameCfg>(CfgType::CountryName, countryIDX) : nullptr;
    return row != nullptr ? row->name : std::string();
}

// ---- Properties ----

int64_t UserManager::CurrServerTime() const {
    // The sum is the present server time only if serverTime holds the server's clock as it stood
    // at UnscaledTime zero: an answer of 1000 arriving at 30 seconds corresponds to 970.
    return serverTime + static_cast<int64_t>(engine::Time::UnscaledTime());
}

int UserManager::GetPlayTime() const {
    // Adds the whole minutes not yet moved into playGameTime: 10 stored and 90 seconds counted
    // give 11.
    return playGameTime + static_cast<int>(saveTimeCountDown / 60.0f);
}

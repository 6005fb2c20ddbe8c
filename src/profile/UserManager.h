#pragma once
// UserManager — the player's profile for the whole run and the event hub between gameplay and
// screens. Screens and gameplay read the fields directly and change them only through the
// operations below; an operation applies its rule, saves its key through DataSaveManager (local
// store, flush, game server), sends its analytics event if it has one, and raises its event.
//
// Loading (UserManagerLoad.cpp): 0.2 s after the hub starts, GetData reads every profile key. On an
// ordinary start every single value is there when GetData returns; the three lists are replaced
// once more when the game server's copies arrive. On the first run of a fresh install (no marker
// "isNewInstall" = 1 in the store) the single values come from the game server under the player's
// user id and are copied into the local store; the phone's values show meanwhile. Off the debug
// bridge that first-run load waits for the native layer's user id, at most 5 s of unscaled time;
// without it the load reads the phone and the first run waits for a GetData that has the id. The
// marker reaches the disk as 1 only when every first-run read has ended and the server answered.
//
// Counter operations take a signed change and return false, changing nothing, when the result would
// be negative or would not fit a 32-bit integer.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "engine/Event.h"
#include "engine/core/Component.h"
#include "framework/LocalLanguage.h"
#include "online/HttpManager.h"
#include "online/HttpManagerOwner.h"
#include "profile/AnalyticsRecorder.h"
#include "profile/ColourVision.h"
#include "profile/RankItemData.h"

class AnalyticsSender;
struct CountryRankInfo;
struct HttpCallBackArgs;
class DataSaveManager;

class UserManager : public engine::Component, public HttpManagerOwner {
public:
    // Set in Awake; the last one created wins.
    static UserManager* Ins;

    // Reads the scene values (maxLevelID, watchOneRewardGold, the web account addresses) from
    // Settings::Global().
    UserManager();
    ~UserManager() override;

    // ---- Stored profile (each under a key of the same name) ----
    int curLevelID = 1;
    int goldCnt = 0;
    // The highest goldCnt ever reached; drives the gold milestone events.
    int maxGoldCnt = 0;
    int usingBallSkinID = 101;
    int usingRoadSkinID = 1;
    // Owned shop items and bought gift packs; no duplicates.
    std::vector<int> haveMallItemIDList{1, 101};
    // Gift offers already shown; no duplicates.
    std::vector<int> haveShowItemIDList;
    // One entry per rewarded advert watched towards an item: the item's id, repeated.
    std::vector<int> watchADItemCntList;
    int shieldCnt = 0;
    int recoverCntInGame = 3;
    int tryPlayBallSkin = 0;
    int tryPlayRoadSkin = 0;
    // UTC seconds since 1970 until which adverts are off / revives unlimited.
    int noADStopTime = 0;
    int recoverLimitlessStopTime = 0;
    // Minutes of play, in steps of 2.
    int playGameTime = 0;
    int shareCnt = 0;
    int noInterstitialADCnt = 0;
    float musicProgress = 0.5f;
    bool isEffectOn = true;
    bool isShakeOn = true;
    // The ghost of the level's best run in a race (on by default).
    bool isGhostOn = true;
    // No camera shake, screen flashes or the strongest bursts (off by default).
    bool isReducedMotion = false;
    // The race's signal colours (stored as "colourVision").
    ColourVision colourVision = ColourVision::Standard;
    bool haveBackMain = false;
    bool haveVoteInGame = false;
    bool haveVoteInMain = false;
    int contributionScore = 0;
    int haveVoteCnt = 0;

    int myCountryID() const { return myCountryID_; }
    // Logs the new country between two rows of stars.
    void SetMyCountryID(int value);

    // ---- Race session (never stored) ----
    // The level the race on screen was planned for (0 outside a race): every rule of the race and
    // its boxes goes by it, even when a first run's answer changes curLevelID meanwhile.
    int curGameLevelID = 0;
    int RaceLevelID() const { return curGameLevelID > 0 ? curGameLevelID : curLevelID; }
    float curGameProgress = 0.0f;
    int curGameRank = 169;
    int curGameGoldID = 0;
    int curGameRecoverCnt = 0;
    int goldRate = 1;
    int failCnt = 0;
    int buyGiftChannel = 0;
    bool isPlaying = false;

    // ---- Scene values ----
    // The last level; levels never advance beyond it.
    int maxLevelID = 14;
    // Gold for one rewarded advert in the not-enough-gold box.
    int watchOneRewardGold = 25;
    std::string WebAccountUrl;
    std::string TestWebAccountUrl;
    bool IsTest = false;

    // ---- Other state ----
    LocalLanguage languageID = LocalLanguage::English;
    std::string googleMail;
    // The web account client, made and initialised in Awake.
    std::unique_ptr<HttpManager> Http;
    int64_t serverTime = 0;
    bool isLoginFinish = false;
    // True from the load that finds no first-run marker until 10 s later: single-value reads go
    // to the game server meanwhile.
    bool isNewInstall = false;
    // Set on a fresh install for the rest of the run: server values are copied into the local store.
    bool needAutoSaveLocal = false;
    // The part of the current 120-second play-time window already run.
    float saveTimeCountDown = 0.0f;

    // ---- Events (handlers run in subscription order) ----
    engine::Event<int> OnSelectedCountryBallEvent;
    engine::Event<> OnShowSettingBoxEvent;
    engine::Event<> OnShowMallBoxEvent;
    engine::Event<> OnRefreshMallBoxEvent;
    engine::Event<const MallItemCfg&> OnShowMallItemEvent;
    // The change, not the new total.
    engine::Event<int> OnChangeGoldEvent;
    engine::Event<const std::string&> OnHintEvent;
    engine::Event<const MallItemCfg&> OnBuyItemSuccessEvent;
    engine::Event<> OnNoGoldEvent;
    engine::Event<> OnGameStartEvent;
    engine::Event<int> OnChangeGameRankEvent;
    engine::Event<float> OnChangeGamePregressEvent;
    engine::Event<int> OnSetGameLevelEvent;
    engine::Event<int> OnSetFlagBallInGameEvent;
    engine::Event<> OnRecoverEvent;
    engine::Event<> OnShowFailBoxEvent;
    engine::Event<> OnShowCongratulationBoxEvent;
    engine::Event<> OnShowSuccessBoxEvent;
    engine::Event<> OnShowRecoverBoxEvent;
    engine::Event<> OnShowContributionPanelEvent;
    // The change.
    engine::Event<int> OnChangeContributionScoreEvent;
    // The change of haveVoteCnt, raised after it is stored.
    engine::Event<int> OnChangeHaveVoteCntEvent;
    // After every accepted change of a stock counter (shields, revives, try-outs, shares).
    engine::Event<> OnChangeStockEvent;
    engine::Event<int> OnShowJoinCountryBoxEvent;
    engine::Event<> OnRefreshRankInfoEvent;
    engine::Event<int> OnShowVoteBoxEvent;
    engine::Event<float> OnMusicSliderChangeEvent;
    engine::Event<> OnShowSelectedCountryBoxEvent;
    engine::Event<> OnUseShieldOnGameEvent;
    // Ids of 100 and above are ball skins, below 100 road themes.
    engine::Event<int> OnUseBallOnGameEvent;
    engine::Event<> OnShowGiftPanelEvent;
    engine::Event<const GiftItemCfg&> OnBuyGiftEvent;
    engine::Event<> OnShowRankEvent;
    engine::Event<> OnShowWheelEvent;
    // Item id, count.
    engine::Event<int, int> OnGetItemEvent;
    engine::Event<> OnLoginEvent;

    // ---- Lifecycle ----
    void Awake() override;
    // Schedules the first GetData 0.2 s later.
    void Start() override;
    // The play-time step: every 120 s of game time adds 2 to playGameTime and saves it.
    void Update() override;
    void OnDestroy() override;

    // ---- Event raisers ----
    void ShowSettingBox() { OnShowSettingBoxEvent(); }
    void ShowMallBox() { OnShowMallBoxEvent(); }
    void RefreshMallBox() { OnRefreshMallBoxEvent(); }
    void ShowMallItemBox(const MallItemCfg& cfg) { OnShowMallItemEvent(cfg); }
    void ShowHint(const std::string& hint) { OnHintEvent(hint); }
    void ShowNoGoldBox() { OnNoGoldEvent(); }
    void GameStart() { OnGameStartEvent(); }
    void SetGameFlagBall(int id) { OnSetFlagBallInGameEvent(id); }
    void RecoverGame() { OnRecoverEvent(); }
    void ShowFailBox() { OnShowFailBoxEvent(); }
    void ShowCongratulationBox() { OnShowCongratulationBoxEvent(); }
    void ShowSuccessBox() { OnShowSuccessBoxEvent(); }
    void ShowRecoverBox() { OnShowRecoverBoxEvent(); }
    void ShowContributionPanel() { OnShowContributionPanelEvent(); }
    void ShowJoinCountryBox(int id) { OnShowJoinCountryBoxEvent(id); }
    void RefreshRankInfo() { OnRefreshRankInfoEvent(); }
    void ShowVoteBox(int countryID) { OnShowVoteBoxEvent(countryID); }
    void ShowSelectedCountryBox() { OnShowSelectedCountryBoxEvent(); }
    void SelectedCountryBall(int flagId) { OnSelectedCountryBallEvent(flagId); }
    void UseShieldOnGame() { OnUseShieldOnGameEvent(); }
    void UseBallSkinOnGame(int id) { OnUseBallOnGameEvent(id); }
    void ShowGiftBoxPanel() { OnShowGiftPanelEvent(); }
    void ShowBuyGiftSuccess(const GiftItemCfg& cfg) { OnBuyGiftEvent(cfg); }
    void ShowRankPanel() { OnShowRankEvent(); }
    void ShowWheelPanel() { OnShowWheelEvent(); }
    void ShowGetItem(int itemID, int itemCnt) { OnGetItemEvent(itemID, itemCnt); }

    // ---- Counters (false: refused, nothing changed) ----
    bool ChangeShieldCnt(int value);
    bool ChangeRecoverCnt(int value);
    bool ChangeTryPlayBallSkin(int value);
    bool ChangeTryPlayRoadSkin(int value);
    bool ChangeShareCnt(int value);
    // Raises OnChangeContributionScoreEvent(changeValue).
    bool ChangeContributionScore(int changeValue);
    // No floor.
    void ChangeNoInterstitialADCnt(int cnt);
    // No floor; raises OnChangeHaveVoteCntEvent(value).
    void ChangeHaveVoteCnt(int value);

    // ---- Time-limited privileges ----
    // Stop time = max(stop time, now) + addTime: extends a running privilege, restarts a lapsed one.
    void ChangeNoADStopTime(int addTime);
    // True up to and including the stop second.
    bool IsNoAD() const;
    void ChangeRecoverLimitlessStopTime(int addTime);
    bool IsRecoverLimitless() const;

    // ---- Gold and shop ----
    // Saves the new total (and a new record with its milestone event), then raises
    // OnChangeGoldEvent(changeGold).
    bool ChangeGold(int changeGold);
    // False for an owned item; OnNoGoldEvent and false when the gold is short.
    bool BuyMallItemWithGold(const MallItemCfg& cfg);
    // Analytics for road and ball skins, records the item, then OnBuyItemSuccessEvent and
    // OnRefreshMallBoxEvent.
    void BuyItemSuccess(const MallItemCfg& cfg);
    void AddItemInServer(int itemID);
    void AddShowItemInServer(int itemID);
    // Duplicates wanted: one entry per advert watched.
    void AddWatchADItemCnt(int itemID);
    void ChangUsingSkin(int id);
    void ChangRoadSkin(int id);

    // ---- Settings ----
    // Raises OnMusicSliderChangeEvent first, then stores the volume.
    void ChangeMusicProgress(float progress);
    void ChangeEffectStatus(bool value);
    void ChangeShakeStatus(bool value);
    void ChangeGhostStatus(bool value);
    void ChangeReducedMotion(bool value);
    void ChangeColourVision(ColourVision value);

    // ---- Levels and the race ----
    void SetGameLevel(int level);
    // Stops at maxLevelID (the last level repeats).
    void AddGameLevel();
    // Resets the race session: progress, gold picked up, revive offers, gold multiplier.
    void Clear();
    void ChangeGameProgress(float progress);
    void ChangeGameRank(int rank);
    // Gold picked up in the race under way (Clear sets it back to 0).
    void AddGameGold(int gold) { curGameGoldID += gold; }
    // The crashes counted for the interstitial rule start again from none.
    void ResetFailCnt() { failCnt = 0; }

    // ---- Texts ----
    // The row's Word; "#" and the id (with one warning per id) when the table has no such row.
    std::string GetWordWithID(int wordId) const;
    std::string GetCountryNameWithID(int countryIDX) const;
    // Switches the language: reloads every table from the new language's folder and, when they all
    // load, sets languageID and keeps the choice; the reload's OnFinishLoadCfgs is what refreshes every
    // text on screen. A language whose tables fail is refused: the old language's tables load again,
    // nothing is kept, a hint in the old language says so, and the answer is false.
    bool ChangeLanguageID(LocalLanguage id);

    // ---- Properties ----
    // serverTime + the whole seconds of unscaled time since the app started.
    int64_t CurrServerTime() const override;
    void SetCurrServerTime(int64_t value) { serverTime = value; }
    bool IsLoginFinish() const { return isLoginFinish; }
    // playGameTime + the whole minutes of the running window.
    int GetPlayTime() const;

    // ---- Load and save (UserManagerLoad.cpp) ----
    // Reads every profile key (see the top of this file). A call while the first-run load waits for
    // the user id loads at once instead.
    void GetData();
    // Marks the login finished and raises OnLoginEvent.
    void LoginFinish();
    // Writes every profile key from the fields, the first-run marker (as 1) first.
    void SaveAllData();
    // True while the first-run load waits for the native user id.
    bool IsWaitingForUserId() const { return waitingForUid_; }
    // A first run is still fetching a returning player's profile: waiting for the user id, or with
    // reads not answered yet.
    bool IsRestoringProfile() const;

    // ---- Country competition (UserManagerCountry.cpp) ----
    // The current ranking, best first.
    std::vector<RankItemData> rankDataList;
    // Joins the country: saves "myCountryID", then ShowJoinCountryBox(flagId).
    void SelectedCountry(int flagId);
    // Casts vote votes for country id: nothing when the score is short; else the vote gets its id, is
    // journalled, the vote count goes up and the score down (one flush), and "/rank" is sent with the
    // id. Only the server's refusal gives the score back (with a hint telling the player); a reply
    // that never came leaves the vote journalled for the next start (docs/profile.md, "Votes").
    // callback is never called: the outcome arrives as OnRefreshRankInfoEvent.
    void VoteCountry(int id, int vote, const std::function<void(const CountryRankInfo&)>& callback = {});
    // Sends every journalled vote again (once a run, after the profile is loaded).
    void ResendJournalledVotes();
    struct JournalledVote {
        std::string voteId;
        int country = 0;
        int amount = 0;
        bool operator==(const JournalledVote&) const = default;
    };
    // The votes sent and not yet answered, oldest first, as the store holds them.
    static std::vector<JournalledVote> ReadVoteJournal();
    static constexpr const char* kVoteJournalKey = "voteJournal";
    static constexpr const char* kVoteIdCounterKey = "voteIdCounter";
    static constexpr const char* kVoteIdSeriesKey = "voteIdSeries";
    static constexpr int kVoteUnavailableWordId = 320;
    // "/getRank"; the reply goes to OnWebResponseRankList.
    void RequestRankDataList();
    // Builds the ranking from the reply, SetRankList, then OnRefreshRankInfoEvent.
    void OnWebResponseRankList(HttpCallBackArgs& args);
    // Orders the entries by votes, highest first (equal votes keep their order), and numbers them.
    void SetRankList(const RankList& rankList);
    // A vote's reply: on success, "5555555555555555" and a fresh ranking.
    void OnResponseRank(HttpCallBackArgs& args);
    // The ranking a "/getRank" reply gives, before ordering: a failed request or a reply that is
    // not the expected JSON gives the first ten countries of the table with 0 votes; an error reply
    // an empty ranking; otherwise the reply's countries (country 0 left out), topped up from the
    // table to ten. logEntries adds the per-entry log lines of the hub's own request.
    static RankList BuildRankList(const HttpCallBackArgs& args, bool logEntries);
    // The first count countries of the country table, in table order, with 0 votes.
    static RankList DefaultRankList(size_t count = 10);

    // ---- Analytics ----
    // Null goes back to the recorder.
    void SetAnalytics(AnalyticsSender* sender) { analytics_ = sender != nullptr ? sender : &recorder_; }
    AnalyticsSender& analytics() const { return *analytics_; }
    // What was sent while no bridge was installed.
    AnalyticsRecorder& recordedAnalytics() { return recorder_; }
    const AnalyticsRecorder& recordedAnalytics() const { return recorder_; }

    // ---- HttpManagerOwner ----
    engine::Component& HttpRoutineHost() override { return *this; }
    std::string GetWebAccountUrl() const override { return WebAccountUrl; }
    std::string GetTestWebAccountUrl() const override { return TestWebAccountUrl; }
    bool GetIsTest() const override { return IsTest; }

private:
    bool ChangeCounter(int& field, int change, const char* key);
    void ChangeStopTime(int& stopTime, int addTime, const char* key);
    void SendEvent(const std::string& readableName);
    // Points the store's and the server client's flags at this hub's.
    void HookStore();
    bool ShouldWaitForUserId() const;
    engine::Routine WaitForUserIdThenLoad();
    void Load();
    void SetHeldRules(DataSaveManager& store);
    void FirstRunComplete();
    // Votes (UserManagerCountry.cpp).
    std::string NextVoteId();
    void SendVote(const JournalledVote& vote);
    void PostVote(const JournalledVote& vote);
    void OnVoteAnswered(const JournalledVote& vote, HttpCallBackArgs& args);
    // Runs then at once when the server time is known, else after asking "/init" for it again.
    void WithServerTime(std::function<void()> then);
    void OnServerTimeAnswered(HttpCallBackArgs& args);

    int myCountryID_ = 101;
    bool waitingForUid_ = false;
    // A first-run load has been made in this run (the marker may still be 0 on disk).
    bool firstRunStarted_ = false;
    engine::RoutineHandle waitRoutine_;
    // Votes sent in this run and not yet answered: a resend at start leaves them be.
    std::set<std::string> votesInFlight_;
    bool journalResent_ = false;
    // Sends waiting for an "/init" asked because the server time was unknown.
    std::vector<std::function<void()>> waitingForServerTime_;
    AnalyticsRecorder recorder_;
    AnalyticsSender* analytics_ = &recorder_;
};

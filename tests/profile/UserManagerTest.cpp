/*
 * Checks the profile hub's operations by calling them on a hub that has already started, then
 * comparing its fields, the events it raises, its recorded analytics and the values kept in
 * preferences. For each test the fixture installs a settable clock, seeds a preferences file in a
 * temporary directory, and boots a world on it with an empty server address. Tests often assign
 * the hub's fields directly to set a starting state, which stores nothing, and then go through the
 * methods under test, which do. Event listeners capture test locals by reference, so they are
 * disconnected before those locals go out of scope while the hub lives on until teardown.
 */
#include "profile/UserManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/WallClock.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/Utils.h"
#include "profile/ProfileWorld.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using Call = AnalyticsRecorder::Call;

namespace {

// Whole seconds, so the casts to int below are exact, and low enough that the hours and the day
// added to it still fit in an int.
constexpr double kNow = 1'700'000'000.0;

// The hub after an ordinary start on a phone that has a profile, the game server in local mode.
class UserManagerTest : public ::testing::Test {
protected:
    // The clock goes in before the world is built, so the boot already runs on test time. The
    // callback reads the member at each call, so a test moves time just by assigning now.
    void SetUp() override {
        engine::WallClock::SetOverride([this] { return now; });
        {
            // The inner scope ends this handle before the world opens the same file. With the
            // marker at 1 the hub takes the ordinary start, and since no other key is seeded,
            // tests can use HasKey to see whether an operation stored something.
            engine::Prefs seed;
            ASSERT_TRUE(seed.Open(dir.File("prefs.db")));
            seed.SetInt("isNewInstall", 1);
        }
        world = std::make_unique<ProfileWorld>(dir.File("prefs.db"), "");
        world->Boot();
        hub = world->hub;
    }
    // The world goes first, so whatever it does while closing still sees the test clock. The
    // override must then be removed, because its callback holds a pointer to this fixture, which
    // is about to be destroyed.
    void TearDown() override {
        world.reset();
        engine::WallClock::SetOverride({});
    }

    const std::vector<Call>& Analytics() const { return hub->recordedAnalytics().calls(); }
    // The event names in the order they were recorded, for tests that do not care about tokens or
    // parameters.
    std::vector<std::string> AnalyticsNames() const {
        std::vector<std::string> names;
        for (const auto& call : Analytics()) {
            names.push_back(call.firebaseName);
        }
        return names;
    }

    double now = kNow;
    testsupport::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<ProfileWorld> world;
    // Borrowed from the world, so it dangles once TearDown has reset it.
    UserManager* hub = nullptr;
};

// Member pointers let one test body run over several counters; a counter fits here only if its
// change method takes an int and reports by bool whether it was applied.
struct Counter {
    const char* key;
    int UserManager::*field;
    bool (UserManager::*change)(int);
};

const Counter kCounters[] = {
    {"shieldCnt", &UserManager::shieldCnt, &UserManager::ChangeShieldCnt},
    {"recoverCntInGame", &UserManager::recoverCntInGame, &UserManager::ChangeRecoverCnt},
    {"tryPlayBallSkin", &UserManager::tryPlayBallSkin, &UserManager::ChangeTryPlayBallSkin},
    {"tryPlayRoadSkin", &UserManager::tryPlayRoadSkin, &UserManager::ChangeTryPlayRoadSkin},
    {"shareCnt", &UserManager::shareCnt, &UserManager::ChangeShareCnt},
    {"contributionScore", &UserManager::contributionScore, &UserManager::ChangeContributionScore},
};

TEST_F(UserManagerTest, CountersRefuseNegativeAndOverflowingResultsAndSaveTheRest) {
    for (const auto& c : kCounters) {
        SCOPED_TRACE(c.key);
        UserManager& profile = *hub;
        int& field = profile.*c.field;
        auto change = [&](int value) { return std::invoke(c.change, profile, value); };
        // The field is set behind the hub's back and the stored key removed, so a key found after
        // the refused change could only have been written by that change.
        field = 0;
        PlayerPrefs::DeleteKey(c.key);
        EXPECT_FALSE(change(-1));
        EXPECT_EQ(field, 0);
        EXPECT_FALSE(PlayerPrefs::HasKey(c.key));

        // Going 0, 3, 0 shows that a result of exactly zero is accepted. The fallback of -1 below
        // tells a stored 0 from a missing key.
        EXPECT_TRUE(change(3));
        EXPECT_TRUE(change(-3));
        EXPECT_EQ(field, 0);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);

        // Adding 2 here would pass INT_MAX and must leave the field alone, while adding 1 lands
        // exactly on INT_MAX and is still allowed.
        field = INT_MAX - 1;
        EXPECT_FALSE(change(2));
        EXPECT_EQ(field, INT_MAX - 1);
        EXPECT_TRUE(change(1));
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), INT_MAX);
    }
}

// From 30, a change of -40 would give -10 and is refused silently; -10 is applied, and listeners
// receive that difference, not the new score of 20.
TEST_F(UserManagerTest, ContributionScoreEventCarriesTheChangeOnlyWhenApplied) {
    std::vector<int> changes;
    auto connection = hub->OnChangeContributionScoreEvent += [&](int change) { changes.push_back(change); };
    hub->contributionScore = 30;
    EXPECT_FALSE(hub->ChangeContributionScore(-40));
    EXPECT_TRUE(hub->ChangeContributionScore(-10));
    EXPECT_EQ(changes, std::vector<int>{-10});
    connection.Disconnect();
}

// Unlike the counters in the table, these go below zero: 40 votes less 50 are stored as -10.
TEST_F(UserManagerTest, AddingCountersHaveNoFloor) {
    hub->ChangeNoInterstitialADCnt(-3);
    hub->ChangeHaveVoteCnt(40);
    hub->ChangeHaveVoteCnt(-50);
    EXPECT_EQ(PlayerPrefs::GetInt("noInterstitialADCnt"), -3);
    EXPECT_EQ(hub->haveVoteCnt, -10);
    EXPECT_EQ(PlayerPrefs::GetInt("haveVoteCnt"), -10);
}

TEST_F(UserManagerTest, GoldShortfallIsRefusedWithoutEvent) {
    hub->goldCnt = 30;
    int events = 0;
    auto connection = hub->OnChangeGoldEvent += [&](int) { ++events; };
    EXPECT_FALSE(hub->ChangeGold(-50));
    EXPECT_EQ(hub->goldCnt, 30);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("goldCnt"));
    hub->goldCnt = INT_MAX;
    EXPECT_FALSE(hub->ChangeGold(1));
    EXPECT_EQ(hub->goldCnt, INT_MAX);
    connection.Disconnect();
}

// The candidate is the lowest threshold above the old record, and it is sent only if the new total
// reaches it. With a record of 450, a total of 520 sends 500Gold, while 460 sends nothing.
TEST_F(UserManagerTest, GoldMilestoneIsTheOneAboveTheOldRecordOnly) {
    struct Case {
        int record, gold, change;
        const char* event; // nullptr: none
    };
    const Case cases[] = {
        {450, 420, 100, "500Gold"}, // a new record of 520
        {80, 95, 900, "100Gold"},   // 995 passes 100, 500 and 900: only the first is sent
        {450, 450, 750, "500Gold"}, // 1200
        {99, 99, 1, "100Gold"},       {100, 99, 1, nullptr}, // 100 is not above the record
        {450, 450, 10, nullptr},                             // a record below the next threshold
        {6000, 6000, 2000, "8kGold"},                        // no 7000 milestone
        {59999, 59999, 1, "6WGold"},  {60000, 60000, 4800, nullptr},
        {0, 0, 4800, "100Gold"}, // large single gains are not limited
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " " << c.gold << " " << c.change);
        hub->maxGoldCnt = c.record;
        hub->goldCnt = c.gold;
        hub->recordedAnalytics().Clear();
        ASSERT_TRUE(hub->ChangeGold(c.change));
        EXPECT_EQ(hub->goldCnt, c.gold + c.change);
        EXPECT_EQ(hub->maxGoldCnt, std::max(c.record, c.gold + c.change));
        EXPECT_EQ(PlayerPrefs::GetInt("goldCnt"), c.gold + c.change);
        // Checked only when the record rises: the record was assigned directly above, so otherwise
        // the stored key may still hold an earlier case's value.
        if (c.gold + c.change > c.record) {
            EXPECT_EQ(PlayerPrefs::GetInt("maxGoldCnt"), c.gold + c.change);
        }
        EXPECT_EQ(AnalyticsNames(), c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    }
}

TEST_F(UserManagerTest, GoldEventsCarryTheChangeAndMilestonesUseTheConfiguredToken) {
    engine::Settings::Global().Set("analytics.100Gold", "t100gd");
    std::vector<int> changes;
    auto connection = hub->OnChangeGoldEvent += [&](int change) { changes.push_back(change); };
    // Only the first step, 99 to 100, beats the record. Dropping to 99 and returning to 100 raises
    // gold events but no second milestone, because the record stays at 100.
    hub->goldCnt = hub->maxGoldCnt = 99;
    EXPECT_TRUE(hub->ChangeGold(1));
    EXPECT_TRUE(hub->ChangeGold(-1));
    EXPECT_TRUE(hub->ChangeGold(1));
    EXPECT_EQ(changes, (std::vector<int>{1, -1, 1}));
    EXPECT_EQ(Analytics(), (std::vector<Call>{{"t100gd", "100Gold", "", ""}}));
    EXPECT_EQ(PlayerPrefs::GetInt("maxGoldCnt"), 100);
    connection.Disconnect();
}

// A running privilege is extended from its stop time: 1800 s bought at the start and 1800 s bought
// 5 s later end at start + 3600, not start + 1805. The stop second itself still counts as covered.
// Once lapsed, time is added to the present instead, so the idle day is not used up.
TEST_F(UserManagerTest, PrivilegeExtendsWhileRunningAndRestartsAfterItLapsed) {
    hub->ChangeNoADStopTime(1800);
    now += 5;
    hub->ChangeNoADStopTime(1800);
    const int stop = static_cast<int>(kNow) + 3600;
    EXPECT_EQ(hub->noADStopTime, stop);
    EXPECT_EQ(PlayerPrefs::GetInt("noADStopTime"), stop);
    now = stop;
    EXPECT_TRUE(hub->IsNoAD());
    now = stop + 1;
    EXPECT_FALSE(hub->IsNoAD());

    now = stop + 86400;
    hub->ChangeNoADStopTime(3600);
    EXPECT_EQ(hub->noADStopTime, stop + 86400 + 3600);

    EXPECT_FALSE(hub->IsRecoverLimitless());
    hub->ChangeRecoverLimitlessStopTime(60);
    EXPECT_EQ(PlayerPrefs::GetInt("recoverLimitlessStopTime"), static_cast<int>(now) + 60);
    EXPECT_TRUE(hub->IsRecoverLimitless());
}

// The first advance goes from 13 to 14; the second finds the last level reached, so it changes
// nothing and raises no event.
TEST_F(UserManagerTest, LevelsAdvanceUpToTheLastOne) {
    std::vector<int> levels;
    auto connection = hub->OnSetGameLevelEvent += [&](int level) { levels.push_back(level); };
    EXPECT_EQ(hub->maxLevelID, 14);
    hub->SetGameLevel(13);
    hub->AddGameLevel();
    hub->AddGameLevel();
    EXPECT_EQ(hub->curLevelID, 14);
    EXPECT_EQ(levels, (std::vector<int>{13, 14}));
    EXPECT_EQ(PlayerPrefs::GetInt("curLevelID"), 14);
    connection.Disconnect();
}

// A race goes by the level it was planned for; advancing after it never lowers the stored level
// (a returning player's level 14 that came in while level 1 was raced stays 14).
TEST_F(UserManagerTest, AdvancingAfterARaceNeverLowersTheLevel) {
    // Level raced, level stored beforehand, and level expected after advancing. Racing 1 with 14
    // stored would lead to 2, so 14 stands; racing 3 with 3 stored gives 4.
    struct Case {
        int raced, stored, after;
    };
    const Case cases[] = {{3, 3, 4}, {1, 14, 14}, {1, 7, 7}, {6, 6, 7}, {14, 14, 14}};
    for (const Case& c : cases) {
        hub->curLevelID = c.stored;
        hub->curGameLevelID = c.raced;
        EXPECT_EQ(hub->RaceLevelID(), c.raced);
        hub->AddGameLevel();
        EXPECT_EQ(hub->curLevelID, c.after) << c.raced << " raced, " << c.stored << " stored";
        hub->Clear();
        EXPECT_EQ(hub->RaceLevelID(), hub->curLevelID) << "outside a race the stored level";
    }
}

// The second 102 and the second 1001 are dropped, whereas the three adverts stay as three entries,
// since repeats are how their progress is counted. The item list starts from the default 1 and
// 101.
TEST_F(UserManagerTest, ItemListsSaveWholeListsAndOnlyWatchedAdsRepeat) {
    hub->AddItemInServer(102);
    hub->AddItemInServer(102);
    hub->AddShowItemInServer(1001);
    hub->AddShowItemInServer(1001);
    for (int i = 0; i < 3; ++i) {
        hub->AddWatchADItemCnt(101);
    }
    EXPECT_EQ(FrameWork::Utils::GetIntList("haveMallItemIDList"), (std::vector<int>{1, 101, 102}));
    EXPECT_EQ(FrameWork::Utils::GetIntList("haveShowItemIDList"), (std::vector<int>{1001}));
    EXPECT_EQ(FrameWork::Utils::GetIntList("watchADItemCntList"), (std::vector<int>{101, 101, 101}));
}

// The id decides the analytics event: 3 is reported as a road and 150 as a skin, while 250 is
// reported as neither, yet it is still recorded as owned and still refreshes the boxes.
TEST_F(UserManagerTest, BuyItemSuccessSendsRoadAndSkinEventsRecordsAndRefreshes) {
    engine::Settings::Global().Set("analytics.BuySkin", "tskin1");
    std::vector<int> bought;
    int refreshes = 0;
    auto c1 = hub->OnBuyItemSuccessEvent += [&](const MallItemCfg& cfg) { bought.push_back(cfg.id); };
    auto c2 = hub->OnRefreshMallBoxEvent += [&] { ++refreshes; };
    for (int id : {3, 150, 250}) {
        MallItemCfg item;
        item.id = id;
        hub->BuyItemSuccess(item);
    }
    EXPECT_EQ(Analytics(), (std::vector<Call>{{engine::Settings::Global().GetString("analytics.BuyRoad"),
                                               "BuyRoad", "ItemID", "3"},
                                              {"tskin1", "BuySkin", "ItemID", "150"}}));
    EXPECT_EQ(bought, (std::vector<int>{3, 150, 250}));
    EXPECT_EQ(refreshes, 3);
    EXPECT_EQ(hub->haveMallItemIDList, (std::vector<int>{1, 101, 3, 150, 250}));
    c1.Disconnect();
    c2.Disconnect();
}

TEST_F(UserManagerTest, BuyWithGoldRefusesOwnedItemsAndReportsShortGold) {
    int noGold = 0, bought = 0;
    auto c1 = hub->OnNoGoldEvent += [&] { ++noGold; };
    auto c2 = hub->OnBuyItemSuccessEvent += [&](const MallItemCfg&) { ++bought; };
    // At a cost of 0 the gold cannot be what blocks this purchase, so the refusal comes from
    // ownership and must not raise the no-gold event.
    MallItemCfg owned;
    owned.id = 101;
    owned.cost = 0;
    MallItemCfg skin;
    skin.id = 104;
    skin.cost = 500;
    hub->goldCnt = 499;
    EXPECT_FALSE(hub->BuyMallItemWithGold(owned));
    EXPECT_EQ(noGold, 0);
    EXPECT_FALSE(hub->BuyMallItemWithGold(skin));
    EXPECT_EQ(noGold, 1);
    hub->goldCnt = 500;
    EXPECT_TRUE(hub->BuyMallItemWithGold(skin));
    EXPECT_EQ(hub->goldCnt, 0);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(FrameWork::Utils::GetIntList("haveMallItemIDList"), (std::vector<int>{1, 101, 104}));
    c1.Disconnect();
    c2.Disconnect();
}

// A kill can come between any two flushes: the moment the paid gold is on disk, the item must be
// there too, or the next start would sell it again.
TEST_F(UserManagerTest, APurchaseReachesTheDiskWithItsPaymentInOneFlush) {
    int goldOnDisk = -1;
    std::vector<int> ownedOnDisk;
    // The listener runs inside the purchase, at the moment the payment is announced. It opens the
    // file through its own handle, so it sees what has been flushed rather than the hub's memory.
    // If the open fails, the assertion leaves only this lambda, and the -1 makes the check after
    // the purchase fail as well.
    auto paid = hub->OnChangeGoldEvent += [&](int) {
        engine::Prefs disk;
        ASSERT_TRUE(disk.Open(dir.File("prefs.db")));
        goldOnDisk = disk.GetInt("goldCnt", -1);
        // A stored list is a count under the name plus IntList, followed by one key per element
        // with its index appended.
        for (int i = 0; i < disk.GetInt("haveMallItemIDListIntList", 0); ++i) {
            ownedOnDisk.push_back(disk.GetInt("haveMallItemIDListIntList" + std::to_string(i), -1));
        }
    };
    MallItemCfg skin;
    skin.id = 104;
    skin.cost = 400;
    hub->goldCnt = 500;
    ASSERT_TRUE(hub->BuyMallItemWithGold(skin));
    EXPECT_EQ(goldOnDisk, 100);
    EXPECT_EQ(ownedOnDisk, (std::vector<int>{1, 101, 104}));
    paid.Disconnect();
}

// The slider event fires before the field is assigned, so a listener that reads the hub still
// finds the old 0.5 while 0.2 is on its way.
TEST_F(UserManagerTest, SettingsAreStoredAndTheSliderEventComesFirst) {
    float seenByListener = -1.0f;
    auto connection = hub->OnMusicSliderChangeEvent += [&](float) { seenByListener = hub->musicProgress; };
    hub->ChangeMusicProgress(0.2f);
    EXPECT_EQ(seenByListener, 0.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("musicProgress"), 0.2f);
    hub->ChangeEffectStatus(false);
    hub->ChangeShakeStatus(false);
    EXPECT_EQ(PlayerPrefs::GetInt("isEffectOn", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("isShakeOn", -1), 0);
    hub->ChangUsingSkin(105);
    hub->ChangRoadSkin(3);
    EXPECT_EQ(PlayerPrefs::GetInt("usingBallSkinID"), 105);
    EXPECT_EQ(PlayerPrefs::GetInt("usingRoadSkinID"), 3);
    connection.Disconnect();
}

TEST_F(UserManagerTest, PlayTimeGrowsByTwoMinutesPerTwoMinutesOfGameTime) {
    hub->playGameTime = 10;
    // Drops the time already counted during the boot, so the two-minute interval starts here.
    hub->saveTimeCountDown = 0.0f;
    world->Run(119.0);
    EXPECT_EQ(hub->playGameTime, 10);
    EXPECT_FALSE(PlayerPrefs::HasKey("playGameTime"));
    // The stored total moves in steps of two minutes, but the reported one adds the whole minutes
    // of the running interval: 10 plus 1 after 119 s. At 121 s the total is 12 with a second left
    // over, so both agree.
    EXPECT_EQ(hub->GetPlayTime(), 11);
    world->Run(2.0);
    EXPECT_EQ(hub->playGameTime, 12);
    EXPECT_EQ(PlayerPrefs::GetInt("playGameTime"), 12);
    EXPECT_EQ(hub->GetPlayTime(), 12);

    // Paused game time counts nothing.
    engine::Time::SetTimeScale(0.0f);
    // Long enough for two more saves if paused time were counted.
    world->Run(300.0);
    EXPECT_EQ(hub->playGameTime, 12);
}

TEST_F(UserManagerTest, ClearResetsTheRaceSessionButNotTheRank) {
    hub->curGameProgress = 0.7f;
    hub->curGameGoldID = 12;
    hub->curGameRecoverCnt = 2;
    hub->goldRate = 3;
    hub->ChangeGameRank(4);
    hub->Clear();
    EXPECT_EQ(hub->curGameProgress, 0.0f);
    EXPECT_EQ(hub->curGameGoldID, 0);
    EXPECT_EQ(hub->curGameRecoverCnt, 0);
    EXPECT_EQ(hub->goldRate, 1);
    EXPECT_EQ(hub->curGameRank, 4);
}

TEST_F(UserManagerTest, LoginFinishMarksTheLoginAndTellsTheLoadingScreen) {
    EXPECT_FALSE(hub->IsLoginFinish());
    int logins = 0;
    auto connection = hub->OnLoginEvent += [&] { ++logins; };
    hub->LoginFinish();
    EXPECT_TRUE(hub->IsLoginFinish());
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "66666666666666"));
    connection.Disconnect();
}

TEST_F(UserManagerTest, ServerTimeRunsOnWithUnscaledTime) {
    // The following check compares with a value read back, not with 1000, so it measures only the
    // three seconds that pass while game time stands still.
    hub->SetCurrServerTime(1000);
    const auto before = hub->CurrServerTime();
    engine::Time::SetTimeScale(0.0f);
    world->Run(3.0);
    EXPECT_EQ(hub->CurrServerTime(), before + 3);
}

} // namespace

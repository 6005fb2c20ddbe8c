#include "profile/UserManager.h"

#include <gtest/gtest.h>

#include "support/KilledChild.h"

#include <csignal>
#include <map>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "config/MallItemCfg.h"
#include "engine/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/Utils.h"
#include "profile/ProfileWorld.h"
#include "server/GameServer.h"
#include "support/GameServerFake.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using Utils = FrameWork::Utils;

namespace {

// Every single-value profile key with a value unlike its default.
const std::vector<std::pair<const char*, int>> kServerInts = {
    {"curLevelID", 7},
    {"myCountryID", 312},
    {"isEffectOn", 0},
    {"isShakeOn", 0},
    {"usingBallSkinID", 104},
    {"goldCnt", 1234},
    {"usingRoadSkinID", 3},
    {"contributionScore", 55},
    {"haveVoteCnt", 40},
    {"tryPlayBallSkin", 4},
    {"tryPlayRoadSkin", 5},
    {"shieldCnt", 6},
    {"recoverCntInGame", 2},
    {"noADStopTime", 1800000000},
    {"recoverLimitlessStopTime", 1800000100},
    {"playGameTime", 42},
    {"shareCnt", 2},
    {"haveBackMain", 1},
    {"haveVoteInGame", 1},
    {"haveVoteInMain", 1},
    {"maxGoldCnt", 2000},
    {"noInterstitialADCnt", 9},
};

// The server holds each list as one comma-separated string, while the phone stores a count and one
// key per item. The values here and in kServerInts are repeated by hand in ExpectServerProfile, so
// a change to one needs the other. The repeated 102 in the last list checks that duplicates are
// kept.
void SeedServerProfile(testsupport::GameServerFake& server, const std::string& uid) {
    for (const auto& [key, value] : kServerInts) {
        server.SetInt(uid, key, value);
    }
    server.SetFloat(uid, "musicProgress", 0.25f);
    server.SetString(uid, "haveMallItemIDList", "1,101,3,104");
    server.SetString(uid, "haveShowItemIDList", "1001");
    server.SetString(uid, "watchADItemCntList", "102,102");
}

// Because the seeded values differ from the defaults, a field that was not loaded shows up here as
// a mismatch.
void ExpectServerProfile(const UserManager& hub) {
    EXPECT_EQ(hub.curLevelID, 7);
    EXPECT_EQ(hub.myCountryID(), 312);
    EXPECT_FALSE(hub.isEffectOn);
    EXPECT_FALSE(hub.isShakeOn);
    EXPECT_EQ(hub.usingBallSkinID, 104);
    EXPECT_EQ(hub.goldCnt, 1234);
    EXPECT_EQ(hub.usingRoadSkinID, 3);
    EXPECT_EQ(hub.contributionScore, 55);
    EXPECT_EQ(hub.haveVoteCnt, 40);
    EXPECT_EQ(hub.tryPlayBallSkin, 4);
    EXPECT_EQ(hub.tryPlayRoadSkin, 5);
    EXPECT_EQ(hub.shieldCnt, 6);
    EXPECT_EQ(hub.recoverCntInGame, 2);
    EXPECT_EQ(hub.noADStopTime, 1800000000);
    EXPECT_EQ(hub.recoverLimitlessStopTime, 1800000100);
    EXPECT_EQ(hub.playGameTime, 42);
    EXPECT_EQ(hub.shareCnt, 2);
    EXPECT_TRUE(hub.haveBackMain);
    EXPECT_TRUE(hub.haveVoteInGame);
    EXPECT_TRUE(hub.haveVoteInMain);
    EXPECT_EQ(hub.maxGoldCnt, 2000);
    EXPECT_EQ(hub.noInterstitialADCnt, 9);
    // 0.25 has an exact binary form, so comparing it without a tolerance is sound.
    EXPECT_EQ(hub.musicProgress, 0.25f);
    EXPECT_EQ(hub.haveMallItemIDList, (std::vector<int>{1, 101, 3, 104}));
    EXPECT_EQ(hub.haveShowItemIDList, (std::vector<int>{1001}));
    EXPECT_EQ(hub.watchADItemCntList, (std::vector<int>{102, 102}));
}

// These are the values a load gives for keys that nobody has stored. They are not the same as the
// starting values of a hub that has not loaded: shieldCnt is 1 here but starts at 0.
void ExpectLoadDefaults(const UserManager& hub) {
    EXPECT_EQ(hub.curLevelID, 1);
    EXPECT_EQ(hub.myCountryID(), 101);
    EXPECT_EQ(hub.goldCnt, 0);
    EXPECT_EQ(hub.shieldCnt, 1);
    EXPECT_EQ(hub.recoverCntInGame, 3);
    EXPECT_EQ(hub.tryPlayBallSkin, 1);
    EXPECT_EQ(hub.tryPlayRoadSkin, 1);
    EXPECT_EQ(hub.usingBallSkinID, 101);
    EXPECT_EQ(hub.usingRoadSkinID, 1);
    EXPECT_EQ(hub.haveMallItemIDList, (std::vector<int>{1, 101}));
    EXPECT_TRUE(hub.isEffectOn);
    EXPECT_TRUE(hub.isShakeOn);
}

class UserManagerLoadTest : public ::testing::Test {
protected:
    std::string Prefs() const { return dir.File("prefs.db"); }
    // Call this before a ProfileWorld opens the file; the store is released when the function
    // returns. A failed open ends this helper and marks the test as failed, but the calling test
    // carries on.
    void SeedPhone(const std::function<void(engine::Prefs&)>& fill) {
        engine::Prefs phone;
        ASSERT_TRUE(phone.Open(Prefs()));
        fill(phone);
    }
    // What a fresh process would read from the file: only flushed values.
    int OnDisk(const std::string& key) const {
        // A second store object reads the file on its own, so values held only in the running
        // world's memory do not show. The -1 means the key is missing, which keeps a stored 0
        // apart from no value.
        engine::Prefs disk;
        EXPECT_TRUE(disk.Open(Prefs()));
        return disk.GetInt(key, -1);
    }
    // The three list keys contain "List" and the single-value keys do not, so this counts the
    // reads that belong to a first run. A result of 0 shows that the single values were taken from
    // the phone.
    size_t SingleValueReads() const {
        size_t n = 0;
        for (const auto& r : server.Requests("/getData")) {
            const auto& key = r.params.at("strKey");
            n += key.find("List") == std::string::npos ? 1 : 0;
        }
        return n;
    }

    testsupport::TempDir dir;
    testsupport::GameServerFake server;
    engine::LogCapture log;
};

TEST_F(UserManagerLoadTest, FirstRunWithAServerThatKnowsThePlayerCopiesTheProfileToThePhone) {
    SeedServerProfile(server, "u1");
    {
        ProfileWorld world(Prefs(), server.Url());
        world.Boot();
        EXPECT_TRUE(world.hub->isNewInstall);
        EXPECT_TRUE(world.hub->needAutoSaveLocal);
        // The bridge's own GetData, before the first replies are in: now an ordinary read.
        world.hub->GetData();
        ASSERT_TRUE(world.SettleFirstRun());
        ExpectServerProfile(*world.hub);
        // The marker and the values that came reach the disk in one flush.
        EXPECT_EQ(OnDisk("isNewInstall"), 1);
        for (const auto& [key, value] : kServerInts) {
            EXPECT_EQ(OnDisk(key), value) << key;
        }
        EXPECT_EQ(Utils::GetIntList("haveMallItemIDList"), (std::vector<int>{1, 101, 3, 104}));
        EXPECT_EQ(Utils::GetIntList("watchADItemCntList"), (std::vector<int>{102, 102}));
        // Only the server's own lists went back; the phone's default list never replaced them.
        const std::map<std::string, std::string> serverLists = {{"haveMallItemIDList", "1,101,3,104"},
                                                                {"haveShowItemIDList", "1001"},
                                                                {"watchADItemCntList", "102,102"}};
        const auto puts = server.Requests("/putData");
        EXPECT_FALSE(puts.empty());
        for (const auto& put : puts) {
            const auto& key = put.params.at("strKey");
            ASSERT_TRUE(serverLists.contains(key)) << key;
            EXPECT_EQ(put.params.at("strValue"), serverLists.at(key)) << key;
        }
        world.Run(10.5);
        EXPECT_FALSE(world.hub->isNewInstall);
        EXPECT_EQ(PlayerPrefs::GetInt("isNewInstall"), 1);
    }
    server.ClearRequests();
    ProfileWorld next(Prefs(), server.Url());
    next.Boot();
    EXPECT_FALSE(next.hub->isNewInstall);
    ExpectServerProfile(*next.hub);
    ASSERT_TRUE(next.Settle());
    EXPECT_EQ(SingleValueReads(), 0u);
}

TEST_F(UserManagerLoadTest, FirstRunWithoutNetworkLoadsDefaultsAndFetchesAgainNextStart) {
    {
        ProfileWorld world(Prefs(), testsupport::RefusingBaseUrl());
        world.Boot();
        ASSERT_TRUE(world.Settle());
        ExpectLoadDefaults(*world.hub);
        EXPECT_GT(world.store->firstRunPending(), 0) << "unanswered reads are asked again";
        EXPECT_TRUE(world.hub->ChangeGold(30)); // played offline meanwhile
        world.Run(10.5);
        EXPECT_FALSE(world.hub->isNewInstall);
        EXPECT_EQ(PlayerPrefs::GetInt("isNewInstall", -1), -1);
    }
    EXPECT_EQ(OnDisk("isNewInstall"), -1) << "an orderly quit does not write the marker either";
    server.SetInt("u1", "curLevelID", 9);
    ProfileWorld next(Prefs(), server.Url());
    next.Boot();
    EXPECT_TRUE(next.hub->isNewInstall);
    ASSERT_TRUE(next.SettleFirstRun());
    EXPECT_EQ(next.hub->curLevelID, 9);
    EXPECT_EQ(next.hub->goldCnt, 30) << "what the phone kept is not replaced by a default";
    EXPECT_EQ(OnDisk("isNewInstall"), 1);
}

// Quit 3 s into an offline first run (the 10 s window still open), then start online.
TEST_F(UserManagerLoadTest, FirstRunQuitWithinTheWindowLeavesTheMarkerForTheNextStart) {
    SeedServerProfile(server, "u1");
    {
        ProfileWorld world(Prefs(), testsupport::RefusingBaseUrl());
        world.Boot();
        world.Run(2.7);
        EXPECT_TRUE(world.hub->isNewInstall);
    }
    EXPECT_EQ(OnDisk("isNewInstall"), -1);
    ProfileWorld next(Prefs(), server.Url());
    next.Boot();
    ASSERT_TRUE(next.SettleFirstRun());
    ExpectServerProfile(*next.hub);
    EXPECT_EQ(OnDisk("isNewInstall"), 1);
}

// The server is reached and answers every read with result 1: a new player, and the first run is done.
TEST_F(UserManagerLoadTest, ServerThatDoesNotKnowThePlayerCountsAsAnAnswer) {
    {
        ProfileWorld world(Prefs(), server.Url());
        world.Boot();
        ASSERT_TRUE(world.SettleFirstRun());
        ExpectLoadDefaults(*world.hub);
        EXPECT_EQ(OnDisk("isNewInstall"), 1) << "flushed as soon as every read has ended";
        world.Run(10.5);
        EXPECT_EQ(OnDisk("isNewInstall"), 1);
    }
    server.ClearRequests();
    ProfileWorld next(Prefs(), server.Url());
    next.Boot();
    EXPECT_FALSE(next.hub->isNewInstall);
    ASSERT_TRUE(next.Settle());
    EXPECT_EQ(SingleValueReads(), 0u);
}

// A phone that kept its profile while its marker went back to 0 runs a first run again: it shows
// its own values throughout a hung server's time-out, and a coin counts on them.
TEST_F(UserManagerLoadTest, FirstRunWithAPhoneProfileShowsThePhonesValuesWhileTheServerHangs) {
    SeedPhone([](engine::Prefs& phone) {
        phone.SetInt("isNewInstall", 0);
        phone.SetInt("goldCnt", 250);
        phone.SetInt("curLevelID", 6);
        phone.SetInt("shieldCnt", 3);
    });
    testsupport::SilentServer hung;
    ProfileWorld world(Prefs(), hung.BaseUrl());
    world.http().timeoutSeconds = 1.0f;
    world.Boot();
    EXPECT_TRUE(world.hub->isNewInstall);
    EXPECT_EQ(world.hub->goldCnt, 250);
    EXPECT_EQ(world.hub->curLevelID, 6);
    EXPECT_EQ(world.hub->shieldCnt, 3);
    EXPECT_EQ(world.hub->tryPlayBallSkin, 1) << "a key the phone lacks shows its load default";
    EXPECT_TRUE(world.hub->ChangeGold(1));
    EXPECT_GT(world.store->firstRunPending(), 0);
    ASSERT_TRUE(world.Settle()); // every read has timed out, and is asked again later
    EXPECT_GT(world.store->firstRunPending(), 0);
    EXPECT_EQ(world.hub->goldCnt, 251);
    EXPECT_EQ(world.hub->curLevelID, 6);
    EXPECT_EQ(OnDisk("goldCnt"), 251);
    EXPECT_EQ(OnDisk("isNewInstall"), 0);
}

TEST_F(UserManagerLoadTest, OrdinaryStartReadsLocallyAndTakesTheServersListsLast) {
    SeedPhone([](engine::Prefs& phone) {
        phone.SetInt("isNewInstall", 1);
        phone.SetInt("goldCnt", 250);
        // Neither 0 nor 1: the switch must read as off, so a test for non-zero would be wrong
        // here.
        phone.SetInt("isShakeOn", 2);
        // The phone's form of a list: the count under the bare name, then one key for each index
        // from 0 to 2.
        phone.SetInt("haveMallItemIDListIntList", 3);
        phone.SetInt("haveMallItemIDListIntList0", 1);
        phone.SetInt("haveMallItemIDListIntList1", 101);
        phone.SetInt("haveMallItemIDListIntList2", 102);
    });
    // Unlike the phone's 250 on purpose. If an ordinary start fetched single values, 999 would
    // appear.
    server.SetInt("u1", "goldCnt", 999);
    server.SetString("u1", "haveMallItemIDList", "1,101,102,3");
    ProfileWorld world(Prefs(), server.Url());
    // One frame lets the components start and schedule the timed load; cancelling it before that
    // would have no effect.
    world.engine().Step(0.01);
    world.hub->CancelInvoke("GetData"); // the timed load; this test loads once, by hand
    world.hub->GetData();
    EXPECT_EQ(world.hub->goldCnt, 250);
    EXPECT_FALSE(world.hub->isShakeOn);
    EXPECT_EQ(world.hub->shieldCnt, 1);
    // The phone's list is visible at once, before the server has been heard.
    EXPECT_EQ(world.hub->haveMallItemIDList, (std::vector<int>{1, 101, 102}));
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(world.hub->haveMallItemIDList, (std::vector<int>{1, 101, 102, 3}));
    // The server's list replaces the one in memory, while the stored copy keeps its three items.
    EXPECT_EQ(Utils::GetIntList("haveMallItemIDList"), (std::vector<int>{1, 101, 102}));
    EXPECT_EQ(SingleValueReads(), 0u);
    // One request for each of the three lists and none for a single value.
    EXPECT_EQ(server.Requests("/getData").size(), 3u);
    EXPECT_TRUE(server.Requests("/putData").empty());
}

TEST_F(UserManagerLoadTest, AStoredLevelOutsideTheGameReadsAsTheNearestOneWithOneWarning) {
    // Each pair is the stored level and the level read. The limits are 1 and 14: 15 and 99999
    // become 14, 0 and -3 become 1, and 7 passes unchanged.
    const std::vector<std::pair<int, int>> cases = {{15, 14}, {99999, 14}, {0, 1}, {-3, 1}, {7, 7}};
    for (const auto& [stored, read] : cases) {
        SCOPED_TRACE(stored);
        SeedPhone([stored = stored](engine::Prefs& phone) {
            // Makes the start an ordinary one, so the level comes from the phone.
            phone.SetInt("isNewInstall", 1);
            phone.SetInt("curLevelID", stored);
        });
        log.Clear();
        ProfileWorld world(Prefs(), server.Url());
        world.engine().Step(0.01);
        world.hub->CancelInvoke("GetData");
        world.hub->GetData();
        EXPECT_EQ(world.hub->curLevelID, read);
        size_t warnings = 0;
        // Counts by the start of the message, so other warnings do not matter. Each comparison
        // adds 1 or 0, and a level that had to be moved must give exactly one.
        for (const auto& line : log.Lines()) {
            warnings += line.level == LogLevel::Warning &&
                        line.text.find("UserManager: the stored level") != std::string::npos;
        }
        EXPECT_EQ(warnings, stored == read ? 0u : 1u);
    }
}

TEST_F(UserManagerLoadTest, FirstRunWaitsForTheNativeUserId) {
    SeedServerProfile(server, "u9");
    ProfileWorld world(Prefs(), server.Url(), "");
    // Well short of the 5 s for which a first run waits for an id, so nothing may have been sent
    // yet.
    world.Run(2.0);
    EXPECT_TRUE(world.hub->IsWaitingForUserId());
    EXPECT_TRUE(server.Requests().empty());
    // What the bridge does when the native layer reports the id.
    world.server->InitUid("u9");
    world.hub->GetData();
    EXPECT_FALSE(world.hub->IsWaitingForUserId());
    ASSERT_TRUE(world.Settle());
    // Carries the clock past the 5 s mark, to show that the end of the wait does not start a
    // second load once the id has come.
    world.Run(5.0);
    ExpectServerProfile(*world.hub);
    EXPECT_EQ(server.Requests("/getData", "goldCnt").size(), 1u) << "one first-run load";
    for (const auto& r : server.Requests()) {
        EXPECT_EQ(r.params.at("uid"), "u9");
    }
}

// Local mode has no server to answer: the first run delivers nothing (the starting values stand)
// and is handled by its load, so the next start reads the phone.
TEST_F(UserManagerLoadTest, LocalModeFirstRunDeliversNothingAndTheNextStartIsOrdinary) {
    {
        ProfileWorld world(Prefs(), "");
        world.Boot();
        EXPECT_TRUE(world.hub->isNewInstall);
        EXPECT_EQ(world.hub->shieldCnt, 0) << "the starting value, not the load default";
        EXPECT_TRUE(world.hub->ChangeGold(40));
    }
    EXPECT_EQ(OnDisk("isNewInstall"), 1);
    ProfileWorld next(Prefs(), "");
    next.Boot();
    EXPECT_FALSE(next.hub->isNewInstall);
    // The gold was stored by ChangeGold. The starting shieldCnt of 0 was not, so this ordinary
    // load finds no key for it and gives the default of 1.
    EXPECT_EQ(next.hub->goldCnt, 40);
    EXPECT_EQ(next.hub->shieldCnt, 1);
}

// The id comes after the 5 s wait: no first-run fetch without it; the GetData that comes with
// the id is the first run, and the server's profile arrives in that same run.
TEST_F(UserManagerLoadTest, UserIdAfterTheWaitMakesTheLaterGetDataTheFirstRun) {
    SeedServerProfile(server, "u9");
    {
        ProfileWorld world(Prefs(), server.Url(), "");
        world.Run(5.0);
        EXPECT_TRUE(world.hub->IsWaitingForUserId());
        world.Run(0.5);
        EXPECT_FALSE(world.hub->IsWaitingForUserId());
        EXPECT_FALSE(world.hub->isNewInstall);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "UserManager: no user id yet; the profile is read from the "
                                 "phone and the first run waits for the id"));
        ASSERT_TRUE(world.Settle());
        EXPECT_EQ(SingleValueReads(), 0u) << "nothing is fetched under an empty id";
        ExpectLoadDefaults(*world.hub);
        EXPECT_EQ(PlayerPrefs::GetInt("isNewInstall", -1), -1);

        world.Run(0.5); // the id comes at 6 s
        world.server->InitUid("u9");
        world.hub->GetData();
        EXPECT_TRUE(world.hub->isNewInstall);
        ASSERT_TRUE(world.SettleFirstRun());
        ExpectServerProfile(*world.hub);
        EXPECT_EQ(OnDisk("isNewInstall"), 1);
        EXPECT_EQ(OnDisk("goldCnt"), 1234);
        for (const auto& r : server.Requests("/getData")) {
            if (r.params.at("strKey") == "goldCnt") {
                EXPECT_EQ(r.params.at("uid"), "u9");
            }
        }
    }
    ProfileWorld next(Prefs(), server.Url(), "u9");
    next.Boot();
    EXPECT_FALSE(next.hub->isNewInstall);
    ExpectServerProfile(*next.hub);
}

TEST_F(UserManagerLoadTest, SaveAllDataWritesTheMarkerAndEveryProfileKey) {
    ProfileWorld world(Prefs(), server.Url());
    world.hub->goldCnt = 77;
    world.hub->isShakeOn = false;
    world.hub->isReducedMotion = true;
    world.hub->colourVision = ColourVision::BlueYellow;
    world.hub->haveShowItemIDList = {1002};
    world.hub->SaveAllData();
    {
        engine::Prefs disk;
        ASSERT_TRUE(disk.Open(Prefs()));
        EXPECT_EQ(disk.GetInt("isNewInstall"), 1);
        EXPECT_EQ(disk.GetInt("goldCnt"), 77);
        EXPECT_EQ(disk.GetInt("isShakeOn", -1), 0);
        EXPECT_EQ(disk.GetInt("isGhostOn", -1), 1);
        EXPECT_EQ(disk.GetInt("isReducedMotion", -1), 1);
        EXPECT_EQ(disk.GetInt("colourVision", -1), 2);
        EXPECT_EQ(disk.GetInt("haveShowItemIDListIntList0"), 1002);
        EXPECT_EQ(disk.GetFloat("musicProgress"), 0.5f);
    }
    ASSERT_TRUE(world.Settle());
    EXPECT_EQ(server.Requests("/putData").size(), 29u);
    // The reference game server takes every key the profile writes.
    const std::set<std::string> taken = rollway::server::GameServer::ProfileKeys();
    for (const auto& request : server.Requests("/putData")) {
        EXPECT_TRUE(taken.contains(request.params.at("strKey"))) << request.params.at("strKey");
    }
    EXPECT_FALSE(server.Has("u1", "isNewInstall"));
    EXPECT_EQ(server.Get("u1", "haveShowItemIDList").strValue, "1002");
}

// No profile change is lost: the change has reached the disk when the operation returns.
// No server thread may run while the child forks (one could hold the allocator's lock): this test
// keeps away from the fixture and its game server.
TEST(UserManagerKill, GoldChangeSurvivesAKilledProcess) {
    testsupport::TempDir dir;
    engine::LogCapture log;
    const std::string prefs = dir.File("prefs.db");
    {
        engine::Prefs phone;
        ASSERT_TRUE(phone.Open(prefs));
        phone.SetInt("isNewInstall", 1);
        phone.SetInt("goldCnt", 100);
    }
    ASSERT_TRUE(testsupport::RunInChildThenKill([&prefs](const testsupport::ChildReport& report) {
        ProfileWorld world(prefs, "");
        world.hub->GetData();
        // Killed right after the change returns, with the hub and its store still open.
        report(world.hub->goldCnt == 100 && world.hub->ChangeGold(25));
    }));

    ProfileWorld next(prefs, "");
    next.Boot();
    EXPECT_EQ(next.hub->goldCnt, 125);
}

// A flush in the middle of a first run (a coin) must not carry the marker to the disk. No server
// thread may run while the child forks (one could hold the allocator's lock), so the answering
// server comes afterwards.
TEST(UserManagerFirstRunKill, FirstRunKilledBeforeItsReadsEndedIsAFirstRunAgain) {
    testsupport::TempDir dir;
    engine::LogCapture log;
    const std::string prefs = dir.File("prefs.db");
    auto onDisk = [&](const std::string& key) {
        engine::Prefs disk;
        EXPECT_TRUE(disk.Open(prefs));
        return disk.GetInt(key, -1);
    };
    testsupport::SilentServer hung;
    ASSERT_TRUE(testsupport::RunInChildThenKill([&](const testsupport::ChildReport& report) {
        ProfileWorld world(prefs, hung.BaseUrl());
        world.Boot();
        report(world.hub->isNewInstall && world.hub->ChangeGold(1));
    }));
    EXPECT_EQ(onDisk("isNewInstall"), -1);
    EXPECT_EQ(onDisk("goldCnt"), 1);
    testsupport::GameServerFake server;
    SeedServerProfile(server, "u1");
    ProfileWorld next(prefs, server.Url());
    next.Boot();
    EXPECT_TRUE(next.hub->isNewInstall);
    ASSERT_TRUE(next.SettleFirstRun());
    // The coin of the killed run joins the server's gold; the rest is the server's profile.
    EXPECT_EQ(next.hub->goldCnt, 1235);
    next.hub->goldCnt = 1234;
    ExpectServerProfile(*next.hub);
    EXPECT_EQ(server.Get("u1", "goldCnt").intValue, 1235);
}

// Bought, earned and unlocked while the game server could not be reached: the next start online
// keeps every item, charges nothing twice and brings the server's copy up to date.
TEST_F(UserManagerLoadTest, WhatWasBoughtOfflineIsKeptAndSentAtTheNextStartOnline) {
    // A returning player: the server and the phone agree.
    server.SetInt("u1", "goldCnt", 500);
    server.SetString("u1", "haveMallItemIDList", "1,101");
    server.SetString("u1", "haveShowItemIDList", "1001");
    server.SetString("u1", "watchADItemCntList", "103");
    SeedPhone([](engine::Prefs& phone) {
        phone.SetInt("isNewInstall", 1);
        phone.SetInt("goldCnt", 500);
        phone.SetInt("haveMallItemIDListIntList", 2);
        phone.SetInt("haveMallItemIDListIntList0", 1);
        phone.SetInt("haveMallItemIDListIntList1", 101);
    });
    {
        ProfileWorld offline(Prefs(), testsupport::RefusingBaseUrl());
        offline.Boot();
        ASSERT_TRUE(offline.Settle());
        MallItemCfg ruby;
        ruby.id = 102;
        ruby.cost = 200;
        EXPECT_TRUE(offline.hub->BuyMallItemWithGold(ruby));
        offline.hub->AddShowItemInServer(1002); // a one-time pack
        offline.hub->AddWatchADItemCnt(103);    // advert progress 2 of 3
        offline.hub->AddWatchADItemCnt(103);
        ASSERT_TRUE(offline.Settle());
    }
    ProfileWorld online(Prefs(), server.Url());
    online.Boot();
    ASSERT_TRUE(online.Settle());
    EXPECT_EQ(online.hub->goldCnt, 300) << "paid once";
    EXPECT_EQ(online.hub->haveMallItemIDList, (std::vector<int>{1, 101, 102}));
    EXPECT_EQ(online.hub->haveShowItemIDList, (std::vector<int>{1002, 1001}));
    EXPECT_EQ(online.hub->watchADItemCntList, (std::vector<int>{103, 103}));
    EXPECT_EQ(server.Get("u1", "goldCnt").intValue, 300);
    EXPECT_EQ(server.Get("u1", "haveMallItemIDList").strValue, "1,101,102");
    EXPECT_EQ(server.Get("u1", "haveShowItemIDList").strValue, "1002,1001");
    EXPECT_EQ(server.Get("u1", "watchADItemCntList").strValue, "103,103");
    EXPECT_TRUE(online.store->PendingKeys().empty());
}

// One read of a first run that fails (in transport or as an HTTP error) leaves the first run open:
// the read is asked again, and a start after a quit asks only the keys still unanswered.
TEST_F(UserManagerLoadTest, AFirstRunWithOneUnansweredReadIsFinishedByALaterStart) {
    struct Case {
        const char* key;
        int status;
    };
    const Case cases[] = {{"curLevelID", 500}, {"goldCnt", 429}, {"goldCnt", 503}, {"curLevelID", 404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.status));
        testsupport::TempDir phone;
        const std::string prefs = phone.File("prefs.db");
        testsupport::GameServerFake fresh;
        SeedServerProfile(fresh, "u1");
        fresh.Fail("/getData", c.key, -1, c.status);
        {
            ProfileWorld world(prefs, fresh.Url());
            world.Boot();
            ASSERT_TRUE(world.Settle());
            world.Run(3.0); // asked again, still refused
            EXPECT_EQ(world.store->firstRunPending(), 1);
            EXPECT_TRUE(world.hub->ChangeGold(5));
            world.Run(1.0);
        }
        engine::Prefs disk;
        ASSERT_TRUE(disk.Open(prefs));
        EXPECT_EQ(disk.GetInt("isNewInstall", -1), -1);
        disk.Close();
        // The server works again: only the unanswered key is asked, and the first run ends.
        testsupport::GameServerFake& healed = fresh;
        healed.Heal();
        healed.ClearRequests();
        ProfileWorld next(prefs, healed.Url());
        next.Boot();
        ASSERT_TRUE(next.SettleFirstRun());
        size_t reads = 0;
        for (const auto& r : healed.Requests("/getData")) {
            const auto& key = r.params.at("strKey");
            reads += key.find("List") == std::string::npos ? 1 : 0;
            EXPECT_TRUE(key.find("List") != std::string::npos || key == c.key) << key;
        }
        EXPECT_EQ(reads, 1u);
        EXPECT_EQ(next.hub->curLevelID, 7);
        EXPECT_EQ(next.hub->goldCnt, 1234 + 5);
        EXPECT_EQ(PlayerPrefs::GetInt("isNewInstall", -1), 1);
        EXPECT_EQ(healed.Get("u1", "goldCnt").intValue, 1239);
    }
}

} // namespace

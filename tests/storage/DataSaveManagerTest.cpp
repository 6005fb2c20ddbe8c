/*
 * Runs DataSaveManager against a real preferences file in a temporary directory and a fake game
 * server reached over local HTTP. A write goes to the file in the same call and then to the
 * server, with a pending mark that stays until the server has taken it; a read delivers the
 * phone's value first and, for lists and first runs, the server's afterwards. Nothing arrives from
 * the network unless frames are stepped, so tests call Settle between acting and checking server
 * effects. Checks placed before Settle prove what happens within the call itself.
 */
#include "storage/DataSaveManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/Utils.h"

#include "engine/Log.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "support/GameServerFake.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include <sqlite3.h>

using engine::LogLevel;
using engine::PlayerPrefs;
using Source = DataSaveManager::ListSource;

namespace {

// One callback of a list read. The defaulted equality lets a test compare the whole sequence, so a
// missing, extra or reordered delivery fails.
struct Delivery {
    std::vector<int> list;
    Source source;
    bool operator==(const Delivery&) const = default;
};

class DataSaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preferences are opened and the HTTP client is made current before any component
        // exists, and the server address and user id are set before the DataSaveManager is added.
        ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
        http.MakeCurrent();
        engine.AddNetworkPoll(http);
        auto* node = engine::Node::Create("Store", nullptr);
        serverMgr = node->AddComponent<ServerDataMgr>();
        serverMgr->ipPort = server.Url();
        serverMgr->InitUid("u1");
        store = node->AddComponent<DataSaveManager>();
        // Evaluated at each call, so a test can turn on first-run behaviour after SetUp by setting
        // freshInstall.
        store->isNewInstall = [this] { return freshInstall; };
    }
    void TearDown() override {
        engine.RemoveNetworkPoll(http);
        PlayerPrefs::Close();
    }

    // Runs frames until every request has been answered and delivered.
    void Settle() {
        // Idle is checked twice with a frame between, because a delivered reply may start another
        // request, such as the send of a merged list. A send waiting on a timer is not in flight,
        // so this can return before a retry or a held-back write goes out. After 600 rounds the
        // test fails instead of hanging.
        for (int i = 0; i < 600; ++i) {
            engine.Step(1.0 / 60.0);
            if (http.inFlight() == 0) {
                engine.Step(1.0 / 60.0);
                if (http.inFlight() == 0) {
                    return;
                }
            }
            http.WaitForActivity(20);
        }
        FAIL() << "requests still in flight";
    }

    // What a fresh process would read from the file: only flushed values.
    int OnDisk(const std::string& key, int fallback = -1) {
        // A second handle on the same file; the fallback of -1 makes a key that was never written
        // stand out.
        engine::Prefs disk;
        EXPECT_TRUE(disk.Open(dir.File("prefs.db")));
        return disk.GetInt(key, fallback);
    }

    std::vector<Delivery> ReadList(const std::string& key, const std::vector<int>& defaultList) {
        std::vector<Delivery> got;
        // The callback writes to a local vector by reference, which holds only because Settle
        // drains the requests before this function returns.
        store->GetListIntDataWithKey(key, defaultList, [&got](const std::vector<int>& list, Source source) {
            got.push_back({list, source});
        });
        EXPECT_FALSE(got.empty()) << "the local list is delivered before the call returns";
        Settle();
        return got;
    }

    // Members are destroyed in reverse order, so the engine goes before the HTTP client it polled,
    // and the directory goes last.
    testsupport::TempDir dir;
    testsupport::GameServerFake server;
    engine::LogCapture log;
    engine::HttpClient http{5.0f};
    engine::Engine engine;
    ServerDataMgr* serverMgr = nullptr;
    DataSaveManager* store = nullptr;
    bool freshInstall = false;
};

TEST(DataSaveManagerText, ListTextJoinsDecimalsWithCommas) {
    EXPECT_EQ(DataSaveManager::GetListIntStr({}), "");
    EXPECT_EQ(DataSaveManager::GetListIntStr({1, 101, 3}), "1,101,3");
    EXPECT_EQ(DataSaveManager::GetListIntStr({-5, 0}), "-5,0");
}

TEST(DataSaveManagerText, ParseStopsAtTheFirstPieceThatIsNotAnInteger) {
    struct Case {
        const char* text;
        std::vector<int> list;
        bool complete;
    };
    // Both ends of the int range are accepted and one past the top is refused. Blanks are not
    // trimmed, and an empty piece counts as a bad one. In "4,x,5" the 4 is kept, x stops the parse
    // and 5 is never reached.
    const Case cases[] = {
        {"1,101,3", {1, 101, 3}, true},
        {"-7", {-7}, true},
        {"2147483647,-2147483648", {2147483647, -2147483648}, true},
        {"4,x,5", {4}, false},
        {"1,,2", {1}, false},
        {"1,", {1}, false},
        {"", {}, false},
        {"2147483648", {}, false},
        {" 1", {}, false},
        {"1 ", {}, false},
    };
    for (const auto& c : cases) {
        engine::LogCapture capture;
        // The list starts with a 9 to show that parsing appends: "4,x,5" must give {9, 4}, not
        // {4}.
        std::vector<int> list{9};
        EXPECT_EQ(DataSaveManager::ParseListIntStr(c.text, list), c.complete) << c.text;
        std::vector<int> expected{9};
        expected.insert(expected.end(), c.list.begin(), c.list.end());
        EXPECT_EQ(list, expected) << c.text;
        // A failed parse logs exactly one error, however many pieces are left unread. The capture
        // is made anew for each case, so counts do not add up.
        EXPECT_EQ(capture.Count(LogLevel::Error), c.complete ? 0u : 1u) << c.text;
    }
}

TEST_F(DataSaveManagerTest, IntWriteIsFlushedAndSentToTheServer) {
    store->SetIntDataWithKey("goldCnt", 250);
    // Checked before any frame runs, so the flush belongs to the write call and does not wait for
    // the server's reply.
    EXPECT_EQ(OnDisk("goldCnt"), 250);
    Settle();
    const auto puts = server.Requests("/putData", "goldCnt");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].params.at("intValue"), "250");
    EXPECT_EQ(puts[0].params.at("strValue"), "");
    EXPECT_EQ(puts[0].params.at("uid"), "u1");
}

TEST_F(DataSaveManagerTest, ListWriteStoresCountAndElementsAndSendsTheText) {
    store->SetListIntDataWithKey("haveShowItemIDList", {1, 101, 3});
    // On the phone a list is one row for the count, under the key plus "IntList", and one row per
    // element with its index appended. The server gets a single comma-separated text instead.
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList"), 3);
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList0"), 1);
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList1"), 101);
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList2"), 3);
    Settle();
    EXPECT_EQ(server.Get("u1", "haveShowItemIDList").strValue, "1,101,3");
}

TEST_F(DataSaveManagerTest, ShorterListLeavesOldEntriesThatAreNotRead) {
    // Local mode keeps the read below to a single delivery.
    serverMgr->IsUseLocal = true;
    store->SetListIntDataWithKey("watchADItemCntList", {5, 6, 7});
    store->SetListIntDataWithKey("watchADItemCntList", {8});
    // The second write sets the count to 1 and replaces element 0 only. Rows 1 and 2 still hold 6
    // and 7, but reading stops at the count and gives {8}.
    EXPECT_EQ(OnDisk("watchADItemCntListIntList1"), 6);
    EXPECT_EQ(OnDisk("watchADItemCntListIntList2"), 7);
    EXPECT_EQ(ReadList("watchADItemCntList", {}), (std::vector<Delivery>{{{8}, Source::Local}}));
}

TEST_F(DataSaveManagerTest, EmptyListStoresCountZeroSendsEmptyTextAndReadsAsTheDefault) {
    store->SetListIntDataWithKey("haveMallItemIDList", {});
    // A stored count of zero reads the same as no list, so a caller with a non-empty default
    // cannot get an empty list back by storing one.
    EXPECT_EQ(OnDisk("haveMallItemIDListIntList"), 0);
    Settle();
    ASSERT_TRUE(server.Has("u1", "haveMallItemIDList"));
    EXPECT_EQ(server.Get("u1", "haveMallItemIDList").strValue, "");
    // The server's copy is empty too, so only the local delivery comes.
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}), (std::vector<Delivery>{{{1, 101}, Source::Local}}));
}

// The server's copy never drops what the phone owns: the two are merged, stored and sent.
TEST_F(DataSaveManagerTest, ListReadDeliversLocalFirstThenTheServersCopyMergedWithIt) {
    FrameWork::Utils::SetIntList("haveMallItemIDList", {1, 101, 102});
    server.SetString("u1", "haveMallItemIDList", "4,101,5");
    // The phone's {1, 101, 102} keeps its order; of the server's 4, 101, 5 only 4 and 5 are new
    // and go on the end.
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}),
              (std::vector<Delivery>{{{1, 101, 102}, Source::Local}, {{1, 101, 102, 4, 5}, Source::Server}}));
    // ReadList has already waited for the merged list to be sent back, so the phone and the server
    // agree here and no mark is left.
    EXPECT_EQ(FrameWork::Utils::GetIntList("haveMallItemIDList"), (std::vector<int>{1, 101, 102, 4, 5}));
    EXPECT_EQ(server.Get("u1", "haveMallItemIDList").strValue, "1,101,102,4,5");
    EXPECT_FALSE(store->IsPending("haveMallItemIDList"));
}

TEST(DataSaveManagerLists, MergeKeepsThePhonesOrderAndTheLargerCountOfEachId) {
    struct Case {
        std::vector<int> local, server, merged;
    };
    // Counts are compared for each id. With {102, 103} on the phone and three 102s on the server,
    // the phone has one 102, so two more are appended: {102, 103, 102, 102}. When the phone has
    // the larger count nothing is added.
    const Case cases[] = {
        {{1, 101}, {1, 101, 102}, {1, 101, 102}},
        {{1, 101, 102}, {1, 101}, {1, 101, 102}},
        {{1, 101, 102}, {103, 1}, {1, 101, 102, 103}},
        {{}, {4, 5}, {4, 5}},
        // Advert progress lists an id once per advert watched: the larger count stays.
        {{102, 103}, {102, 102, 102}, {102, 103, 102, 102}},
        {{102, 102}, {102}, {102, 102}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataSaveManager::MergeLists(c.local, c.server), c.merged);
    }
}

TEST_F(DataSaveManagerTest, ServerListThatDoesNotParseIsNotDelivered) {
    FrameWork::Utils::SetIntList("haveMallItemIDList", {1, 101, 102});
    server.SetString("u1", "haveMallItemIDList", "4,x,5");
    // The parser would keep the leading 4, but a partly parsed server list is dropped whole, so
    // neither a delivery nor a merge comes from it.
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}),
              (std::vector<Delivery>{{{1, 101, 102}, Source::Local}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(DataSaveManagerTest, ListReadWithoutServerCopyOrInLocalModeDeliversOnlyTheLocalList) {
    EXPECT_EQ(ReadList("haveShowItemIDList", {}), (std::vector<Delivery>{{{}, Source::Local}}));
    // The server was asked; having no copy, it adds no second delivery.
    EXPECT_EQ(server.Requests("/getData", "haveShowItemIDList").size(), 1u);

    // Clearing the log lets the last check speak for local mode alone, and the 7 would show up as
    // a delivery if the server were asked after all.
    server.ClearRequests();
    serverMgr->IsUseLocal = true;
    server.SetString("u1", "haveShowItemIDList", "7");
    EXPECT_EQ(ReadList("haveShowItemIDList", {}), (std::vector<Delivery>{{{}, Source::Local}}));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DataSaveManagerTest, OrdinaryReadIsLocalAndDeliveredBeforeTheCallReturns) {
    PlayerPrefs::SetInt("goldCnt", 250);
    // A value unlike the phone's, so a read that went to the server would be noticed.
    server.SetInt("u1", "goldCnt", 999);
    std::optional<int> gold, shield;
    std::optional<float> volume;
    store->GetIntDataWithKey("goldCnt", 0, [&](int v) { gold = v; });
    store->GetIntDataWithKey("shieldCnt", 1, [&](int v) { shield = v; });
    store->GetFloatDataWithKey("musicProgress", 0.5f, [&](float v) { volume = v; });
    EXPECT_EQ(gold, 250);
    EXPECT_EQ(shield, 1);
    EXPECT_EQ(volume, 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "=======GetIntDataWithKey======goldCnt"));
    // Frames are run first so that a request sent late would be seen too.
    Settle();
    EXPECT_TRUE(server.Requests().empty());
}

// Each read of a first run delivers the phone's value (else the default) at once, then the
// server's value when it has one; a server without the key or a failed read adds nothing.
TEST_F(DataSaveManagerTest, FreshInstallReadsDeliverThePhonesValueThenTheServers) {
    freshInstall = true;
    // The keys cover the combinations: goldCnt is on both sides, shieldCnt only on the phone,
    // curLevelID on neither, musicProgress and GoogleMail only on the server.
    PlayerPrefs::SetInt("goldCnt", 250);
    PlayerPrefs::SetInt("shieldCnt", 4);
    server.SetInt("u1", "goldCnt", 480);
    server.SetFloat("u1", "musicProgress", 0.25f);
    server.SetString("u1", "GoogleMail", "a@b.c");
    std::vector<int> gold, shield, level;
    std::vector<float> volume;
    std::vector<std::string> mail;
    store->GetIntDataWithKey("goldCnt", 0, [&](int v) { gold.push_back(v); });
    store->GetIntDataWithKey("shieldCnt", 1, [&](int v) { shield.push_back(v); });
    store->GetIntDataWithKey("curLevelID", 1, [&](int v) { level.push_back(v); });
    store->GetFloatDataWithKey("musicProgress", 0.5f, [&](float v) { volume.push_back(v); });
    store->GetStringDataWithKey("GoogleMail", "", [&](const std::string& v) { mail.push_back(v); });
    EXPECT_EQ(gold, (std::vector<int>{250})) << "the phone's value before the call returns";
    Settle();
    EXPECT_EQ(gold, (std::vector<int>{250, 480}));
    EXPECT_EQ(shield, (std::vector<int>{4})) << "the server has no value: the phone's stands";
    EXPECT_EQ(level, (std::vector<int>{1}));
    EXPECT_EQ(volume, (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(mail, (std::vector<std::string>{"", "a@b.c"}));
}

TEST_F(DataSaveManagerTest, FreshInstallReadThatFailsDeliversOnlyWhatThePhoneHas) {
    freshInstall = true;
    // No reply can come from this address, so each read ends with its one local delivery and the
    // failure itself is not reported to the callback.
    serverMgr->ipPort = testsupport::RefusingBaseUrl();
    PlayerPrefs::SetInt("goldCnt", 70);
    std::vector<int> gold, shield;
    store->GetIntDataWithKey("goldCnt", 0, [&](int v) { gold.push_back(v); });
    store->GetIntDataWithKey("shieldCnt", 1, [&](int v) { shield.push_back(v); });
    Settle();
    EXPECT_EQ(gold, (std::vector<int>{70}));
    EXPECT_EQ(shield, (std::vector<int>{1}));
}

// Only the first run's own single-value reads decide; a server that does not know the key has
// answered; lists and reads made after EndFirstRunReads do not count.
TEST_F(DataSaveManagerTest, FirstRunCompletesWhenEachOfItsOwnReadsHasAnAnswer) {
    for (const bool serverKnowsGold : {true, false}) {
        SCOPED_TRACE(serverKnowsGold ? "server has the value" : "server knows nothing (result 1)");
        freshInstall = true;
        if (serverKnowsGold) {
            server.SetInt("u1", "goldCnt", 5);
        }
        int completions = 0;
        store->BeginFirstRun([&] { ++completions; });
        // Null callbacks are allowed; the reads still count towards the first run.
        store->GetIntDataWithKey("goldCnt", 0, nullptr);
        store->GetFloatDataWithKey("musicProgress", 0.5f, nullptr);
        store->GetListIntDataWithKey("haveMallItemIDList", {}, nullptr);
        store->EndFirstRunReads();
        // Two, not three: the integer and float reads count, the list read does not. Completion is
        // still 0 because answers need frames to arrive.
        EXPECT_EQ(store->firstRunPending(), 2);
        EXPECT_EQ(completions, 0);
        Settle();
        EXPECT_EQ(completions, 1);
        // A later read during the window is not the first run's.
        store->GetIntDataWithKey("shieldCnt", 1, nullptr);
        Settle();
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(DataSaveManagerTest, FirstRunWithoutReadsCompletesAtOnce) {
    bool completed = false;
    store->BeginFirstRun([&] { completed = true; });
    // With no read to wait for, completion comes from inside this call and needs no frame.
    store->EndFirstRunReads();
    EXPECT_TRUE(completed);
}

TEST_F(DataSaveManagerTest, ListWithAnImpossibleStoredCountReadsAsTheDefaultWithOneErrorLine) {
    // Row 0 holds a readable 7, so the default {1, 101} shows that the whole list is refused, not
    // cut to the rows that exist.
    for (const int count : {-1, 100001, 2147483647}) {
        SCOPED_TRACE(count);
        engine::LogCapture capture;
        PlayerPrefs::SetInt("haveMallItemIDListIntList", count);
        PlayerPrefs::SetInt("haveMallItemIDListIntList0", 7);
        serverMgr->IsUseLocal = true;
        EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}),
                  (std::vector<Delivery>{{{1, 101}, Source::Local}}));
        // Counted before the next line reads the list again, so the single error belongs to
        // ReadList.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(FrameWork::Utils::GetIntList("haveMallItemIDList").empty());
    }
    // A sensible count makes the same row readable again; refusing the list did not erase its
    // elements.
    PlayerPrefs::SetInt("haveMallItemIDListIntList", 1);
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}), (std::vector<Delivery>{{{7}, Source::Local}}));
}

TEST_F(DataSaveManagerTest, FreshInstallReadInLocalModeNeverCallsBack) {
    freshInstall = true;
    serverMgr->IsUseLocal = true;
    bool called = false;
    store->GetIntDataWithKey("goldCnt", 0, [&](int) { called = true; });
    Settle();
    // Not even the default is delivered in this combination, so a caller must not wait for the
    // callback.
    EXPECT_FALSE(called);
}

TEST_F(DataSaveManagerTest, RankListIsCopiedAndAFailedRequestDeliversNothing) {
    // The value of countryTickets is a string that itself holds JSON, hence the escaped quotes;
    // the list has to be decoded a second time.
    server.SetRankInfoReply(
        R"({"countryTickets":"[{\"Country\":101,\"Rank\":1,\"Tickets\":9,\"UpdateStatus\":0},{\"Country\":205,\"Rank\":2,\"Tickets\":4,\"UpdateStatus\":0}]"})");
    std::vector<std::vector<CountryTickets>> got;
    auto keep = [&got](const std::vector<CountryTickets>& list) { got.push_back(list); };
    store->GetRankList(RankReqType::Top10, keep);
    Settle();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), 2u);
    EXPECT_EQ(got[0][0].Country, 101);
    EXPECT_EQ(got[0][1].Tickets, 4);

    serverMgr->ipPort = testsupport::RefusingBaseUrl();
    store->GetRankList(RankReqType::Top10, keep);
    Settle();
    // Still one: a failed request makes no call at all, as opposed to a call with an empty list.
    EXPECT_EQ(got.size(), 1u);
}

} // namespace

namespace {

// Reads the pending marks through its own handle, so only flushed marks are seen.
std::string PendingOnDisk(const std::string& file) {
    engine::Prefs disk;
    EXPECT_TRUE(disk.Open(file));
    return disk.GetString(DataSaveManager::kPendingKey);
}

} // namespace

// A write whose putData fails (an HTTP error, no network, no reply before the game ended) stays
// marked in the store with its value, in the same flush, and goes again at the next start.
TEST_F(DataSaveManagerTest, AWriteTheServerDidNotTakeStaysPendingAndIsSentAgain) {
    // One failure only: the first putData for goldCnt gets a 503 and the later resend goes
    // through.
    server.Fail("/putData", "goldCnt", 1, 503);
    store->SetIntDataWithKey("goldCnt", 250);
    store->SetFloatDataWithKey("musicProgress", 0.75f);
    // A mark is the key and a letter for its kind, i for an integer and f for a float, joined by
    // commas. No frame has run yet, so marks and values were flushed by the write calls.
    EXPECT_EQ(PendingOnDisk(dir.File("prefs.db")), "goldCnt:i,musicProgress:f") << "marked with the value";
    Settle();
    // Each mark is dropped on its own: musicProgress was accepted and goes, goldCnt was refused
    // and stays, in memory and on disk.
    EXPECT_TRUE(store->IsPending("goldCnt"));
    EXPECT_FALSE(store->IsPending("musicProgress"));
    EXPECT_EQ(PendingOnDisk(dir.File("prefs.db")), "goldCnt:i");
    EXPECT_FALSE(server.Has("u1", "goldCnt"));

    // The next start reads the marks from the store and sends the current value.
    PlayerPrefs::Close();
    // Closing and reopening the file leaves the new manager only what was stored. The mark carries
    // no value, so the 250 sent below is read from goldCnt itself.
    ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
    auto* next = engine::Node::Create("Next", nullptr)->AddComponent<DataSaveManager>();
    next->ResendPending();
    Settle();
    EXPECT_EQ(server.Get("u1", "goldCnt").intValue, 250);
    EXPECT_FALSE(next->IsPending("goldCnt"));
    EXPECT_EQ(PendingOnDisk(dir.File("prefs.db")), "");
}

// Nothing goes out without a user id: the write waits, pending, for the load that has one.
TEST_F(DataSaveManagerTest, WithoutAUserIdAWriteStaysOnThePhoneUntilItCanBeSent) {
    serverMgr->InitUid("");
    store->SetIntDataWithKey("goldCnt", 1);
    store->SetListIntDataWithKey("haveMallItemIDList", {1, 101, 102});
    Settle();
    EXPECT_TRUE(server.Requests("/putData").empty());
    EXPECT_EQ(store->PendingKeys(), (std::vector<std::string>{"goldCnt", "haveMallItemIDList"}));
    serverMgr->InitUid("u1");
    server.SetString("u1", "haveMallItemIDList", "1,101,103");
    // The integer is sent straight from the store, while the list waits for its read. There the
    // phone's {1, 101, 102} is joined with the server's 1,101,103, and only 103 is new.
    store->ResendPending();
    // A pending list goes with its read: merged with the server's copy, never over it.
    ReadList("haveMallItemIDList", {1, 101});
    EXPECT_EQ(server.Get("u1", "goldCnt").intValue, 1);
    EXPECT_EQ(server.Get("u1", "haveMallItemIDList").strValue, "1,101,102,103");
    EXPECT_TRUE(store->PendingKeys().empty());
}

// A first-run read without an answer (a transport failure, an HTTP error, a reply that is not an
// answer) is asked again with back-off; the first run completes only when every read is answered,
// and a change made meanwhile is joined with the server's value when it comes.
TEST_F(DataSaveManagerTest, AFirstRunReadWithoutAnAnswerIsAskedAgainAndJoinsTheHeldChange) {
    // All three statuses must count as no answer, unlike a server that replies that it does not
    // know the key.
    for (const int status : {500, 429, 503}) {
        SCOPED_TRACE(status);
        // Clears the values and marks of the previous pass, which would otherwise be joined with
        // the server's 100.
        PlayerPrefs::DeleteAll();
        server.SetInt("u1", "goldCnt", 100);
        // The first two reads fail and the third is answered, so the retry itself has to be
        // retried once.
        server.Fail("/getData", "goldCnt", 2, status);
        freshInstall = true;
        // Under Add, a change made while the read is out is added to the server's value: 100 + 5 =
        // 105.
        store->SetHeldRule("goldCnt", DataSaveManager::Held::Add);
        int completions = 0;
        std::vector<int> gold;
        store->BeginFirstRun([&] { ++completions; });
        store->GetIntDataWithKey("goldCnt", 0, [&](int v) { gold.push_back(v); });
        store->EndFirstRunReads();
        // Returns after the first failure, as the retry is waiting on its back-off and nothing is
        // in flight.
        Settle();
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(store->IsHeld("goldCnt"));
        // Five coins while the read is out: kept on the phone, not sent over the server's value.
        store->SetIntDataWithKey("goldCnt", 5);
        // Up to 300 frames, five seconds of engine time, for the back-off to run out. It waits on
        // the network only while a request is out, so the back-off costs little real time.
        for (int i = 0; i < 300 && completions == 0; ++i) {
            engine.Step(1.0 / 60.0);
            http.WaitForActivity(http.inFlight() > 0 ? 20 : 0);
        }
        // The joined value is sent once the read is answered; this lets that send finish.
        Settle();
        EXPECT_EQ(completions, 1);
        // The 0 is the default, delivered at once; the second delivery is the joined 105, never
        // the bare 100.
        EXPECT_EQ(gold, (std::vector<int>{0, 105}));
        EXPECT_EQ(server.Get("u1", "goldCnt").intValue, 105);
        EXPECT_EQ(OnDisk("goldCnt"), 105);
        EXPECT_FALSE(store->IsPending("goldCnt"));
        // No putData ever carried the phone's 5 over the server's 100.
        for (const auto& put : server.Requests("/putData", "goldCnt")) {
            EXPECT_EQ(put.params.at("intValue"), "105");
        }
        server.ClearRequests();
    }
}

// A store written by the build before the pending marks: one table, the profile as plain rows. It
// opens with every value, and the marks join it as ordinary rows.
TEST(DataSaveManagerStoreFormat, AStoreOfTheEarlierBuildOpensWithEveryValueAndTakesTheMarks) {
    testsupport::TempDir dir;
    const std::string file = dir.File("prefs.db");
    {
        // The table is built through SQLite directly, so the test pins the file layout and does
        // not rely on the code that reads it. In the rows, kind 0 is an integer, 1 a float and 2 a
        // text. The connection is closed before PlayerPrefs opens the file.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const char* sql =
            "PRAGMA journal_mode = WAL;"
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
            "INSERT INTO prefs VALUES ('isNewInstall', 0, 1), ('goldCnt', 0, 4590), ('curLevelID', 0, 3),"
            "('musicProgress', 1, 0.25), ('GoogleMail', 2, 'a@b.c'), ('haveMallItemIDListIntList', 0, 3),"
            "('haveMallItemIDListIntList0', 0, 1), ('haveMallItemIDListIntList1', 0, 101),"
            "('haveMallItemIDListIntList2', 0, 102);";
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    engine::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(file));
    EXPECT_EQ(PlayerPrefs::GetInt("goldCnt"), 4590);
    EXPECT_EQ(PlayerPrefs::GetInt("curLevelID"), 3);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("musicProgress"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("GoogleMail"), "a@b.c");
    EXPECT_EQ(FrameWork::Utils::GetIntList("haveMallItemIDList"), (std::vector<int>{1, 101, 102}));
    {
        engine::Engine engine;
        auto* node = engine::Node::Create("Store", nullptr);
        auto* server = node->AddComponent<ServerDataMgr>();
        server->ipPort = testsupport::RefusingBaseUrl();
        server->InitUid("u1");
        auto* store = node->AddComponent<DataSaveManager>();
        store->SetIntDataWithKey("goldCnt", 4600);
        EXPECT_TRUE(store->IsPending("goldCnt"));
    }
    PlayerPrefs::Close();
    engine::Prefs again;
    ASSERT_TRUE(again.Open(file));
    // The new value replaced the old row, and rows that were not written keep theirs.
    EXPECT_EQ(again.GetInt("goldCnt"), 4600);
    EXPECT_EQ(again.GetInt("curLevelID"), 3);
    EXPECT_EQ(again.GetString(DataSaveManager::kPendingKey), "goldCnt:i");
}

// A race's coins: many writes of one key close together go out as the first at once and one more
// with the last value; until it goes, the key stays pending.
TEST_F(DataSaveManagerTest, WritesOfOneKeyCloseTogetherGoOutAsOneWithTheLastValue) {
    // Twenty writes within two frames: 101 goes out at once and the rest wait, each replacing the
    // one before.
    for (int coins = 1; coins <= 20; ++coins) {
        store->SetIntDataWithKey("goldCnt", 100 + coins);
        if (coins % 10 == 0) {
            engine.Step(1.0 / 60.0);
        }
    }
    store->SetIntDataWithKey("shieldCnt", 3);
    // The first coin's reply came; the last value is not sent yet and stays pending.
    Settle();
    // One send of goldCnt and one of shieldCnt: the delay is kept per key, so a waiting key does
    // not hold up another.
    EXPECT_EQ(server.Requests("/putData").size(), 2u);
    EXPECT_TRUE(store->IsPending("goldCnt"));
    EXPECT_EQ(OnDisk("goldCnt"), 120);
    // Forty frames are two thirds of a second of engine time, enough for the held write to go out
    // as the third request, carrying 120.
    for (int i = 0; i < 40; ++i) {
        engine.Step(1.0 / 60.0);
    }
    Settle();
    EXPECT_EQ(server.Requests("/putData").size(), 3u);
    EXPECT_EQ(server.Get("u1", "goldCnt").intValue, 120);
    EXPECT_EQ(server.Get("u1", "shieldCnt").intValue, 3);
    EXPECT_TRUE(store->PendingKeys().empty());
}

#include "storage/DataSaveManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "framework/Utils.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Prefs.h"
#include "platform/core/Core.h"
#include "platform/http/HttpClient.h"
#include "support/GameServerFake.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using engine::LogLevel;
using engine::PlayerPrefs;
using Source = DataSaveManager::ListSource;

namespace {

struct Delivery {
    std::vector<int> list;
    Source source;
    bool operator==(const Delivery&) const = default;
};

class DataSaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
        http.MakeCurrent();
        engine.AddHook(http);
        auto* node = engine::Node::Create("Store", nullptr);
        serverMgr = node->AddComponent<ServerDataMgr>();
        serverMgr->ipPort = server.Url();
        serverMgr->InitUid("u1");
        store = node->AddComponent<DataSaveManager>();
        store->isNewInstall = [this] { return freshInstall; };
    }
    void TearDown() override {
        engine.RemoveHook(http);
        PlayerPrefs::Close();
    }

    // Runs frames until every request has been answered and delivered.
    void Settle() {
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
        engine::Prefs disk;
        EXPECT_TRUE(disk.Open(dir.File("prefs.db")));
        return disk.GetInt(key, fallback);
    }

    std::vector<Delivery> ReadList(const std::string& key, const std::vector<int>& defaultList) {
        std::vector<Delivery> got;
        store->GetListIntDataWithKey(key, defaultList, [&got](const std::vector<int>& list, Source source) {
            got.push_back({list, source});
        });
        EXPECT_FALSE(got.empty()) << "the local list is delivered before the call returns";
        Settle();
        return got;
    }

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
        std::vector<int> list{9};
        EXPECT_EQ(DataSaveManager::ParseListIntStr(c.text, list), c.complete) << c.text;
        std::vector<int> expected{9};
        expected.insert(expected.end(), c.list.begin(), c.list.end());
        EXPECT_EQ(list, expected) << c.text;
        EXPECT_EQ(capture.Count(LogLevel::Error), c.complete ? 0u : 1u) << c.text;
    }
}

TEST_F(DataSaveManagerTest, IntWriteIsFlushedAndSentToTheServer) {
    store->SetIntDataWithKey("goldCnt", 250);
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
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList"), 3);
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList0"), 1);
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList1"), 101);
    EXPECT_EQ(OnDisk("haveShowItemIDListIntList2"), 3);
    Settle();
    EXPECT_EQ(server.Get("u1", "haveShowItemIDList").strValue, "1,101,3");
}

TEST_F(DataSaveManagerTest, ShorterListLeavesOldEntriesThatAreNotRead) {
    serverMgr->IsUseLocal = true;
    store->SetListIntDataWithKey("watchADItemCntList", {5, 6, 7});
    store->SetListIntDataWithKey("watchADItemCntList", {8});
    EXPECT_EQ(OnDisk("watchADItemCntListIntList1"), 6);
    EXPECT_EQ(OnDisk("watchADItemCntListIntList2"), 7);
    EXPECT_EQ(ReadList("watchADItemCntList", {}), (std::vector<Delivery>{{{8}, Source::Local}}));
}

TEST_F(DataSaveManagerTest, EmptyListStoresCountZeroSendsEmptyTextAndReadsAsTheDefault) {
    store->SetListIntDataWithKey("haveMallItemIDList", {});
    EXPECT_EQ(OnDisk("haveMallItemIDListIntList"), 0);
    Settle();
    ASSERT_TRUE(server.Has("u1", "haveMallItemIDList"));
    EXPECT_EQ(server.Get("u1", "haveMallItemIDList").strValue, "");
    // The server's copy is empty too, so only the local delivery comes.
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}), (std::vector<Delivery>{{{1, 101}, Source::Local}}));
}

TEST_F(DataSaveManagerTest, ListReadDeliversLocalFirstThenTheServersCopy) {
    FrameWork::Utils::SetIntList("haveMallItemIDList", {1, 101, 102});
    server.SetString("u1", "haveMallItemIDList", "4,5");
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}),
              (std::vector<Delivery>{{{1, 101, 102}, Source::Local}, {{4, 5}, Source::Server}}));
    EXPECT_EQ(store->serverAnswerCount(), 1);
}

TEST_F(DataSaveManagerTest, ServerListThatDoesNotParseIsNotDelivered) {
    FrameWork::Utils::SetIntList("haveMallItemIDList", {1, 101, 102});
    server.SetString("u1", "haveMallItemIDList", "4,x,5");
    EXPECT_EQ(ReadList("haveMallItemIDList", {1, 101}),
              (std::vector<Delivery>{{{1, 101, 102}, Source::Local}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(store->serverAnswerCount(), 0);
}

TEST_F(DataSaveManagerTest, ListReadWithoutServerCopyOrInLocalModeDeliversOnlyTheLocalList) {
    EXPECT_EQ(ReadList("haveShowItemIDList", {}), (std::vector<Delivery>{{{}, Source::Local}}));
    EXPECT_EQ(server.Requests("/getData", "haveShowItemIDList").size(), 1u);

    server.ClearRequests();
    serverMgr->IsUseLocal = true;
    server.SetString("u1", "haveShowItemIDList", "7");
    EXPECT_EQ(ReadList("haveShowItemIDList", {}), (std::vector<Delivery>{{{}, Source::Local}}));
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DataSaveManagerTest, OrdinaryReadIsLocalAndDeliveredBeforeTheCallReturns) {
    PlayerPrefs::SetInt("goldCnt", 250);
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
    Settle();
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(DataSaveManagerTest, FreshInstallReadsComeFromTheServer) {
    freshInstall = true;
    server.SetInt("u1", "goldCnt", 480);
    server.SetFloat("u1", "musicProgress", 0.25f);
    server.SetString("u1", "GoogleMail", "a@b.c");
    std::optional<int> gold, shield;
    std::optional<float> volume;
    std::optional<std::string> mail;
    store->GetIntDataWithKey("goldCnt", 0, [&](int v) { gold = v; });
    store->GetIntDataWithKey("shieldCnt", 1, [&](int v) { shield = v; });
    store->GetFloatDataWithKey("musicProgress", 0.5f, [&](float v) { volume = v; });
    store->GetStringDataWithKey("GoogleMail", "", [&](const std::string& v) { mail = v; });
    EXPECT_FALSE(gold.has_value());
    Settle();
    EXPECT_EQ(gold, 480);
    EXPECT_EQ(shield, 1) << "a key the server does not have gives the default";
    EXPECT_EQ(volume, 0.25f);
    EXPECT_EQ(mail, "a@b.c");
    EXPECT_EQ(store->serverAnswerCount(), 3);
}

TEST_F(DataSaveManagerTest, FreshInstallReadThatFailsKeepsWhatThePhoneHas) {
    freshInstall = true;
    serverMgr->ipPort = testsupport::RefusingBaseUrl();
    PlayerPrefs::SetInt("goldCnt", 70);
    std::optional<int> gold, shield;
    store->GetIntDataWithKey("goldCnt", 0, [&](int v) { gold = v; });
    store->GetIntDataWithKey("shieldCnt", 1, [&](int v) { shield = v; });
    Settle();
    EXPECT_EQ(gold, 70);
    EXPECT_EQ(shield, 1);
    EXPECT_EQ(store->serverAnswerCount(), 0);
}

TEST_F(DataSaveManagerTest, FreshInstallReadInLocalModeNeverCallsBack) {
    freshInstall = true;
    serverMgr->IsUseLocal = true;
    bool called = false;
    store->GetIntDataWithKey("goldCnt", 0, [&](int) { called = true; });
    Settle();
    EXPECT_FALSE(called);
}

TEST_F(DataSaveManagerTest, RankListIsCopiedAndAFailedRequestDeliversNothing) {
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
    EXPECT_EQ(got.size(), 1u);
}

} // namespace

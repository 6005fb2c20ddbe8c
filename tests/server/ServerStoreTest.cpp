#include "server/ServerStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "support/TempDir.h"

using rollway::server::ServerStore;

TEST(ServerStore, ADataFileKeepsEverythingForTheNextStart) {
    testsupport::TempDir dir;
    const std::string file = dir.File("servers.json");
    {
        ServerStore store(file);
        ASSERT_TRUE(store.Load());
        store.Put("u1", "goldCnt", {"", 250, 0.0f});
        store.Put("u1", "haveMallItemIDList", {"1,101,102", 0, 0.0f});
        store.AddIntegral(312, 70);
        store.AddTickets(101, 9);
    }
    ServerStore again(file);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.Get("u1", "goldCnt")->intValue, 250);
    EXPECT_EQ(again.Get("u1", "haveMallItemIDList")->strValue, "1,101,102");
    EXPECT_EQ(again.Integrals(), (std::vector<std::pair<int, int>>{{312, 70}}));
    EXPECT_EQ(again.Tickets(), (std::vector<std::pair<int, int>>{{101, 9}}));
}

TEST(ServerStore, AnUnreadableDataFileIsLeftAlone) {
    engine::LogCapture log;
    testsupport::TempDir dir;
    const std::string file = dir.File("servers.json");
    std::ofstream(file) << "{not json";
    ServerStore store(file);
    EXPECT_FALSE(store.Load());
    store.Put("u1", "goldCnt", {"", 1, 0.0f});
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{not json");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "server: cannot read the data file " + file +
                                                          "; starting empty and leaving it alone"));
}

TEST(ServerStore, TotalsThatWouldOverflowAreRefused) {
    ServerStore store;
    ASSERT_TRUE(store.AddIntegral(101, 2'147'483'000));
    EXPECT_FALSE(store.AddIntegral(101, 1000));
    EXPECT_EQ(store.Integrals().front().second, 2'147'483'000);
}

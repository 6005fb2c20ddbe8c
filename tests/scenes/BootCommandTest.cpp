// rollway-sim boot, run as a player would run it: the first-run marker it leaves in the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "engine/Json.h"
#include "support/GameServerFake.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

engine::Json Boot(const std::string& dataDir, const std::string& gameServer, const std::string& extra = "",
                  const std::string& command = "", int expectedExit = 0) {
    const std::string tool =
        (std::filesystem::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-sim")
            .string();
    const std::string cmd = tool + " --data " + dataDir + " --set gameServer.ipPort=" + gameServer +
                            " --set webAccount.url=" + testsupport::RefusingBaseUrl() + " " + extra +
                            " boot --seconds 4 " + command + " 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[4096];
    while (pipe != nullptr && fgets(buf, sizeof buf, pipe) != nullptr) {
        out += buf;
    }
    const int status = pipe != nullptr ? pclose(pipe) : -1;
    EXPECT_EQ(status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, expectedExit) << cmd;
    auto json = engine::ParseJson(out);
    EXPECT_TRUE(json && json->is_object()) << out;
    return json ? *json : engine::Json::object();
}

TEST(BootCommand, ReportsTheFirstRunMarkerItLeavesInTheStore) {
    testsupport::TempDir dir;
    testsupport::GameServerFake newPlayer;
    // A server that knows nothing of the player has answered: the first run is done.
    EXPECT_EQ(Boot(dir.File("answered"), newPlayer.Url()).value("isNewInstallMarker", -1), 1);
    // No server at all: the next start tries again.
    EXPECT_EQ(Boot(dir.File("offline"), testsupport::RefusingBaseUrl()).value("isNewInstallMarker", -1), 0);
}

// --buy ITEM buys halfway through, as the shop's buy box does: paid once from the player's gold,
// owned in the store and on the game server; an item owned already or too dear is not bought.
TEST(BootCommand, BuysAShopItemWithGoldHalfwayThrough) {
    struct Case {
        int item;
        bool bought;
        int gold;
        std::vector<int> owned;
    };
    const Case cases[] = {
        {102, true, 300, {1, 101, 102}}, // Ruby, 200 gold
        {101, false, 500, {1, 101}},     // owned from the start
        {107, false, 500, {1, 101}},     // Candy, 800 gold: too dear
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        testsupport::TempDir dir;
        testsupport::GameServerFake server;
        server.SetInt("u1", "goldCnt", 500);
        const engine::Json report =
            Boot(dir.File("data"), server.Url(), "--set bridge.userId=u1", "--buy " + std::to_string(c.item));
        EXPECT_EQ(report.value("bought", !c.bought), c.bought);
        EXPECT_EQ(report.value("goldCnt", -1), c.gold);
        EXPECT_EQ(report.value("haveMallItemIDList", std::vector<int>{}), c.owned);
        EXPECT_EQ(server.Get("u1", "goldCnt").intValue, c.gold);
        if (c.bought) {
            EXPECT_EQ(server.Get("u1", "haveMallItemIDList").strValue, "1,101,102");
        }
    }
}

TEST(BootCommand, RefusesToBuyWhatTheShopDoesNotSellForGold) {
    for (const char* item : {"9999", "3"}) { // not in the table; unlocked by adverts
        SCOPED_TRACE(item);
        testsupport::TempDir dir;
        testsupport::GameServerFake server;
        Boot(dir.File("data"), server.Url(), "", std::string("--buy ") + item, 1);
    }
}

} // namespace

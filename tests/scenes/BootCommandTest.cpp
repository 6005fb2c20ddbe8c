// rollway-sim boot, run as a player would run it: the first-run marker it leaves in the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/Json.h"
#include "support/GameServerFake.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

namespace {

engine::Json Boot(const std::string& dataDir, const std::string& gameServer, const std::string& extra = "") {
    const std::string tool =
        (std::filesystem::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-sim").string();
    const std::string cmd = tool + " --data " + dataDir + " --set gameServer.ipPort=" + gameServer +
                            " --set webAccount.url=" + testsupport::RefusingBaseUrl() + " " + extra +
                            " boot --seconds 4 2>/dev/null";
    std::string out;
    FILE* pipe = popen(cmd.c_str(), "r");
    char buf[4096];
    while (pipe != nullptr && fgets(buf, sizeof buf, pipe) != nullptr) {
        out += buf;
    }
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << cmd;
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

} // namespace

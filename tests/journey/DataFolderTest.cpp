// The game binary on a data folder another game holds: it says so and leaves without touching it.
#include "engine/DataFolderLock.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::vector<std::string> ShortRun(const std::string& data) {
    // No server is reached: the game server in local mode, the web account on a closed port.
    std::vector<std::string> args = {"--headless", "--after", "0.5", "--data", data};
    for (const char* set : {"gameServer.isUseLocal=true", "webAccount.url=http://127.0.0.1:9",
                            "webAccount.testUrl=http://127.0.0.1:9"}) {
        args.push_back("--set");
        args.push_back(set);
    }
    return testsupport::WithAssets(std::move(args));
}

} // namespace

TEST(DataFolder, ASecondGameOnTheSameFolderSaysSoAndExitsWithoutOpeningIt) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    {
        engine::DataFolderLock first; // the first game, as far as the folder can tell
        ASSERT_EQ(first.Acquire(data), engine::DataFolderLock::Result::Acquired);
        const auto second = testsupport::RunGame(ShortRun(data), 120);
        EXPECT_EQ(second.status, 3);
        EXPECT_NE(second.log.find("Rollway is already running"), std::string::npos) << second.log;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data) / "prefs.db"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(data) / "rollway.log"));
    }
    const auto alone = testsupport::RunGame(ShortRun(data), 120);
    EXPECT_EQ(alone.status, 0) << alone.log;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "prefs.db"));
}

// Whole journeys through the game: the real `rollway`, headless, played by its scripted player
// (--play-script) with the autopilot in the races, against the reference servers on 127.0.0.1 and
// with a data folder of its own. The scripts are the *.play files beside this one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/Prefs.h"
#include "support/GameProcess.h"
#include "support/GameServerFake.h"
#include "support/HeadlessDisplay.h"
#include "support/LocalHttpServer.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

namespace {

using testsupport::GameRun;
using testsupport::JourneyArgs;
using testsupport::JourneyFolder;
using testsupport::RunGame;

std::string Script(const std::string& name) {
    return JourneyFolder() + "/" + name;
}

// The values of the profile that a journey earns, buys and chooses, as the store holds them.
struct Profile {
    int level = 0;
    int gold = 0;
    int country = 0;
    int votes = 0;
    int score = 0;
    int ballSkin = 0;
    std::string ownedItems;

    static Profile Read(const std::string& dataDir) {
        engine::Prefs prefs;
        EXPECT_TRUE(prefs.Open(dataDir + "/prefs.db"));
        Profile p;
        p.level = prefs.GetInt("curLevelID");
        p.gold = prefs.GetInt("goldCnt");
        p.country = prefs.GetInt("myCountryID");
        p.votes = prefs.GetInt("haveVoteCnt");
        p.score = prefs.GetInt("contributionScore");
        p.ballSkin = prefs.GetInt("usingBallSkinID");
        const int count = prefs.GetInt("haveMallItemIDListIntList");
        for (int i = 0; i < count; ++i) {
            p.ownedItems += (i > 0 ? "," : "") +
                            std::to_string(prefs.GetInt("haveMallItemIDListIntList" + std::to_string(i)));
        }
        return p;
    }
    friend bool operator==(const Profile&, const Profile&) = default;
};

std::ostream& operator<<(std::ostream& out, const Profile& p) {
    return out << "level " << p.level << ", gold " << p.gold << ", country " << p.country << ", votes "
               << p.votes << ", score " << p.score << ", ball " << p.ballSkin << ", owned " << p.ownedItems;
}

// A port of 127.0.0.1 where nothing listens: a server that cannot be reached.
int ClosedPort() {
    return 1;
}

GameRun Play(const std::string& script, const std::string& dataDir,
             const testsupport::ServerProcess& server) {
    return RunGame(JourneyArgs(Script(script), dataDir, server.gamePort(), server.webPort()));
}

TEST(Journey, AFirstInstallPlaysEveryScreenAndKeepsItAllAcrossStartsOfflinePurchasesAndAReinstall) {
    testsupport::ServerProcess server({"server.dataFile="});
    ASSERT_TRUE(server.running()) << server.startLog();
    testsupport::TempDir phone;
    const std::string data = phone.File("data");

    const GameRun first = Play("first_install.play", data, server);
    ASSERT_EQ(first.status, 0) << first.log;
    EXPECT_NE(first.log.find(": quit\n"), std::string::npos) << first.log;
    const Profile earned = Profile::Read(data);
    // Two races won, France chosen, the chest's 4800 gold less the skin, the skin in use.
    EXPECT_EQ(earned.level, 3) << earned;
    EXPECT_EQ(earned.country, 404) << earned;
    EXPECT_GE(earned.gold, 4800 - 200 - 10) << earned;
    EXPECT_EQ(earned.ballSkin, 102) << earned;
    EXPECT_EQ(earned.ownedItems, "1,101,102") << earned;
    EXPECT_GT(earned.votes, 0) << earned;

    // The next start on the same phone: the main screen, the skin owned, nothing changed.
    const GameRun again = Play("returning.play", data, server);
    ASSERT_EQ(again.status, 0) << again.log;
    EXPECT_EQ(Profile::Read(data), earned);

    // Before a race, quick taps on the three try-out buttons take them without starting the race
    // (no autopilot: the script's own drag is the first touch on the road).
    auto tryArgs = JourneyArgs(Script("tryouts.play"), data, server.gamePort(), server.webPort());
    std::erase(tryArgs, std::string("--autopilot"));
    const GameRun tryouts = RunGame(tryArgs);
    ASSERT_EQ(tryouts.status, 0) << tryouts.log;
    EXPECT_EQ(Profile::Read(data).level, earned.level);

    // Offline (neither server answers), a second skin; then online again: owned, paid once, and
    // the game server's copy brought up to date.
    const GameRun offline =
        RunGame(JourneyArgs(Script("offline_purchase.play"), data, ClosedPort(), ClosedPort()));
    ASSERT_EQ(offline.status, 0) << offline.log;
    Profile bought = earned;
    bought.gold -= 300;
    bought.ownedItems += ",103";
    bought.ballSkin = 103;
    EXPECT_EQ(Profile::Read(data), bought);
    const GameRun online = Play("after_offline.play", data, server);
    ASSERT_EQ(online.status, 0) << online.log;
    EXPECT_EQ(Profile::Read(data), bought);

    // A reinstall (the same device, its data gone): all of it comes back from the game server.
    const std::string reinstalled = phone.File("reinstalled");
    std::filesystem::create_directories(reinstalled);
    std::filesystem::copy_file(data + "/device-id", reinstalled + "/device-id");
    const GameRun restored = Play("after_offline.play", reinstalled, server);
    ASSERT_EQ(restored.status, 0) << restored.log;
    EXPECT_EQ(Profile::Read(reinstalled), bought);
}

// The main screen's numbers in a landscape window, against a web account server that ranks the
// player's country third and refuses every vote.
TEST(Journey, TheMainScreenShowsEveryChangeOfTheProfileAtOnceInALandscapeWindow) {
    testsupport::ServerProcess server({"server.dataFile="});
    ASSERT_TRUE(server.running()) << server.startLog();
    testsupport::LocalHttpServer web;
    const auto reply = [](const std::string& value, const std::string& extra, bool error) {
        return std::string(R"({"HasError":)") + (error ? "true" : "false") + R"(,"ErrorCode":)" +
               (error ? "3" : "0") + R"(,"Value":)" + value + extra + "}";
    };
    web.On("/init", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply(R"("{\"ServerTime\":1766000000}")", "", false), "application/json");
    });
    web.On("/getRank", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(reply("\"\"",
                              R"(,"Ranks":[{"CountryType":303,"Integral":900},{"CountryType":205,)"
                              R"("Integral":800},{"CountryType":101,"Integral":700}])",
                              false),
                        "application/json");
    });
    web.On("/rank", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 403;
        res.set_content(reply("\"\"", "", true), "application/json");
    });
    testsupport::TempDir phone;
    auto args = JourneyArgs(Script("main_numbers.play"), phone.File("data"), server.gamePort(), web.Port());
    args.insert(args.end(),
                {"--scene", "MainScene", "--set", "window.width=1280", "--set", "window.height=720"});
    const GameRun run = RunGame(args);
    ASSERT_EQ(run.status, 0) << run.log;
    const Profile after = Profile::Read(phone.File("data"));
    EXPECT_EQ(after.votes, 0) << after;
    EXPECT_EQ(after.gold, 4790) << after;
}

TEST(Journey, TheBackKeyPausesTheRaceClosesPopUpsAndAsksBeforeQuitting) {
    testsupport::ServerProcess server({"server.dataFile="});
    ASSERT_TRUE(server.running()) << server.startLog();
    testsupport::TempDir phone;
    const GameRun run = Play("pause.play", phone.File("data"), server);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_NE(run.log.find("The race is paused"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("The race goes on"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("The player quits from the main screen"), std::string::npos) << run.log;
    // The race finished after the pause: the level was passed.
    EXPECT_EQ(Profile::Read(phone.File("data")).level, 2);
}

TEST(Journey, AStepThatCannotBeDoneStopsTheGameWithTheStepAndWhatWasOnScreen) {
    testsupport::ServerProcess server({"server.dataFile="});
    ASSERT_TRUE(server.running()) << server.startLog();
    testsupport::TempDir phone;
    const std::string script = phone.File("broken.play");
    std::ofstream(script) << "# the shop's button is not called so\n"
                             "waitfor Start 30\n"
                             "press \"Shopping\"\n"
                             "quit\n";
    auto args = JourneyArgs(script, phone.File("data"), server.gamePort(), server.webPort());
    args.insert(args.end(), {"--scene", "MainScene"});
    const GameRun run = RunGame(args);
    EXPECT_EQ(run.status, 3) << run.log;
    EXPECT_NE(run.log.find("[E] script 3: press \"Shopping\" failed: nothing on screen shows \"Shopping\""),
              std::string::npos)
        << run.log;
    EXPECT_NE(run.log.find("[E] script 3: on screen: "), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("\"Contribution\", \"Lucky wheel\""), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("script 4: quit"), std::string::npos) << run.log;
}

TEST(Journey, AReturningPlayerOnASlowServerIsRestoredBeforeTheLoadingScreenLeaves) {
    testsupport::ServerProcess web({"server.dataFile="});
    ASSERT_TRUE(web.running()) << web.startLog();
    // The game server has the player on level 7, but answers their level only on the fourth ask.
    testsupport::GameServerFake game;
    game.SetInt("journey-player", "curLevelID", 7);
    game.SetInt("journey-player", "goldCnt", 900);
    game.Fail("/getData", "curLevelID", 3, 503);
    testsupport::TempDir phone;
    auto args = JourneyArgs(Script("slow_restore.play"), phone.File("data"), 0, web.webPort());
    for (auto& arg : args) {
        if (arg.rfind("gameServer.ipPort=", 0) == 0) {
            arg = "gameServer.ipPort=" + game.Url();
        }
    }
    args.insert(args.end(), {"--set", "bridge.userId=journey-player"});
    const GameRun run = RunGame(args);
    ASSERT_EQ(run.status, 0) << run.log;
    EXPECT_EQ(game.Requests("/getData", "curLevelID").size(), 4u);
    const Profile restored = Profile::Read(phone.File("data"));
    EXPECT_EQ(restored.level, 7);
    EXPECT_EQ(restored.gold, 900);
}

// The desktop host's adverts are drawn only in a window: this journey needs a display (Xvfb).
TEST(Journey, AnAdvertWatchedWithEscapePressedDuringItLeavesTheNextRaceRunning) {
    test::HeadlessDisplay display;
    if (!display.available()) {
        GTEST_SKIP() << display.reason();
    }
    testsupport::TempDir phone;
    const GameRun run =
        RunGame(testsupport::WithAssets(
                    {"--scene", "MainScene", "--autopilot", "--data", phone.File("data"), "--play-script",
                     Script("advert_lock.play"), "--set", "gameServer.isUseLocal=true", "--set",
                     "webAccount.url=http://127.0.0.1:1", "--set", "webAccount.testUrl=http://127.0.0.1:1"}),
                900,
                // The window's system libraries (the display's bus, the software GL) keep memory to the end;
                // the headless journeys keep the leak check for the game's own code.
                {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(run.status, 0) << run.log;
}

} // namespace

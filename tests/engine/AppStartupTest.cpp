/*
 * Starts the engine from a command line and checks that the shared options reach the global
 * settings, resources, random generator and preference store. Because these are process-wide,
 * ShutdownApp ends the run before the files are looked at.
 */
#include "engine/AppStartup.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/store/PlayerPrefs.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

TEST(AppStartup, AppliesTheSharedOptionsAndOpensTheStoreInTheDataFolder) {
    testsupport::TempDir dir;
    const std::string data = dir.File("data");
    const std::string assets = dir.File("assets");
    // Only the assets folder is made here; the data folder has to come into being during the run.
    std::filesystem::create_directories(assets);
    const char* argv[] = {"rollway-sim", "--data", data.c_str(), "--assets", assets.c_str(),
                          "--seed",      "42",     "plan",       "--level",  "3"};
    engine::LogCapture quiet;
    auto startup = engine::StartApp(10, argv, {.openLogFile = true, .openStore = true, .defaultSeed = {}});
    ASSERT_TRUE(startup);
    EXPECT_EQ(startup->rest, (std::vector<std::string>{"plan", "--level", "3"}));
    EXPECT_EQ(startup->seed, 42u);
    EXPECT_EQ(engine::Resources::Global().Root(), assets);
    // Gives the store something to write, so that its file can be expected after the shutdown.
    engine::PlayerPrefs::SetInt("probe", 7);
    engine::ShutdownApp();
    EXPECT_TRUE(std::filesystem::exists(engine::Settings::Global().StoreFilePath()));
    EXPECT_EQ(std::filesystem::path(engine::Settings::Global().StoreFilePath()).parent_path(), data);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(data) / "rollway.log"));
    // Equal seeds give equal sequences, so this holds only while nothing has drawn from the global
    // generator since the start.
    engine::Random expected(42);
    EXPECT_EQ(engine::Random::Global().Range(0, 1000000), expected.Range(0, 1000000));
}

TEST(AppStartup, MalformedOptionsAreRefused) {
    const char* argv[] = {"rollway-sim", "--seed", "many"};
    EXPECT_FALSE(engine::StartApp(3, argv, {.openLogFile = false, .openStore = false, .defaultSeed = {}}));
}

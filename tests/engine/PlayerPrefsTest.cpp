/*
 * Runs the static PlayerPrefs calls in three setups: with no store, with a store the test installs
 * and keeps, and with a store that PlayerPrefs opens and owns. The store behind the calls outlives
 * a single test, so the fixture closes it before and after.
 */
#include "engine/store/PlayerPrefs.h"
#include "engine/Log.h"
#include "engine/store/Prefs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;

namespace {

struct PlayerPrefsTest : ::testing::Test {
    PlayerPrefsTest() { PlayerPrefs::Close(); }
    // This body runs before the members are destroyed, so the store closes while its folder and
    // the capture still exist.
    ~PlayerPrefsTest() override { PlayerPrefs::Close(); }
    testsupport::TempDir dir;
    LogCapture capture;
};

} // namespace

TEST_F(PlayerPrefsTest, WithoutAStoreWorksInMemoryAndWarnsOnce) {
    PlayerPrefs::SetInt("goldCnt", 3);
    PlayerPrefs::SetString("GoogleMail", "a@b.c");
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(PlayerPrefs::GetInt("goldCnt"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("GoogleMail"), "a@b.c");
    // The five calls above share a single warning.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(PlayerPrefs::Installed(), nullptr);
}

TEST_F(PlayerPrefsTest, InstalledStoreReceivesEveryCall) {
    engine::Prefs prefs;
    ASSERT_TRUE(prefs.Open(dir.File("prefs.db")));
    PlayerPrefs::Install(&prefs);
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetFloat("SoundVolume", 0.5f);
    PlayerPrefs::SetString("UseLanguage", "English");
    PlayerPrefs::DeleteKey("UseLanguage");
    EXPECT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(prefs.GetInt("level"), 4);
    EXPECT_EQ(PlayerPrefs::GetFloat("SoundVolume"), 0.5f);
    EXPECT_FALSE(PlayerPrefs::HasKey("UseLanguage"));
    // Flushing through PlayerPrefs wrote out the installed store's own changes.
    EXPECT_FALSE(prefs.HasPendingChanges());
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(prefs.HasKey("level"));
    // The local store dies before the fixture's destructor calls Close, so it is withdrawn first.
    PlayerPrefs::Install(nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST_F(PlayerPrefsTest, OpenedStoreIsOwnedAndFlushedOnClose) {
    const auto path = dir.File("save/prefs.db");
    ASSERT_TRUE(PlayerPrefs::Open(path));
    PlayerPrefs::SetInt("goldCnt", 9);
    PlayerPrefs::Close(); // no flush of its own: closing flushes
    ASSERT_TRUE(PlayerPrefs::Open(path));
    EXPECT_EQ(PlayerPrefs::GetInt("goldCnt"), 9);
    EXPECT_EQ(PlayerPrefs::Installed()->FilePath(), path);
}

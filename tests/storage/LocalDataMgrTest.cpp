/*
 * Checks that LocalDataMgr stores its defaults on a clean device and that later changes reach the
 * preferences file. Values are read both through the manager and through a second handle on the
 * same file, which shows that they were flushed.
 */
#include "storage/LocalDataMgr.h"

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "storage/LocalKeys.h"
#include "support/TempDir.h"

using engine::PlayerPrefs;

namespace {

class LocalDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PlayerPrefs::Open(dir.File("prefs.db")));
        // Made after the store is open, because the first test finds the defaults on disk with no
        // further call.
        mgr = engine::Node::Create("Local", nullptr)->AddComponent<LocalDataMgr>();
    }
    void TearDown() override { PlayerPrefs::Close(); }

    engine::Prefs& Disk() {
        EXPECT_TRUE(disk.Open(dir.File("prefs.db")));
        return disk;
    }

    testsupport::TempDir dir;
    engine::Engine engine;
    engine::Prefs disk;
    LocalDataMgr* mgr = nullptr;
};

TEST_F(LocalDataMgrTest, CleanDeviceStoresAndFlushesTheDefaults) {
    EXPECT_EQ(LocalDataMgr::Ins, mgr);
    EXPECT_EQ(mgr->GetSoundVolume(), 0.5f);
    EXPECT_TRUE(mgr->GetShake());
    EXPECT_EQ(Disk().GetFloat(LocalKeys::SoundVolume, -1.0f), 0.5f);
    EXPECT_EQ(Disk().GetInt(LocalKeys::Shake, -1), 1);
}

TEST_F(LocalDataMgrTest, StoredValuesReadBackAndShakeIsOnOnlyForOne) {
    mgr->SetSoundVolume(0.8f);
    mgr->SetShake(false);
    EXPECT_EQ(Disk().GetFloat(LocalKeys::SoundVolume, -1.0f), 0.8f);
    EXPECT_EQ(mgr->GetSoundVolume(), 0.8f);
    EXPECT_FALSE(mgr->GetShake());
    // Only 1 means on; a stored 2 reads as off, not as any non-zero value.
    PlayerPrefs::SetInt(LocalKeys::Shake, 2);
    EXPECT_FALSE(mgr->GetShake());
}

} // namespace

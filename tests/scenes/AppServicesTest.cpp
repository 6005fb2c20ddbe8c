/*
 * Builds the services on a new engine over a fresh preference store, steps once, then checks the
 * published instances and that the hub shares its node with both storage managers.
 */
#include "scenes/AppServices.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/core/Core.h"
#include "engine/store/PlayerPrefs.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"
#include "storage/LocalDataMgr.h"
#include "support/TempDir.h"

namespace {

// The first scene's long-lived objects sit on one keep-alive node and publish themselves.
TEST(AppServices, TheFirstScenesLongLivedObjectsAreMadeAndPublished) {
    testsupport::TempDir dir;
    engine::LogCapture quiet;
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir.File("prefs.db")));
    {
        // Leaving this scope destroys the services, then the engine, while the store is still
        // open.
        engine::Engine engine;
        AppServices services(engine);
        engine.Step(0.01);
        ASSERT_NE(LocalDataMgr::Ins, nullptr);
        ASSERT_NE(DataSaveManager::Ins, nullptr);
        ASSERT_NE(ServerDataMgr::Ins, nullptr);
        ASSERT_EQ(UserManager::Ins, &services.Hub());
        EXPECT_EQ(&LocalDataMgr::Ins->node(), &DataSaveManager::Ins->node());
        EXPECT_EQ(&LocalDataMgr::Ins->node(), &services.Hub().node());
        // Nothing here has saved a volume, so 0.5 is what a new store yields.
        EXPECT_EQ(LocalDataMgr::Ins->GetSoundVolume(), 0.5f);
    }
    engine::PlayerPrefs::Close();
}

} // namespace

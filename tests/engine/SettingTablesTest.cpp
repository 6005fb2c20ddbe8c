// A table of defaults added from above the engine: known to the global settings at once and to every
// Settings made afterwards, its first default kept, its prefixes expected without a default.

#include <gtest/gtest.h>

#include "engine/Settings.h"

namespace {

using engine::SettingType;

TEST(SettingTables, AnAddedTableReachesTheGlobalSettingsAndEveryLaterOne) {
    EXPECT_FALSE(engine::Settings::IsKnownKey("tablesTest.size"));
    EXPECT_EQ(engine::Settings::Global().GetInt("tablesTest.size", -1), -1);

    engine::AddSettingDefaults({{"tablesTest.size", SettingType::Int, "7"},
                                {"tablesTest.secret", SettingType::String, "s3", true},
                                {"window.width", SettingType::Int, "1"}},
                               {"tablesTestEvents."});
    EXPECT_EQ(engine::Settings::Global().GetInt("tablesTest.size"), 7);
    const engine::Settings later;
    EXPECT_EQ(later.GetInt("tablesTest.size"), 7);
    EXPECT_TRUE(engine::Settings::IsSecret("tablesTest.secret"));
    // The engine's own default stays: a key keeps its first default.
    EXPECT_EQ(later.GetInt("window.width"), 540);
    EXPECT_TRUE(engine::Settings::IsKnownKey("tablesTestEvents.anything"));
    EXPECT_FALSE(engine::Settings::IsKnownKey("tablesTestOther.anything"));

    // Added again with another default, the first stays.
    engine::AddSettingDefaults({{"tablesTest.size", SettingType::Int, "9"}});
    EXPECT_EQ(engine::Settings().GetInt("tablesTest.size"), 7);
}

} // namespace

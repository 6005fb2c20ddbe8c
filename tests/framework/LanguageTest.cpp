/*
 * Checks how the device locale and a stored preference together decide the language. The fixture
 * installs its own store and overrides the locale, both process-wide, so tests start from an empty
 * store and leave neither behind. GetLocalLanguage only reads the device, while GetUseLanguage
 * prefers a valid stored number and otherwise stores the device's language.
 */
#include "engine/Device.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/CommonFunc.h"

#include <gtest/gtest.h>

namespace {

class Language : public ::testing::Test {
protected:
    Language() { engine::PlayerPrefs::Install(&prefs); }
    ~Language() override {
        // Runs before the prefs member is destroyed, so PlayerPrefs is not left pointing at a dead
        // store.
        engine::PlayerPrefs::Install(nullptr);
        engine::Device::Global().SetLocaleOverride(std::nullopt);
    }
    static void DeviceSays(const char* locale) { engine::Device::Global().SetLocaleOverride(locale); }

    engine::Prefs prefs;
};

} // namespace

TEST_F(Language, DeviceLanguagesMapToOursWithoutTouchingTheStore) {
    struct Case {
        const char* locale;
        LocalLanguage expected;
    };
    // Chinese is matched whatever the region or encoding suffix, and a language that is neither
    // Chinese nor Japanese falls back to English.
    const Case cases[] = {
        {"zh", LocalLanguage::Chinese},          {"zh_CN.UTF-8", LocalLanguage::Chinese},
        {"zh_TW.UTF-8", LocalLanguage::Chinese}, {"ja_JP.UTF-8", LocalLanguage::Japanese},
        {"en_GB", LocalLanguage::English},       {"ko_KR.UTF-8", LocalLanguage::English},
        {"de_DE", LocalLanguage::English},       {"xx", LocalLanguage::English},
    };
    for (const Case& c : cases) {
        DeviceSays(c.locale);
        EXPECT_EQ(CommonFunc::GetLocalLanguage(), c.expected) << c.locale;
    }
    EXPECT_FALSE(prefs.HasKey(CommonFunc::UseLanguage));
}

TEST_F(Language, FirstRunStoresTheDeviceLanguageAndLaterRunsKeepTheStoredOne) {
    DeviceSays("zh_TW.UTF-8");
    EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::Chinese);
    EXPECT_EQ(prefs.GetInt("UseLanguage", -1), 1);

    // The device changed its language since: the stored choice stands and nothing is written.
    DeviceSays("ja_JP.UTF-8");
    EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::Chinese);
    EXPECT_EQ(prefs.GetInt("UseLanguage", -1), 1);

    CommonFunc::SetUseLanguage(LocalLanguage::English);
    EXPECT_EQ(prefs.GetInt("UseLanguage", -1), 0);
    EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::English);
}

TEST_F(Language, AStoredValueOutsideTheThreeLanguagesCountsAsAbsent) {
    DeviceSays("ja_JP.UTF-8");
    // The valid numbers are 0 to 2, so 3 and -1 are the nearest misses. Each pass overwrites the 2
    // that the pass before stored.
    for (int stored : {3, -1, 7}) {
        prefs.SetInt("UseLanguage", stored);
        EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::Japanese) << stored;
        EXPECT_EQ(prefs.GetInt("UseLanguage", -1), 2) << stored;
    }
    // The text "1" is not read as the number 1, which would give Chinese; it is replaced by the
    // integer 2.
    prefs.SetString("UseLanguage", "1");
    EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::Japanese);
    EXPECT_EQ(prefs.GetInt("UseLanguage", -1), 2);
}

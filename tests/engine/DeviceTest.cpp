/*
 * Checks what the engine learns about the machine it runs on: language, a lasting device id,
 * network interfaces, reachability and screen size. Language mapping and the reachability rule are
 * tested as static functions on made-up input, so those results do not depend on the host. The
 * device id tests share a folder between several Device objects to tell what is stored from what
 * is merely remembered. Overrides take precedence over what the system reports.
 */
#include "engine/Device.h"
#include "engine/Log.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using engine::Device;
using engine::NetworkInterface;
using engine::SystemLanguage;

TEST(Device, LocaleTextsMapToTheirLanguage) {
    // For Chinese the script decides before the region: "zh-Hans-HK" is simplified although
    // "zh_HK" is traditional. With neither, plain Chinese is the answer. Case and anything after a
    // dot or an at sign do not matter, but the language part must match as a whole, so "zhx_CN" is
    // unknown.
    const std::pair<const char*, SystemLanguage> cases[] = {
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh_TW.Big5", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"ja_JP.UTF-8", SystemLanguage::Japanese},
        {"JA", SystemLanguage::Japanese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB@euro", SystemLanguage::English},
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"de_DE", SystemLanguage::German},
        {"nb_NO", SystemLanguage::Norwegian},
        {"pt-BR", SystemLanguage::Portuguese},
        {"C", SystemLanguage::Unknown},
        {"C.UTF-8", SystemLanguage::Unknown},
        {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"zhx_CN", SystemLanguage::Unknown},
    };
    for (const auto& [locale, language] : cases) {
        EXPECT_EQ(Device::LanguageOfLocale(locale), language) << locale;
    }
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(engine::SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

TEST(Device, LocaleOverrideDecidesTheSystemLanguage) {
    Device device;
    device.SetLocaleOverride("ja_JP.UTF-8");
    EXPECT_EQ(device.SystemLanguage(), SystemLanguage::Japanese);
    // A later override replaces the earlier one at once, so the first answer must not be
    // remembered.
    device.SetLocaleOverride("zh_TW");
    EXPECT_EQ(device.SystemLanguage(), SystemLanguage::ChineseTraditional);
}

TEST(Device, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
    testsupport::TempDir dir;
    const auto folder = dir.Path() / "data";
    // The folder does not exist yet; asking for the id has to create it.
    Device first(folder);
    const std::string id = first.UniqueDeviceId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(first.UniqueDeviceId(), id);
    // A new object has nothing in memory, so an equal id proves that it was read from the file.
    EXPECT_EQ(Device(folder).UniqueDeviceId(), id);
    // No temporary file may be left behind once the id is stored.
    EXPECT_FALSE(std::filesystem::exists(folder / "device-id.tmp"));

    // Without the file there is nothing to derive the old id from, so the next object makes a new
    // one and stores that.
    std::filesystem::remove(folder / "device-id");
    const std::string fresh = Device(folder).UniqueDeviceId();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(Device(folder).UniqueDeviceId(), fresh);
}

TEST(Device, DamagedDeviceIdFileIsReplacedWithAWarning) {
    testsupport::TempDir dir;
    // These are valid hex digits, but seven instead of the 32 an id has.
    std::ofstream(dir.File("device-id")) << "0123abc";
    engine::LogCapture capture;
    const std::string id = Device(dir.Path()).UniqueDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
    // The replacement was written back, so the next object reads the same id.
    EXPECT_EQ(Device(dir.Path()).UniqueDeviceId(), id);
}

TEST(Device, DeviceIdHoldsForTheRunWhenItCannotBeStored) {
    testsupport::TempDir dir;
    // A file where the data folder should be.
    std::ofstream(dir.File("blocked")) << "x";
    // The data folder path names a regular file, so no id file can be created beneath it.
    Device device(dir.Path() / "blocked");
    engine::LogCapture capture;
    const std::string id = device.UniqueDeviceId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(device.UniqueDeviceId(), id);
    // Two requests give one warning, since the second is answered from memory.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
}

TEST(Device, InterfaceListingShowsLoopbackWithoutHardwareAddress) {
    Device device;
    const auto interfaces = device.NetworkInterfaces();
    const auto lo = std::find_if(interfaces.begin(), interfaces.end(),
                                 [](const NetworkInterface& n) { return n.isLoopback; });
    // Ends the test here if there is no loopback, because lo is dereferenced next.
    ASSERT_NE(lo, interfaces.end());
    EXPECT_EQ(lo->description, "Loopback");
    EXPECT_EQ(lo->hardwareAddress, "");
    for (const auto& n : interfaces) {
        EXPECT_FALSE(n.name.empty());
        if (!n.hardwareAddress.empty()) {
            // A hardware address is written as upper-case hex pairs joined by colons; an empty one
            // is allowed.
            EXPECT_TRUE(std::regex_match(n.hardwareAddress, std::regex("([0-9A-F]{2}:)+[0-9A-F]{2}")))
                << n.hardwareAddress;
        }
    }
    EXPECT_FALSE(device.Model().empty());
}

TEST(Device, ReachabilityNeedsAnUpInterfaceOtherThanLoopbackWithARoutableAddress) {
    // The two flags are "up" and "loopback", in that order.
    const NetworkInterface loopback{"lo", "loopback", "", true, true, {"127.0.0.1", "::1"}};
    const NetworkInterface down{"eth0", "ethernet", "AA:BB:CC:DD:EE:FF", false, false, {"192.168.1.5"}};
    const NetworkInterface linkLocal{"eth1", "ethernet", "AA:BB:CC:DD:EE:00",
                                     true,   false,      {"fe80::1", "169.254.3.4"}};
    const NetworkInterface noAddress{"wlan0", "wireless", "AA:BB:CC:DD:EE:01", true, false, {}};
    const NetworkInterface online{"wlan1", "wireless", "AA:BB:CC:DD:EE:02",
                                  true,    false,      {"fe80::2", "10.0.0.7"}};
    const NetworkInterface online6{"eth2", "ethernet", "", true, false, {"2001:db8::1"}};

    EXPECT_FALSE(Device::AnyReachable({}));
    // Each of these fails for its own reason. eth0 has a usable address but is down, while eth1 is
    // up but has only link-local addresses, fe80 and 169.254.
    EXPECT_FALSE(Device::AnyReachable({loopback, down, linkLocal, noAddress}));
    EXPECT_TRUE(Device::AnyReachable({loopback, online}));
    EXPECT_TRUE(Device::AnyReachable({online6}));

    Device device;
    device.SetNetworkReachableOverride(false);
    EXPECT_FALSE(device.IsNetworkReachable());
    device.SetNetworkReachableOverride(true);
    EXPECT_TRUE(device.IsNetworkReachable());

    // A platform that knows better than the interfaces (the browser) answers through its probe;
    // the override still comes first.
    bool browserOnline = false;
    // An empty optional removes the override, which would otherwise hide the probe.
    device.SetNetworkReachableOverride(std::nullopt);
    device.SetNetworkProbe([&] { return browserOnline; });
    EXPECT_FALSE(device.IsNetworkReachable());
    // The probe is asked on each call, so changing the variable it captured by reference changes
    // the answer.
    browserOnline = true;
    EXPECT_TRUE(device.IsNetworkReachable());
    device.SetNetworkReachableOverride(false);
    EXPECT_FALSE(device.IsNetworkReachable());
}

TEST(Device, ScreenSizeStartsAtThePortraitDefault) {
    Device device;
    // Width comes first, so the default is taller than it is wide.
    EXPECT_EQ(device.ScreenSize(), (engine::ScreenSize{540, 960}));
    device.SetScreenSize(1080, 1920);
    EXPECT_EQ(device.ScreenSize(), (engine::ScreenSize{1080, 1920}));
}

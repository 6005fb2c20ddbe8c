/*
 * Calls the desktop native host through NativeClass, as game code would, and checks which calls it
 * accepts and which messages it sends back. NativeClass reaches the host installed with
 * engine::NativeHost::Install, and the host's replies go through the receiver to the target
 * registered as "AllSdkManager". Replies wait in the host until its time moves, by Advance or by
 * the Step of an engine it is attached to. A test therefore installs its host first, makes its
 * NativeClass objects and calls next, and moves time before it looks for an answer.
 */
#include "bridge/DesktopNativeHost.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NativeContract.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/native/NativeClass.h"
#include "engine/native/NativeReceiver.h"
#include "support/TempDir.h"

using bridge::DesktopNativeHost;
using engine::NativeClass;
using Message = DesktopNativeHost::Message;
namespace native = bridge::native;

namespace {

// Keeps the messages in order of arrival, so that tests can compare the whole list and catch extra
// or swapped ones.
struct Recorder : engine::NativeMessageTarget {
    std::vector<Message> got;
    void OnNativeMessage(const std::string& method, const std::string& arg) override {
        got.push_back({method, arg});
    }
};

// Member order matters: the registration's initializer uses the receiver and the recorder, so both
// are declared above it, and they outlive it on destruction.
struct DesktopNativeHostTest : testing::Test {
    engine::LogCapture log;
    engine::NativeReceiver receiver;
    Recorder bridge;
    engine::NativeReceiver::Registration reg = receiver.Register("AllSdkManager", bridge);
    std::shared_ptr<DesktopNativeHost> host;

    // Can be called again inside a test to replace the host from SetUp. NativeClass objects made
    // after that belong to the new host.
    void Make(DesktopNativeHost::Config config) {
        host = std::make_shared<DesktopNativeHost>(std::move(config), receiver);
        engine::NativeHost::Install(host);
    }
    static DesktopNativeHost::Config
    Config(DesktopNativeHost::RewardedAd mode = DesktopNativeHost::RewardedAd::Delay,
           std::string googleMail = {}) {
        DesktopNativeHost::Config config;
        config.userId = "user-7";
        config.googleMail = std::move(googleMail);
        config.rewardedAd = mode;
        return config;
    }
    void SetUp() override { Make(Config()); }
    // Uninstalls the host before the fixture's receiver, which it sends through, is destroyed.
    void TearDown() override { engine::NativeHost::Install(nullptr); }

    static std::string Cls(const char* suffix) { return std::string("com.rollway.game") + suffix; }
};

} // namespace

TEST_F(DesktopNativeHostTest, AnswersOnlyTheGamesClassesAndTheirMethods) {
    EXPECT_TRUE(NativeClass(Cls(native::kRewardAD)));
    EXPECT_FALSE(NativeClass("com.other.game.RewardAD"));
    EXPECT_FALSE(NativeClass(Cls(".Unknown")));

    NativeClass interstitial(Cls(native::kInterstitialAD));
    NativeClass banner(Cls(native::kBannerAD));
    NativeClass activity(Cls(native::kActivity));
    NativeClass services(Cls(native::kPlatformServices));
    EXPECT_TRUE(interstitial.CallStatic(native::kDestroyAdInterstitial));
    // The spelling of each class's own method matters.
    EXPECT_FALSE(interstitial.CallStatic(native::kDestroyAD));
    EXPECT_FALSE(banner.CallStatic(native::kDestroyAdInterstitial));
    EXPECT_TRUE(banner.CallStatic(native::kDestroyAD));
    // Arguments must fit the method.
    EXPECT_TRUE(activity.CallStatic(native::kDoVibrate, 100));
    EXPECT_FALSE(activity.CallStatic(native::kDoVibrate, "100"));
    EXPECT_FALSE(activity.CallStatic(native::kDoVibrate));
    // The score must be a 64-bit integer. A plain 42 is passed as a 32-bit one and is refused, not
    // widened.
    EXPECT_TRUE(services.CallStatic(native::kSubmitScore, std::int64_t{42}));
    EXPECT_FALSE(services.CallStatic(native::kSubmitScore, 42));

    // Only the four accepted calls are recorded, in call order, which puts the vibrate call at
    // index 2. The refused ones leave no trace.
    const auto calls = host->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].className, Cls(native::kActivity));
    EXPECT_EQ(calls[2].args, (engine::NativeArgs{std::int32_t{100}}));
    EXPECT_EQ(host->CallsTo(native::kBannerAD, native::kDestroyAD).size(), 1u);
    // Five classes were found: the temporary reward one and the four named ones. The two failed
    // lookups add nothing.
    EXPECT_EQ(host->Objects().size(), 5u);
}

TEST_F(DesktopNativeHostTest, ReportsTheUserIdAndEMailOnceTheActivityIsMadeNeverInsideTheCall) {
    Make(Config(DesktopNativeHost::RewardedAd::Delay, "player@example.org"));
    NativeClass activity(Cls(native::kActivity));
    EXPECT_TRUE(bridge.got.empty());
    // Advancing by zero delivers what is already due without moving time.
    host->Advance(0.0);
    EXPECT_EQ(bridge.got,
              (std::vector<Message>{{native::kGetUserId, "user-7"},
                                    {native::kOnGotGoogleMailFromAndroid, "player@example.org"}}));
    EXPECT_EQ(host->Sent(), bridge.got);
}

TEST_F(DesktopNativeHostTest, AUserIdDelayReportsTheIdThatMuchLater) {
    auto config = Config(DesktopNativeHost::RewardedAd::Delay, "player@example.org");
    // The delay holds back the id alone. The mail still arrives first, although without a delay
    // the id goes ahead of it.
    config.userIdDelaySeconds = 6.0;
    Make(config);
    NativeClass activity(Cls(native::kActivity));
    host->Advance(5.9);
    EXPECT_EQ(bridge.got,
              (std::vector<Message>{{native::kOnGotGoogleMailFromAndroid, "player@example.org"}}));
    host->Advance(0.1);
    EXPECT_EQ(bridge.got.back(), (Message{native::kGetUserId, "user-7"}));
}

TEST_F(DesktopNativeHostTest, RewardedAdvertsAreGrantedFailedOrGrantedAfterTheDelay) {
    // Time is advanced by "before", then by "after" if that is above zero, and the reply must not
    // come until the last advance. For Delay, nothing has come at 0.9 s and the reward is there at
    // 0.9 + 0.1 = 1.0 s.
    struct Case {
        DesktopNativeHost::RewardedAd mode;
        double before;
        double after;
        std::string reply;
    };
    const Case cases[] = {
        {DesktopNativeHost::RewardedAd::Grant, 0.0, 0.0, "desktop-reward"},
        {DesktopNativeHost::RewardedAd::Fail, 0.0, 0.0, ""},
        {DesktopNativeHost::RewardedAd::Delay, 0.9, 0.1, "desktop-reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Make(Config(c.mode));
        // The recorder is shared by the cases, so the reply to the previous one has to go.
        bridge.got.clear();
        NativeClass reward(Cls(native::kRewardAD));
        ASSERT_TRUE(reward.CallStatic(native::kShowAD));
        host->Advance(c.before);
        if (c.after > 0.0) {
            EXPECT_TRUE(bridge.got.empty());
            host->Advance(c.after);
        }
        EXPECT_EQ(bridge.got, (std::vector<Message>{{native::kOnRewardCallbackFromJava, c.reply}}));
    }
}

TEST_F(DesktopNativeHostTest, SharingSucceedsAndAppOpenAdvertsShowThenHideUnlessWithdrawn) {
    NativeClass share(Cls(native::kShare));
    NativeClass appOpen(Cls(native::kAppOpenAD));
    ASSERT_TRUE(share.CallStatic(native::kShareImage, ""));
    ASSERT_TRUE(appOpen.CallStatic(native::kShowAdIfReady));
    host->Advance(0.0);
    EXPECT_EQ(bridge.got,
              (std::vector<Message>{{native::kShareCallback, "success"}, {native::kOnAppOpenShow, ""}}));
    host->Advance(1.0);
    EXPECT_EQ(bridge.got.back(), (Message{native::kOnAppOpenHide, ""}));

    bridge.got.clear();
    ASSERT_TRUE(appOpen.CallStatic(native::kShowAdIfReady));
    // Withdrawing before time moves cancels the show and the hide that would follow it, so 5 s
    // later nothing has arrived and nothing is pending.
    ASSERT_TRUE(appOpen.CallStatic(native::kNotShowAppOpenAD));
    host->Advance(5.0);
    EXPECT_TRUE(bridge.got.empty());
    EXPECT_EQ(host->PendingCount(), 0u);
}

TEST_F(DesktopNativeHostTest, TheEngineDrivesItWithUnscaledTime) {
    engine::Engine engine;
    Make(Config());
    host->Attach(engine);
    // Scaled time now stands still, so a reply can only come if the host counts real step time.
    // Three steps of 0.25 s make 0.75 s, short of the 1 s delay; the fourth reaches it.
    engine::Time::SetTimeScale(0.0f);
    NativeClass(Cls(native::kRewardAD)).CallStatic(native::kShowAD);
    for (int i = 0; i < 3; ++i) {
        engine.Step(0.25);
    }
    EXPECT_TRUE(bridge.got.empty());
    engine.Step(0.25);
    EXPECT_EQ(bridge.got.size(), 1u);
    // The engine is local to this test while the host lives on in the fixture, so the host must
    // let go of it first.
    host->Detach();
}

TEST(DesktopNativeHostConfig, ComesFromTheSettingsWithAStableIdFromTheDevice) {
    engine::LogCapture log;
    testsupport::TempDir dir;
    engine::Device device(dir.Path());
    engine::Settings settings;
    const auto config = DesktopNativeHost::ConfigFromSettings(settings, device);
    EXPECT_EQ(config.packageName, "com.rollway.game");
    EXPECT_EQ(config.userId, device.UniqueDeviceId());
    EXPECT_EQ(config.rewardedAd, DesktopNativeHost::RewardedAd::Delay);
    EXPECT_TRUE(config.googleMail.empty());
    EXPECT_EQ(config.userIdDelaySeconds, 0.0);
    // A second Device over the same directory must yield the same id, as a restarted app would
    // expect.
    engine::Device again(dir.Path());
    EXPECT_EQ(DesktopNativeHost::ConfigFromSettings(settings, again).userId, config.userId);

    settings.Set("bridge.userId", "tester-1");
    settings.Set("bridge.rewardedAd", "fail");
    settings.Set("bridge.packageName", "org.example.ball");
    settings.Set("bridge.userIdDelaySeconds", "6");
    const auto set = DesktopNativeHost::ConfigFromSettings(settings, device);
    EXPECT_EQ(set.userIdDelaySeconds, 6.0);
    EXPECT_EQ(set.userId, "tester-1");
    EXPECT_EQ(set.rewardedAd, DesktopNativeHost::RewardedAd::Fail);
    EXPECT_EQ(set.packageName, "org.example.ball");

    // An unknown mode does not fail the configuration: it falls back to Delay and logs a warning
    // that quotes the value.
    settings.Set("bridge.rewardedAd", "sometimes");
    EXPECT_EQ(DesktopNativeHost::ConfigFromSettings(settings, device).rewardedAd,
              DesktopNativeHost::RewardedAd::Delay);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "DesktopNativeHost: bridge.rewardedAd \"sometimes\" is not grant, fail or delay; using delay"));
}

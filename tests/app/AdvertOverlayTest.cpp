// The desktop's advert screens: a rewarded advert stops the game clock, counts down, offers its
// close button, and is answered by the host only when closed; banner and native slot follow the
// game's calls; without a view the host answers as before.

#include <gtest/gtest.h>

#include "app/AdvertOverlay.h"
#include "bridge/NativeContract.h"
#include "engine/core/Core.h"
#include "engine/native/NativeReceiver.h"

namespace {

class AdvertOverlayTest : public ::testing::Test {
protected:
    bridge::DesktopNativeHost::Config Config(bridge::DesktopNativeHost::RewardedAd mode) {
        bridge::DesktopNativeHost::Config c;
        c.rewardedAd = mode;
        return c;
    }
    std::string Cls(const char* suffix) { return "com.rollway.game" + std::string(suffix); }
    engine::Engine engine;
    engine::NativeReceiver receiver;
};

TEST_F(AdvertOverlayTest, ARewardedAdvertIsAnsweredWhenItsScreenCloses) {
    for (const auto mode :
         {bridge::DesktopNativeHost::RewardedAd::Grant, bridge::DesktopNativeHost::RewardedAd::Fail,
          bridge::DesktopNativeHost::RewardedAd::Delay}) {
        auto hostPtr = std::make_shared<bridge::DesktopNativeHost>(Config(mode), receiver);
        bridge::DesktopNativeHost& host = *hostPtr;
        auto* overlay = engine::Node::Create("Adverts")->AddComponent<AdvertOverlay>();
        overlay->Attach(hostPtr);
        engine.Step(1.0 / 60.0);
        ASSERT_TRUE(host.CallStatic(Cls(bridge::native::kRewardAD), bridge::native::kShowAD, {}));
        EXPECT_TRUE(overlay->IsShowing());
        EXPECT_TRUE(overlay->screen->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_EQ(host.PendingCount(), 0u);
        for (int f = 0; f < 240; ++f) {
            engine.Step(1.0 / 60.0);
        }
        EXPECT_FALSE(overlay->closeButton->activeSelf());
        for (int f = 0; f < 70; ++f) {
            engine.Step(1.0 / 60.0);
        }
        EXPECT_TRUE(overlay->closeButton->activeSelf());
        overlay->Close();
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(overlay->screen->activeSelf());
        host.Advance(0.0);
        const auto sent = host.Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, bridge::native::kOnRewardCallbackFromJava);
        EXPECT_EQ(sent[0].arg.empty(), mode == bridge::DesktopNativeHost::RewardedAd::Fail);
        engine::DestroyImmediate(&overlay->node());
    }
}

TEST_F(AdvertOverlayTest, BannerAndNativeSlotFollowTheCallsAndAnInterstitialHasNoAnswer) {
    auto hostPtr = std::make_shared<bridge::DesktopNativeHost>(
        Config(bridge::DesktopNativeHost::RewardedAd::Grant), receiver);
    bridge::DesktopNativeHost& host = *hostPtr;
    auto* overlay = engine::Node::Create("Adverts")->AddComponent<AdvertOverlay>();
    overlay->Attach(hostPtr);
    host.CallStatic(Cls(bridge::native::kBannerAD), bridge::native::kShowAD, {});
    host.CallStatic(Cls(bridge::native::kNativeAD), bridge::native::kShowAD, {});
    EXPECT_TRUE(overlay->banner->activeSelf());
    EXPECT_TRUE(overlay->nativeSlot->activeSelf());
    host.CallStatic(Cls(bridge::native::kNativeAD), bridge::native::kDestroyAD, {});
    EXPECT_FALSE(overlay->nativeSlot->activeSelf());
    host.CallStatic(Cls(bridge::native::kInterstitialAD), bridge::native::kShowAD, {});
    EXPECT_TRUE(overlay->IsShowing());
    overlay->Close();
    host.Advance(1.0);
    EXPECT_TRUE(host.Sent().empty());
}

TEST_F(AdvertOverlayTest, WithoutItsBandsTheBannerAndNativeSlotNeverShowButTheFullScreenAdvertDoes) {
    auto hostPtr = std::make_shared<bridge::DesktopNativeHost>(
        Config(bridge::DesktopNativeHost::RewardedAd::Grant), receiver);
    bridge::DesktopNativeHost& host = *hostPtr;
    auto* overlay = engine::Node::Create("Adverts")->AddComponent<AdvertOverlay>();
    overlay->showBands = false; // the page's build
    overlay->Attach(hostPtr);
    host.CallStatic(Cls(bridge::native::kBannerAD), bridge::native::kShowAD, {});
    host.CallStatic(Cls(bridge::native::kNativeAD), bridge::native::kShowAD, {});
    EXPECT_FALSE(overlay->banner->activeSelf());
    EXPECT_FALSE(overlay->nativeSlot->activeSelf());
    host.CallStatic(Cls(bridge::native::kInterstitialAD), bridge::native::kShowAD, {});
    EXPECT_TRUE(overlay->IsShowing());
    overlay->Close();
    engine::DestroyImmediate(&overlay->node());
}

TEST_F(AdvertOverlayTest, WithoutAViewTheHostAnswersAsBefore) {
    bridge::DesktopNativeHost host(Config(bridge::DesktopNativeHost::RewardedAd::Grant), receiver);
    host.CallStatic(Cls(bridge::native::kRewardAD), bridge::native::kShowAD, {});
    EXPECT_EQ(host.PendingCount(), 1u);
}

} // namespace

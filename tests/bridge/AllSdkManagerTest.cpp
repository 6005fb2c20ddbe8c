/*
 * Drives the bridge between the game and its native layer in a small world whose desktop host
 * records the calls it receives. Calls go out from the bridge to the host; replies come back
 * through the host's pass in a later frame or are sent straight to the native receiver, and then
 * change the profile hub or run a pending action. The tests compare the recorded calls, the hub's
 * fields and the captured log. Preferences must be seeded before the world is built, because it
 * opens the same file. Settings, stored preferences and the tips panel hook are global, so a test
 * that changes them has to leave them as they were.
 */
#include "bridge/AllSdkManager.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bridge/BridgeWorld.h"
#include "bridge/NativeContract.h"
#include "config/MallItemCfg.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "support/GameServerFake.h"
#include "support/TempDir.h"

using bridge::DesktopNativeHost;
using engine::LogLevel;
using Message = DesktopNativeHost::Message;
namespace native = bridge::native;

namespace {

// The suffixes from the contract bring their own leading dot, as in ".InterstitialAD", so they are
// joined to the package name without a separator.
std::string Cls(const char* suffix) {
    return std::string("com.rollway.game") + suffix;
}

// Comparing arguments as text lets one list of strings check numbers and strings alike: a
// vibration of 100 is expected as "100".
std::vector<std::string> Texts(const engine::NativeArgs& args) {
    std::vector<std::string> out;
    for (const auto& arg : args) {
        out.push_back(engine::NativeValueText(arg));
    }
    return out;
}

BridgeWorld::Options Debug() {
    BridgeWorld::Options options;
    options.debug = true;
    return options;
}
BridgeWorld::Options Adverts(DesktopNativeHost::RewardedAd mode) {
    BridgeWorld::Options options;
    options.rewardedAd = mode;
    return options;
}

// An ordinary start (the profile is on the phone), the game server in local mode.
class AllSdkManagerTest : public ::testing::Test {
protected:
    // Leaves the world past its login and the records empty. A test that needs the start itself,
    // or other seeded values, builds the world on its own instead.
    void Start(BridgeWorld::Options options = {}) {
        {
            // The inner scope closes this store before the world opens the same file, so the
            // seeded value is there when the profile is read.
            engine::Prefs seed;
            ASSERT_TRUE(seed.Open(dir.File("prefs.db")));
            seed.SetInt("isNewInstall", 1);
        }
        world = std::make_unique<BridgeWorld>(dir.File("prefs.db"), options);
        // 0.3 s is longer than the 0.2 s between the reported user id and the end of the login, so
        // tests begin with a logged-in profile.
        world->Run(0.3);
        bridge = world->bridge;
        hub = world->hub;
        host = world->host.get();
        // Drops the calls made during startup; the tests count calls and would otherwise count
        // those too.
        host->ClearRecords();
    }
    void TearDown() override {
        // The world goes first, while everything it may use still exists. The hook is static and
        // may hold references to a test's local variables, so it must not survive into the next
        // test.
        world.reset();
        AllSdkManager::ShowNoADSTipsPanel = nullptr;
    }

    // Declared first and so destroyed last: the directory outlives the world that keeps its
    // preferences file there.
    testsupport::TempDir dir;
    engine::LogCapture log;
    std::unique_ptr<BridgeWorld> world;
    // This pointer and the two below point into the world and are valid only from Start until
    // TearDown.
    AllSdkManager* bridge = nullptr;
    UserManager* hub = nullptr;
    DesktopNativeHost* host = nullptr;
};

} // namespace

TEST_F(AllSdkManagerTest, StartMakesEveryNativeObjectInOrderWithTheActivityLast) {
    {
        engine::Prefs seed;
        ASSERT_TRUE(seed.Open(dir.File("prefs.db")));
        seed.SetInt("isNewInstall", 1);
    }
    world = std::make_unique<BridgeWorld>(dir.File("prefs.db"), BridgeWorld::Options{});
    // A single frame is enough for the native objects but not for the login, which is why
    // isLoginFinish is still false below.
    world->Frame();
    const std::vector<std::string> expected = {
        Cls(native::kInterstitialAD),   Cls(native::kRewardAD), Cls(native::kFirebase), Cls(native::kAdjust),
        Cls(native::kAppOpenAD),        Cls(native::kBannerAD), Cls(native::kNativeAD), Cls(native::kShare),
        Cls(native::kPlatformServices), Cls(native::kActivity)};
    // The whole list is compared, so an extra, missing or reordered object fails the test.
    EXPECT_EQ(world->host->Objects(), expected);
    EXPECT_EQ(AllSdkManager::Ins, world->bridge);
    EXPECT_EQ(&world->hub->analytics(), world->bridge);
    EXPECT_FALSE(world->hub->isLoginFinish);
}

TEST_F(AllSdkManagerTest, TheReportedUserIdReachesTheServerClientThenTheLoginFinishes02sLater) {
    {
        engine::Prefs seed;
        ASSERT_TRUE(seed.Open(dir.File("prefs.db")));
        seed.SetInt("isNewInstall", 1);
        // A value that can come only from the store, to show that the profile really was loaded.
        seed.SetInt("goldCnt", 250);
    }
    world = std::make_unique<BridgeWorld>(dir.File("prefs.db"), BridgeWorld::Options{});
    int logins = 0;
    // Declared after the counter, so it disconnects before the counter it refers to goes away.
    engine::ScopedConnection connection = world->hub->OnLoginEvent.Connect([&] { ++logins; });
    world->Frame(); // the bridge starts; the host answers after this frame's routines
    EXPECT_EQ(world->server->GetUid(), "desk-1");
    EXPECT_EQ(world->hub->goldCnt, 250); // the profile was loaded with it
    EXPECT_TRUE(log.Contains(LogLevel::Info, "getUserId: desk-1"));
    // 0.15 s is still short of the 0.2 s delay; the further 0.1 s makes 0.25 s and passes it. The
    // count must then be exactly one.
    world->Run(0.15);
    EXPECT_EQ(logins, 0);
    world->Run(0.1);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(world->hub->isLoginFinish);
}

TEST_F(AllSdkManagerTest, DebugModeMakesOnlyTheActivityAndSendsNothingButVibration) {
    Start(Debug());
    EXPECT_TRUE(hub->isLoginFinish);
    EXPECT_FALSE(bridge->rewardADJO);
    EXPECT_TRUE(bridge->activityJO);

    int granted = 0;
    // No frame runs before the check, so in debug mode the reward is granted within the call
    // itself.
    bridge->ShowRewardAD([&] { ++granted; }, [] { ADD_FAILURE() << "fail is never used in debug mode"; });
    EXPECT_EQ(granted, 1);
    // Both actions may be empty; the call must get through without running either.
    bridge->ShowRewardAD(nullptr, nullptr);

    bridge->SendEvent2Sdk("abc123", "EnterLoading");
    bridge->SendEventWithParameter("abc123", "TryShieldLevel", "Level", "3");
    bridge->SendFirebaseEvent("PassLevel3");
    bridge->ShowBannerAD();
    bridge->DestroyBannerAD();
    bridge->ShowNativeAD();
    bridge->DestroyNativeAD();
    bridge->ShowInterstitialAD();
    bridge->CancleInterstitialAD();
    bridge->CancleLoadingAppOpenAD();
    bridge->UpLoadScore(10);
    // Checked before the vibration, so it covers every advert, analytics and score call above; the
    // interstitial leaves only a log line.
    EXPECT_TRUE(host->Calls().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "==========ShowInterstitialAD========="));

    int shares = hub->shareCnt;
    // With no native share object in debug mode, the share is counted at once instead of waiting
    // for a reply.
    bridge->ShareGame();
    EXPECT_EQ(hub->shareCnt, shares + 1);

    // Vibration goes to the activity, the one native object that debug mode makes.
    bridge->PhoneVibrator(100);
    ASSERT_EQ(host->Calls().size(), 1u);
    EXPECT_EQ(host->Calls()[0].className, Cls(native::kActivity));
    EXPECT_EQ(Texts(host->Calls()[0].args), std::vector<std::string>{"100"});
}

TEST_F(AllSdkManagerTest, VibrationFollowsTheShakeSetting) {
    Start();
    hub->ChangeShakeStatus(false);
    bridge->PhoneVibrator(100);
    // With the setting off nothing may reach the activity at all, whatever the method; once it is
    // on again the same call arrives exactly once.
    EXPECT_TRUE(host->CallsTo(native::kActivity).empty());
    hub->ChangeShakeStatus(true);
    bridge->PhoneVibrator(100);
    EXPECT_EQ(host->CallsTo(native::kActivity, native::kDoVibrate).size(), 1u);
}

TEST_F(AllSdkManagerTest, ASecondRewardedRequestReplacesTheFirstAndItsActionsRunOnce) {
    // The delayed reply leaves time for a second request while the first is still open.
    Start(Adverts(DesktopNativeHost::RewardedAd::Delay));
    std::vector<std::string> ran;
    bridge->ShowRewardAD([&] { ran.push_back("success 1"); }, [&] { ran.push_back("fail 1"); });
    bridge->ShowRewardAD([&] { ran.push_back("success 2"); }, [&] { ran.push_back("fail 2"); });
    EXPECT_EQ(host->CallsTo(native::kRewardAD, native::kShowAD).size(), 2u);
    world->Run(1.5); // both replies arrive; the second finds nothing pending
    // The bridge keeps one pair of actions. The second request overwrites the first, so the first
    // reply to arrive runs "success 2" and clears the pair, and "success 1" is never run.
    EXPECT_EQ(ran, std::vector<std::string>{"success 2"});
    EXPECT_FALSE(bridge->rewardSuccessCallback);
    EXPECT_FALSE(bridge->rewardFailCallback);
}

TEST_F(AllSdkManagerTest, AFailedAdvertRunsTheFailActionThenOpensTheTipsPanelFromTheQueue) {
    Start(Adverts(DesktopNativeHost::RewardedAd::Fail));
    std::vector<std::string> ran;
    // The hook holds a reference to this test's list; TearDown clears it.
    AllSdkManager::ShowNoADSTipsPanel = [&] { ran.push_back("tips"); };
    bridge->ShowRewardAD([&] { ran.push_back("success"); }, [&] { ran.push_back("fail"); });

    // The reply arrives in this frame's host pass; the queue serves it on the next frame.
    world->Frame();
    // The fail action runs in the same frame as the reply, while the tips panel has to wait for
    // the queue.
    EXPECT_EQ(ran, std::vector<std::string>{"fail"});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "获取激励失败"));
    world->Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"fail", "tips"}));

    // A reply with nothing pending does nothing (a failure still points at the tips panel).
    ran.clear();
    // The earlier failure has used up the pending actions, so this late success must run neither
    // of them, nor the panel.
    bridge->OnRewardCallbackFromJava("ad-7");
    world->Frame();
    EXPECT_TRUE(ran.empty());
}

TEST_F(AllSdkManagerTest, ARewardReportedFromAnotherThreadRunsOnTheMainThread) {
    Start();
    std::thread::id ranOn;
    // A request may come without a fail action.
    bridge->ShowRewardAD([&] { ranOn = std::this_thread::get_id(); }, nullptr);
    world->Run(0.1); // the host's own grant would arrive now: take it back out of the way
    ASSERT_NE(ranOn, std::thread::id{});
    // A default id stands for no thread, so the checks below can tell "not run yet" from "run on
    // some thread".
    ranOn = {};

    bridge->ShowRewardAD([&] { ranOn = std::this_thread::get_id(); }, nullptr);
    std::thread ui([] {
        engine::NativeReceiver::Global().Send(native::kBridgeObject, native::kOnRewardCallbackFromJava,
                                              "ad-1");
    });
    // Joining first makes sure the message has been sent, and makes it sound to read ranOn from
    // this thread.
    ui.join();
    // Sending from another thread only queues the message; the action waits for the main thread's
    // next frame.
    EXPECT_EQ(ranOn, std::thread::id{});
    world->Frame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(AllSdkManagerTest, TheForegroundShowsAnAppOpenAdvertOnlyOutsideARaceAndWhenNoneIsUp) {
    Start();
    // A frame follows each change, so the bridge gets to handle leaving and returning separately.
    auto comeBack = [&] {
        world->engine().SetApplicationPaused(true);
        world->Frame();
        world->engine().SetApplicationPaused(false);
        world->Frame();
    };
    hub->isPlaying = true;
    comeBack();
    EXPECT_TRUE(host->CallsTo(native::kAppOpenAD).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "切到后台"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "切回前台"));

    hub->isPlaying = false;
    comeBack();
    // Coming back outside a race asks for exactly one advert. The next return finds isInAppOpenAD
    // still set, so the count stays at one.
    EXPECT_EQ(host->CallsTo(native::kAppOpenAD, native::kShowAdIfReady).size(), 1u);
    EXPECT_TRUE(bridge->isInAppOpenAD); // the host showed it
    comeBack();
    EXPECT_EQ(host->CallsTo(native::kAppOpenAD, native::kShowAdIfReady).size(), 1u);
    // One second is enough for the host to close the advert, whose reply clears the flag.
    world->Run(1.0);
    EXPECT_FALSE(bridge->isInAppOpenAD);
}

TEST_F(AllSdkManagerTest, TheForegroundWithoutAnAppOpenObjectOnlyWarns) {
    Start(Debug());
    world->engine().SetApplicationPaused(false);
    // The engine was never paused here, so the handler is called directly. Debug mode made no
    // app-open object, and the return must end in a warning without a native call.
    bridge->OnApplicationPause(false);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "appOpenADJO is null!"));
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(AllSdkManagerTest, ShareRepliesAddAShareOnlyOnSuccess) {
    Start();
    const int before = hub->shareCnt;
    struct Case {
        const char* method;
        const char* arg;
        int added;
    };
    // One method carries a JSON object with an action, the other a plain word. Empty text, text
    // that is not JSON and JSON that is not an object must all be passed over without adding a
    // share.
    const Case cases[] = {
        {native::kOnFacebookShare, R"({"action":"fail","msg":""})", 0},
        {native::kOnFacebookShare, "", 0},
        {native::kOnFacebookShare, "not json", 0},
        {native::kOnFacebookShare, R"(["success"])", 0},
        {native::kShareCallback, "cancel", 0},
        {native::kOnFacebookShare, R"({"action":"success"})", 1},
        {native::kShareCallback, "success", 1},
    };
    int expected = before;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.arg);
        // Sent from the main thread, the reply takes effect before Send returns, so the count can
        // be read without running a frame.
        engine::NativeReceiver::Global().Send(native::kBridgeObject, c.method, c.arg);
        // A running total: the first five cases leave it at the starting count, the last two bring
        // it to two more.
        expected += c.added;
        EXPECT_EQ(hub->shareCnt, expected);
    }
    // The count must be in the stored preferences too, not just in the hub.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("shareCnt"), expected);

    // Through the native share class: one argument, the empty string; the host answers success.
    bridge->ShareGame();
    // Using at(0) makes a missing call fail the test with an exception instead of reading past the
    // end.
    EXPECT_EQ(Texts(host->CallsTo(native::kShare, native::kShareImage).at(0).args),
              std::vector<std::string>{""});
    // Here the share needs the host's reply, which comes during the next frame, unlike in debug
    // mode.
    world->Frame();
    EXPECT_EQ(hub->shareCnt, expected + 1);
}

TEST_F(AllSdkManagerTest, AdvertCallsGoToTheirClassesWithTheirOwnSpelling) {
    Start();
    bridge->ShowInterstitialAD();
    bridge->CancleInterstitialAD();
    bridge->ShowBannerAD();
    bridge->DestroyBannerAD();
    bridge->ShowNativeAD();
    bridge->DestroyNativeAD();
    bridge->CancleLoadingAppOpenAD();
    // Five billion does not fit in 32 bits (at most 2,147,483,647 signed), so the score must stay
    // 64 bits wide all the way to the native call.
    bridge->UpLoadScore(5'000'000'000LL);
    bridge->ShowRankList();
    std::vector<std::string> seen;
    for (const auto& call : host->Calls()) {
        seen.push_back(call.className.substr(std::string("com.rollway.game").size()) + " " + call.method +
                       (call.args.empty() ? "" : " " + engine::NativeValueText(call.args[0])));
    }
    // The differing spellings, DestroyAd for the interstitial but DestroyAD for the banner, are
    // part of the contract and must not be evened out.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        ".InterstitialAD ShowAD", ".InterstitialAD DestroyAd", ".NativeADBanner ShowAD",
                        ".NativeADBanner DestroyAD", ".NativeADRight ShowAD", ".NativeADRight DestroyAD",
                        ".AppOpenAD NotShowAppOpenAD", ".PlatformServices submitScore 5000000000",
                        ".PlatformServices showLeaderboard"}));
    for (const auto& line : log.Formatted()) {
        EXPECT_FALSE(line.starts_with("[E] NativeClass")) << line;
    }
}

TEST_F(AllSdkManagerTest, AnalyticsGoToAdjustUnderTheTokenAndFirebaseUnderTheName) {
    Start();
    bridge->SendEvent2Sdk("tok001", "EnterLoading");
    bridge->SendEventWithParameter("tok002", "TryShieldLevel", "Level", "3");
    // Of these five calls, the plain token goes to Adjust only, the one with a parameter to both,
    // the level event to Firebase only as name plus number ("PassLevel7"), the named one to Adjust
    // under its looked-up token, and the unknown name to neither. That makes three for Adjust and
    // two for Firebase.
    bridge->SendLevelEvent("PassLevel", 7);
    bridge->SendNamedEvent("FinishLoading");
    bridge->SendNamedEvent("NoSuchEvent");

    auto adjust = host->CallsTo(native::kAdjust);
    auto firebase = host->CallsTo(native::kFirebase);
    ASSERT_EQ(adjust.size(), 3u);
    EXPECT_EQ(adjust[0].method, native::kSendEvent);
    EXPECT_EQ(Texts(adjust[0].args), std::vector<std::string>{"tok001"});
    EXPECT_EQ(adjust[1].method, native::kSendEventWithParameter);
    EXPECT_EQ(Texts(adjust[1].args), (std::vector<std::string>{"tok002", "Level", "3"}));
    EXPECT_EQ(Texts(adjust[2].args), std::vector<std::string>{AllSdkManager::EventToken("FinishLoading")});
    EXPECT_EQ(AllSdkManager::EventToken("FinishLoading").size(), 6u);
    ASSERT_EQ(firebase.size(), 2u);
    EXPECT_EQ(Texts(firebase[0].args), (std::vector<std::string>{"TryShieldLevel", "Level", "3"}));
    EXPECT_EQ(firebase[1].method, native::kSendEvent);
    EXPECT_EQ(Texts(firebase[1].args), std::vector<std::string>{"PassLevel7"});
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "AllSdkManager: no analytics token for NoSuchEvent; not sent"));
}

TEST_F(AllSdkManagerTest, TheProfilesGoldMilestonesAndPurchasesReachTheNativeLayer) {
    Start();
    hub->ChangeGold(450);
    // Forgets whatever the first 450 gold sent, so that only the second change is judged.
    host->ClearRecords();
    hub->ChangeGold(750); // 450 → 1200 sends the 500 milestone only
    auto adjust = host->CallsTo(native::kAdjust, native::kSendEvent);
    // 1200 also lies beyond 900 and 1000, yet one change sends one event, for the lowest milestone
    // it passes.
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(Texts(adjust[0].args), std::vector<std::string>{AllSdkManager::EventToken("500Gold")});

    host->ClearRecords();
    MallItemCfg skin;
    // The id decides the event: 105 is reported as BuySkin, while the 3 used in the next test is
    // reported as BuyRoad.
    skin.id = 105;
    hub->BuyItemSuccess(skin);
    adjust = host->CallsTo(native::kAdjust, native::kSendEventWithParameter);
    ASSERT_EQ(adjust.size(), 1u);
    EXPECT_EQ(Texts(adjust[0].args),
              (std::vector<std::string>{AllSdkManager::EventToken("BuySkin"), "ItemID", "105"}));
    // Firebase gets the same parameter as Adjust but under the readable name instead of the token.
    EXPECT_EQ(Texts(host->CallsTo(native::kFirebase).at(0).args),
              (std::vector<std::string>{"BuySkin", "ItemID", "105"}));
}

// The hub sends by token; a token setting left empty must not reach Adjust as an empty event.
TEST_F(AllSdkManagerTest, AnEventWhoseTokenSettingIsEmptyIsRefusedWithAWarning) {
    Start();
    engine::Settings& settings = engine::Settings::Global();
    // The settings are shared by the whole process, so the real tokens are kept here to be put
    // back.
    const std::string gold = settings.GetString("analytics.100Gold");
    const std::string road = settings.GetString("analytics.BuyRoad");
    settings.Set("analytics.100Gold", "");
    settings.Set("analytics.BuyRoad", "");
    host->ClearRecords();
    hub->ChangeGold(100);
    MallItemCfg roadSkin;
    roadSkin.id = 3;
    hub->BuyItemSuccess(roadSkin);
    // Restored before the checks, so the tokens are back in place whatever the checks find.
    settings.Set("analytics.100Gold", gold);
    settings.Set("analytics.BuyRoad", road);
    EXPECT_TRUE(host->CallsTo(native::kAdjust).empty());
    EXPECT_TRUE(host->CallsTo(native::kFirebase).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AllSdkManager: no analytics token for 100Gold; not sent"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AllSdkManager: no analytics token for BuyRoad; not sent"));
    // The missing token stops only the report; the item is still added to the owned list.
    EXPECT_TRUE(hub->haveMallItemIDList.back() == 3) << "the purchase itself still counts";
}

TEST_F(AllSdkManagerTest, EveryAnalyticsEventHasItsOwnSixCharacterToken) {
    // An event added to the game belongs in this list as well, since a name left out is not
    // checked for a missing or repeated token.
    const char* names[] = {"EnterLoading",
                           "FinishLoading",
                           "EnterLevel1",
                           "EnterLevel2",
                           "EnterLevel3FromMain",
                           "EnterLevel3",
                           "TryShieldLevel",
                           "JoinCountrySuccess",
                           "HaveVoteInMain",
                           "HaveVoteInGame",
                           "HaveBackMain",
                           "OpenStateBox",
                           "OpenCountryBox",
                           "SuccessLevel2",
                           "ReachLevel2Gold1",
                           "ReachLevel2Gold2",
                           "RecoverLevel1",
                           "RecoverLevel2",
                           "Recover2GameLevel1",
                           "Recover2GameLevel2",
                           "Recover2FailLevel1",
                           "Recover2FailLevel2",
                           "SuccessPass",
                           "ReachLevel1Gold1",
                           "ReachLevel1Gold2",
                           "SuccessLevel1",
                           "EnterSelectedCountryScene",
                           "Success2RateGoldLevel1",
                           "Success2RateGold2GameLevel1",
                           "BuyRoad",
                           "BuySkin",
                           "BuyGift",
                           "Gift1001",
                           "Gift1002",
                           "Gift2001",
                           "Gift2002",
                           "Gift2003",
                           "100Gold",
                           "500Gold",
                           "900Gold",
                           "1kGold",
                           "1.5kGold",
                           "2kGold",
                           "2.5kGold",
                           "3kGold",
                           "4kGold",
                           "5kGold",
                           "6kGold",
                           "8kGold",
                           "9kGold",
                           "1WGold",
                           "1.5WGold",
                           "2WGold",
                           "2.5WGold",
                           "3WGold",
                           "4WGold",
                           "5WGold",
                           "6WGold"};
    std::set<std::string> tokens;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string token = AllSdkManager::EventToken(name);
        EXPECT_EQ(token.size(), 6u);
        // The insertion reports false when the token is already in the set, which exposes two
        // events sharing one token.
        EXPECT_TRUE(tokens.insert(token).second) << "shared token";
    }
}

TEST_F(AllSdkManagerTest, TheAccountEMailIsKeptStoredAndSentToTheGameServer) {
    // A fake server is used here instead of local mode, so that the value can be read back from
    // the receiving side.
    testsupport::GameServerFake server;
    BridgeWorld::Options options;
    options.serverUrl = server.Url();
    options.googleMail = "player@example.org";
    Start(options);
    // The upload has to be through before the server is asked, so a world that does not settle
    // ends the test here.
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(hub->googleMail, "player@example.org");
    EXPECT_EQ(engine::PlayerPrefs::GetString("GoogleMail"), "player@example.org");
    // The server files the value under the user id that the host reported at login.
    EXPECT_EQ(server.Get("desk-1", "GoogleMail").strValue, "player@example.org");
}

TEST_F(AllSdkManagerTest, AnUnknownNativeCallIsAWarning) {
    Start();
    // A method name the bridge does not know must be named in a warning, so that a mismatch with
    // the native side shows up in the log.
    engine::NativeReceiver::Global().Send(native::kBridgeObject, "OnSomethingNew", "x");
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "AllSdkManager: the native layer called an unknown method OnSomethingNew"));
}

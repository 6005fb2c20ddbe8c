/*
 * Forwards the game's advert, analytics, share, vibration and leaderboard requests to static
 * methods of native classes, and turns the native layer's string messages back into game actions.
 * Awake opens the inbound path and Start makes the native objects, so requests that need those
 * objects have to come after Start. A rewarded advert is a round trip: ShowRewardAD parks two
 * actions, and the later message, routed by OnNativeMessage, picks one of them. The app-open
 * messages set a flag that OnApplicationPause reads on return to the foreground. UserManager::Ins
 * and ServerDataMgr::Ins may be null, so they are tested before use.
 */
#include "bridge/AllSdkManager.h"

#include <any>
#include <fmt/format.h>
#include <utility>

#include "bridge/NativeContract.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/Loom.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"

namespace native = bridge::native;

AllSdkManager* AllSdkManager::Ins = nullptr;

// The settings are read once, here, so they must be loaded before the component is constructed; a
// later change to them does not reach these fields.
AllSdkManager::AllSdkManager() {
    const engine::Settings& settings = engine::Settings::Global();
    isDebug = settings.GetBool("bridge.isDebug");
    isShowShare = settings.GetBool("bridge.isShowShare");
    packageName = settings.GetString("bridge.packageName");
}

AllSdkManager::~AllSdkManager() {
    // A newer instance may have taken Ins over in its own Awake, so only the current owner clears
    // it. OnDestroy makes the same check; this one covers an instance destroyed without it.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void AllSdkManager::Awake() {
    Ins = this;
    // The Loom's node is made here, on the main thread, before any other thread can post to it.
    Loom::Initialize();
    engine::NativeReceiver& receiver = engine::NativeReceiver::Global();
    // The Loom's queue hands its tasks a std::any, which this work has no use for; the wrapper
    // drops it and owns the moved work until it runs.
    receiver.SetMainThreadPoster([](engine::NativeReceiver::Work work) {
        Loom::AddToQueueNoDelay([work = std::move(work)](const std::any&) { work(); });
    });
    // Registered last, because messages can arrive from here on and the Loom and the poster must
    // be ready for them.
    registration_ = receiver.Register(native::kBridgeObject, *this);
}

void AllSdkManager::Start() {
    if (isDebug) {
        // No user id message is awaited in debug mode, so the flag is set directly and
        // UserManager::LoginFinish does not run from here.
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->isLoginFinish = true;
        }
    } else {
        MakeNativeObjects();
    }
    // Made last in both modes: vibration works in debug mode too.
    activityJO = engine::NativeClass(packageName + native::kActivity);
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->SetAnalytics(this);
    }
}

// Prefix and suffix are joined with nothing between them, so any separator has to be part of one
// of the two. In debug mode this is not called, which is why the methods using these objects test
// isDebug first.
void AllSdkManager::MakeNativeObjects() {
    interstitialADJO = engine::NativeClass(packageName + native::kInterstitialAD);
    rewardADJO = engine::NativeClass(packageName + native::kRewardAD);
    firebaseJO = engine::NativeClass(packageName + native::kFirebase);
    adjustJO = engine::NativeClass(packageName + native::kAdjust);
    appOpenADJO = engine::NativeClass(packageName + native::kAppOpenAD);
    bannerADJO = engine::NativeClass(packageName + native::kBannerAD);
    nativeADJO = engine::NativeClass(packageName + native::kNativeAD);
    shareADJO = engine::NativeClass(packageName + native::kShare);
    platformServicesJO = engine::NativeClass(packageName + native::kPlatformServices);
}

void AllSdkManager::OnDestroy() {
    registration_.Reset();
    // The address is compared so that a sender installed by someone else since Start stays in
    // place.
    if (UserManager::Ins != nullptr && &UserManager::Ins->analytics() == this) {
        UserManager::Ins->SetAnalytics(nullptr);
    }
    if (Ins == this) {
        Ins = nullptr;
    }
}

namespace {

// A bought no-ads period keeps every advert the player did not ask for off the screen.
bool RefusedForNoAds(const char* advert) {
    // Without a UserManager nothing is known of a purchase, and the advert is not refused.
    if (UserManager::Ins == nullptr || !UserManager::Ins->IsNoAD()) {
        return false;
    }
    engine::Log::Info(fmt::format("AllSdkManager: no {} advert in a bought no-ads period", advert));
    return true;
}

} // namespace

void AllSdkManager::OnApplicationPause(bool paused) {
    if (paused) {
        engine::Log::Info("切到后台");
        return;
    }
    engine::Log::Info("切回前台");
    if (!appOpenADJO) {
        engine::Log::Warning("appOpenADJO is null!");
        return;
    }
    const bool racing = UserManager::Ins != nullptr && UserManager::Ins->isPlaying;
    // RefusedForNoAds stands last because it writes a log line: the refusal is logged only when no
    // other condition has already ruled the advert out.
    if (isDebug || isInAppOpenAD || racing || RefusedForNoAds("app-open")) {
        return;
    }
    appOpenADJO.CallStatic(native::kShowAdIfReady);
}

// ---- Adverts ----

void AllSdkManager::ShowRewardAD(Action success, Action fail) {
    if (isDebug) {
        // The actions are not stored in debug mode, so IsRewardedAdOut stays as it was, and fail
        // is not used.
        if (success) {
            success();
        }
        return;
    }
    // Both actions are stored before the native call, so an answer that comes while the call is
    // still running finds them.
    rewardSuccessCallback = std::move(success);
    rewardFailCallback = std::move(fail);
    rewardADJO.CallStatic(native::kShowAD);
}

void AllSdkManager::ShowInterstitialAD() {
    engine::Log::Info("==========ShowInterstitialAD=========");
    if (!isDebug && !RefusedForNoAds("interstitial")) {
        interstitialADJO.CallStatic(native::kShowAD);
    }
}

void AllSdkManager::CancleInterstitialAD() {
    // No no-ads test here, unlike in ShowInterstitialAD: taking an advert away must still work
    // once a no-ads period has been bought.
    if (!isDebug) {
        interstitialADJO.CallStatic(native::kDestroyAdInterstitial);
    }
}

void AllSdkManager::ShowBannerAD() {
    engine::Log::Info("==========ShowBannerAD=========");
    if (!isDebug && !RefusedForNoAds("banner")) {
        bannerADJO.CallStatic(native::kShowAD);
    }
}

void AllSdkManager::DestroyBannerAD() {
    engine::Log::Info("==========DestroyBannerAD=========");
    if (!isDebug) {
        bannerADJO.CallStatic(native::kDestroyAD);
    }
}

void AllSdkManager::ShowNativeAD() {
    engine::Log::Info("==========ShowNativeAD=========");
    if (!isDebug) {
        nativeADJO.CallStatic(native::kShowAD);
    }
}

void AllSdkManager::DestroyNativeAD() {
    engine::Log::Info("==========DestroyNativeAD=========");
    if (!isDebug) {
        nativeADJO.CallStatic(native::kDestroyAD);
    }
}

void AllSdkManager::CancleLoadingAppOpenAD() {
    if (!isDebug) {
        appOpenADJO.CallStatic(native::kNotShowAppOpenAD);
    }
}

void AllSdkManager::PhoneVibrator(int vibrator) {
    // isDebug is not tested, since activityJO exists in debug mode too. Without a UserManager the
    // switch cannot be read and nothing vibrates.
    if (UserManager::Ins != nullptr && UserManager::Ins->isShakeOn) {
        activityJO.CallStatic(native::kDoVibrate, vibrator);
    }
}

void AllSdkManager::ShareGame() {
    if (isDebug) {
        // Takes the same path as a real success, so a debug share also raises the share count by
        // 1.
        ShareCallback("success");
        return;
    }
    shareADJO.CallStatic(native::kShareImage, "");
}

// ---- Analytics ----

void AllSdkManager::SendAdjustEvent(const std::string& eventName) {
    if (!isDebug) {
        adjustJO.CallStatic(native::kSendEvent, eventName);
    }
}

void AllSdkManager::SendFirebaseEvent(const std::string& eventName) {
    if (!isDebug) {
        firebaseJO.CallStatic(native::kSendEvent, eventName);
    }
}

namespace {

// An event whose token setting is empty would reach Adjust without a token: it is not sent.
bool RefuseWithoutToken(const std::string& eventName, const std::string& readableName) {
    if (!eventName.empty()) {
        return false;
    }
    engine::Log::Warning(fmt::format("AllSdkManager: no analytics token for {}; not sent", readableName));
    return true;
}

} // namespace

void AllSdkManager::SendEvent2Sdk(const std::string& eventName, const std::string& firebaseName) {
    if (!isDebug && !RefuseWithoutToken(eventName, firebaseName)) {
        SendAdjustEvent(eventName);
    }
}

void AllSdkManager::SendEventWithParameter(const std::string& eventName, const std::string& firebaseName,
                                           const std::string& keyValue, const std::string& fooValue) {
    // The token check covers both services: with no token the Firebase event is held back as well,
    // although it goes out under the readable name.
    if (isDebug || RefuseWithoutToken(eventName, firebaseName)) {
        return;
    }
    adjustJO.CallStatic(native::kSendEventWithParameter, eventName, keyValue, fooValue);
    firebaseJO.CallStatic(native::kSendEventWithParameter, firebaseName, keyValue, fooValue);
}

std::string AllSdkManager::EventToken(const std::string& readableName) {
    return engine::Settings::Global().GetString("analytics." + readableName);
}

// For "PassLevel" the setting "analytics.PassLevel" is read, and its value goes to Adjust as the
// event name; the readable name serves for the warning when that value is empty.
void AllSdkManager::SendNamedEvent(const std::string& readableName) {
    SendEvent2Sdk(EventToken(readableName), readableName);
}

void AllSdkManager::SendNamedEventWithParameter(const std::string& readableName, const std::string& keyValue,
                                                const std::string& fooValue) {
    SendEventWithParameter(EventToken(readableName), readableName, keyValue, fooValue);
}

// Goes straight to Firebase, so no token setting is needed for these names.
void AllSdkManager::SendLevelEvent(const std::string& readableName, int levelID) {
    SendFirebaseEvent(readableName + std::to_string(levelID));
}

// ---- Leaderboard ----

void AllSdkManager::UpLoadScore(long long score) {
    if (!isDebug) {
        // On 64-bit Android std::int64_t is long, a type distinct from long long, so the cast
        // fixes the argument's type whatever the platform.
        platformServicesJO.CallStatic(native::kSubmitScore, static_cast<std::int64_t>(score));
    }
}

void AllSdkManager::ShowRankList() {
    if (!isDebug) {
        platformServicesJO.CallStatic(native::kShowLeaderboard);
    }
}

// ---- Calls from the native layer ----

void AllSdkManager::getUserId(const std::string& idStr) {
    engine::Log::Info("getUserId: " + idStr);
    // The id is handed over before GetData, so the profile load starts with the id already in
    // place.
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->InitUid(idStr);
    }
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->GetData();
    }
    // UserManager::Ins is looked up again when the delay ends, as the object may have gone in the
    // meantime.
    Invoke("LoginFinish", 0.2f, [] {
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->LoginFinish();
        }
    });
}

void AllSdkManager::OnRewardCallbackFromJava(const std::string& adID) {
    // The pair is taken before either action runs, so an action that asks for the next advert
    // keeps its own pair.
    Action success = std::exchange(rewardSuccessCallback, nullptr);
    // Emptying both members also means that a repeated answer finds nothing to run, and that
    // IsRewardedAdOut is already false while an action runs.
    Action fail = std::exchange(rewardFailCallback, nullptr);
    if (adID.empty()) {
        if (fail) {
            fail();
        }
        engine::Log::Info("获取激励失败");
        // The fail action has run by now, while the panel waits for the queue. The hook is tested
        // when the task runs, so the one installed at that moment counts.
        Loom::AddToQueueNoDelay([](const std::any&) {
            if (ShowNoADSTipsPanel) {
                ShowNoADSTipsPanel();
            }
        });
        return;
    }
    if (success) {
        success();
    }
}

void AllSdkManager::ShareCallback(const std::string& token) {
    // The match is exact; any other token, "fail" included, changes nothing.
    if (token == "success" && UserManager::Ins != nullptr) {
        UserManager::Ins->ChangeShareCnt(1);
    }
}

void AllSdkManager::onFacebookShare(const std::string& jsonStr) {
    if (jsonStr.empty()) {
        return;
    }
    const std::optional<engine::Json> reply = engine::ParseJson(jsonStr);
    if (!reply) {
        engine::Log::Warning("AllSdkManager: a share reply that is not JSON counts as failed");
    }
    bool success = false;
    // The shape is checked step by step, since find needs an object and the comparison a string.
    // {"action":"success"} counts as a share; {"action":1}, {} and [] all end as "fail".
    if (reply && reply->is_object()) {
        const auto action = reply->find("action");
        success = action != reply->end() && action->is_string() && *action == "success";
    }
    ShareCallback(success ? "success" : "fail");
}

void AllSdkManager::OnAppOpenShow() {
    // While this is set, a return to the foreground does not ask for another app-open advert.
    isInAppOpenAD = true;
}

void AllSdkManager::OnAppOpenHide() {
    isInAppOpenAD = false;
}

void AllSdkManager::OnGotGoogleMailFromAndroid(const std::string& googleMail) {
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->googleMail = googleMail;
    }
    engine::PlayerPrefs::SetString("GoogleMail", googleMail);
    // Flushed at once, so the address does not wait for some later write to be stored.
    engine::PlayerPrefs::Flush();
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->SaveData_String("GoogleMail", googleMail);
    }
}

void AllSdkManager::OnNativeMessage(const std::string& method, const std::string& arg) {
    using Handler = void (AllSdkManager::*)(const std::string&);
    // A new message that carries an argument needs its name in the native contract and a row here.
    // The names are compared by content, as method is a std::string.
    static const std::pair<const char*, Handler> handlers[] = {
        {native::kGetUserId, &AllSdkManager::getUserId},
        {native::kOnRewardCallbackFromJava, &AllSdkManager::OnRewardCallbackFromJava},
        {native::kShareCallback, &AllSdkManager::ShareCallback},
        {native::kOnFacebookShare, &AllSdkManager::onFacebookShare},
        {native::kOnGotGoogleMailFromAndroid, &AllSdkManager::OnGotGoogleMailFromAndroid},
    };
    for (const auto& [name, handler] : handlers) {
        if (method == name) {
            (this->*handler)(arg);
            return;
        }
    }
    // These two handlers take no argument, so they do not fit the table's signature, and arg is
    // dropped.
    if (method == native::kOnAppOpenShow) {
        OnAppOpenShow();
    } else if (method == native::kOnAppOpenHide) {
        OnAppOpenHide();
    } else {
        engine::Log::Warning(
            fmt::format("AllSdkManager: the native layer called an unknown method {}", method));
    }
}

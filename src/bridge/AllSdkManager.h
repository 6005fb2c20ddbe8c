#pragma once
// AllSdkManager — the one place where the game talks to the host app's native layer: adverts
// (rewarded, interstitial, banner, the right-hand native slot, app-open), analytics to Adjust and
// Firebase, sharing, vibration, and the user id and account e-mail the native layer reports.
//
// Calls out go to native classes named packageName + a fixed suffix (platform/native/NativeContract.h),
// as static calls by method name. Calls in arrive through the NativeReceiver under the object name
// "AllSdkManager", one string argument each, on the main thread (calls from other threads are
// queued on the Loom first).
//
// Debug mode (isDebug) runs without the native layer: no advert, analytics or share object is
// made, rewarded adverts and shares succeed at once, analytics are not sent and the login counts
// as finished at start. The activity object (vibration) is made in both modes.
//
// Start-up of a normal build: bridge start → native layer reports the user id (getUserId) → the game
// server client takes it, the profile loads again → 0.2 s → UserManager::LoginFinish.
//
// The bridge is also the hub's analytics sender: it installs itself on UserManager::Ins at start.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/native/NativeClass.h"
#include "engine/native/NativeReceiver.h"
#include "profile/AnalyticsSender.h"

class AllSdkManager : public engine::Component, public AnalyticsSender, public engine::NativeMessageTarget {
public:
    using Action = std::function<void()>;

    // Set in Awake; the last one created wins.
    static AllSdkManager* Ins;

    // Opens the no-ads tips panel after a rewarded advert failed; the settings screens install it.
    // Runs from the main-thread queue, never inside the native callback.
    static inline std::function<void()> ShowNoADSTipsPanel;

    // Reads isDebug, isShowShare and packageName from Settings::Global() ("bridge.*").
    AllSdkManager();
    ~AllSdkManager() override;

    bool isDebug = true;
    // The shop lists share-unlocked skins only when true.
    bool isShowShare = true;
    // Prefix of every native class name.
    std::string packageName;

    engine::NativeClass interstitialADJO;
    engine::NativeClass rewardADJO;
    engine::NativeClass firebaseJO;
    engine::NativeClass adjustJO;
    engine::NativeClass appOpenADJO;
    engine::NativeClass bannerADJO;
    engine::NativeClass nativeADJO;
    engine::NativeClass shareADJO;
    engine::NativeClass platformServicesJO;
    engine::NativeClass activityJO;

    // The pending rewarded-advert request; a new request replaces the pair.
    Action rewardSuccessCallback;
    Action rewardFailCallback;
    // True while the native layer reports an app-open advert on screen.
    bool isInAppOpenAD = false;

    // ---- Lifecycle ----
    // Publishes Ins, registers with the native receiver and routes other threads' calls to the Loom.
    void Awake() override;
    // Makes the native objects (see the top of this file) and becomes the hub's analytics sender.
    void Start() override;
    void OnDestroy() override;
    // To the background: only a log line. Back in the foreground: the app-open advert, unless one is
    // on screen, a race runs or the bridge is in debug mode.
    void OnApplicationPause(bool paused) override;

    // ---- Adverts ----
    void ShowRewardAD(Action success, Action fail);
    // A rewarded advert was asked for and has not answered yet.
    bool IsRewardedAdOut() const { return rewardSuccessCallback != nullptr || rewardFailCallback != nullptr; }
    void ShowInterstitialAD();
    void CancleInterstitialAD();
    void ShowBannerAD();
    void DestroyBannerAD();
    void ShowNativeAD();
    void DestroyNativeAD();
    void CancleLoadingAppOpenAD();

    // Only while vibration is switched on in the settings (UserManager::isShakeOn).
    void PhoneVibrator(int vibrator);
    void ShareGame();

    // ---- Analytics ----
    // eventName: the event's 6-character token; firebaseName its readable name.
    void SendAdjustEvent(const std::string& eventName);
    void SendFirebaseEvent(const std::string& eventName);
    // An empty eventName (no token configured) is not sent: one warning naming firebaseName.
    // Adjust only; firebaseName is not sent anywhere.
    void SendEvent2Sdk(const std::string& eventName, const std::string& firebaseName) override;
    // Adjust under the token, then Firebase under the readable name.
    void SendEventWithParameter(const std::string& eventName, const std::string& firebaseName,
                                const std::string& keyValue, const std::string& fooValue) override;
    // The token of a readable event name (setting "analytics.<name>"), "" when none is configured.
    static std::string EventToken(const std::string& readableName);
    // SendEvent2Sdk / SendEventWithParameter by readable name; an event without a token is not sent
    // (one warning line).
    void SendNamedEvent(const std::string& readableName);
    void SendNamedEventWithParameter(const std::string& readableName, const std::string& keyValue,
                                     const std::string& fooValue);
    // The per-level Firebase events: "PassLevel" at level 7 goes out as "PassLevel7".
    void SendLevelEvent(const std::string& readableName, int levelID);

    // ---- Leaderboard (nothing in the game calls these) ----
    void UpLoadScore(long long score);
    void ShowRankList();

    // ---- Calls from the native layer ----
    void getUserId(const std::string& idStr);
    // Empty adID: no reward.
    void OnRewardCallbackFromJava(const std::string& adID);
    void ShareCallback(const std::string& token);
    // {"action": "success" | ..., "msg": ...}
    void onFacebookShare(const std::string& jsonStr);
    void OnAppOpenShow();
    void OnAppOpenHide();
    void OnGotGoogleMailFromAndroid(const std::string& googleMail);

    // NativeMessageTarget: routes by method name; an unknown method is a warning.
    void OnNativeMessage(const std::string& method, const std::string& arg) override;

private:
    void MakeNativeObjects();

    engine::NativeReceiver::Registration registration_;
};

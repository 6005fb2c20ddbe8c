#pragma once
// The names both sides of the native layer agree on: each host class is the package name followed
// by its suffix, and each has a few static methods. The phone's host app and the desktop host
// implement them; the bridge calls them.

namespace bridge::native {

// Classes (package name + suffix).
inline constexpr const char* kInterstitialAD = ".InterstitialAD";
inline constexpr const char* kRewardAD = ".RewardAD";
inline constexpr const char* kFirebase = ".Firebase";
inline constexpr const char* kAdjust = ".AdjustAnalytics";
inline constexpr const char* kAppOpenAD = ".AppOpenAD";
inline constexpr const char* kBannerAD = ".NativeADBanner";
inline constexpr const char* kNativeAD = ".NativeADRight";
inline constexpr const char* kShare = ".ShareHelper";
inline constexpr const char* kActivity = ".GameActivity";
inline constexpr const char* kPlatformServices = ".PlatformServices";

// Static methods.
inline constexpr const char* kShowAD = "ShowAD";
// The interstitial class spells it with a small d, the banner and the right slot with a capital D.
inline constexpr const char* kDestroyAdInterstitial = "DestroyAd";
inline constexpr const char* kDestroyAD = "DestroyAD";
inline constexpr const char* kSendEvent = "SendEvent";
inline constexpr const char* kSendEventWithParameter = "SendEventWithParameter";
inline constexpr const char* kShowAdIfReady = "showAdIfReady";
inline constexpr const char* kNotShowAppOpenAD = "NotShowAppOpenAD";
inline constexpr const char* kShareImage = "ShareImage";
inline constexpr const char* kDoVibrate = "DoVibrate";
inline constexpr const char* kSubmitScore = "submitScore";
inline constexpr const char* kShowLeaderboard = "showLeaderboard";

// The bridge object's name and the methods the native layer calls on it (one string argument,
// "" where there is none).
inline constexpr const char* kBridgeObject = "AllSdkManager";
inline constexpr const char* kGetUserId = "getUserId";
inline constexpr const char* kOnRewardCallbackFromJava = "OnRewardCallbackFromJava";
inline constexpr const char* kShareCallback = "ShareCallback";
inline constexpr const char* kOnFacebookShare = "onFacebookShare";
inline constexpr const char* kOnAppOpenShow = "OnAppOpenShow";
inline constexpr const char* kOnAppOpenHide = "OnAppOpenHide";
inline constexpr const char* kOnGotGoogleMailFromAndroid = "OnGotGoogleMailFromAndroid";

} // namespace bridge::native

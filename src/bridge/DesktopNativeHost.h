#pragma once
// The native side of the game when it runs off the phone. It answers the bridge's classes by their
// names (NativeContract.h), records every object it made and every call, in order, and plays the
// phone's answers through the NativeReceiver:
//   - when the host activity object is made (the bridge has started): the user id ("getUserId"),
//     at once or after userIdDelaySeconds (a phone whose native layer is slow), and the account
//     e-mail when one is configured;
//   - a rewarded advert: granted, failed, or granted after a delay (setting bridge.rewardedAd);
//   - sharing: a successful share;
//   - the app-open advert: shown, then hidden a moment later, unless withdrawn before it shows.
// Answers are never given inside the call that asks for them: they go out on a later Advance, as
// the phone's would. The engine drives Advance with unscaled time once attached.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameStages.h"
#include "engine/native/NativeHost.h"
#include "engine/native/NativeValue.h"

namespace engine {
class Engine;
class Settings;
class Device;
class NativeReceiver;
} // namespace engine

namespace bridge {

// What a window shows of the adverts the game asks for: the phone's advert screens, played on the
// desktop. Called on the thread that asked (the main thread), outside the host's lock.
class AdvertView {
public:
    enum class FullScreen { Rewarded, Interstitial };
    virtual ~AdvertView() = default;
    // A full-screen advert; `closed` is called once, when the player closes it.
    virtual void ShowFullScreen(FullScreen kind, std::function<void()> closed) = 0;
    virtual void ShowBanner(bool shown) = 0;
    virtual void ShowNativeSlot(bool shown) = 0;
};

class DesktopNativeHost final : public engine::NativeHost, public engine::NetworkPollStage {
public:
    enum class RewardedAd { Grant, Fail, Delay };

    struct Config {
        std::string packageName = "com.rollway.game";
        std::string receiverObject = "AllSdkManager";
        std::string userId;
        // How long after the activity is made the user id is reported.
        double userIdDelaySeconds = 0.0;
        // "" sends no e-mail.
        std::string googleMail;
        RewardedAd rewardedAd = RewardedAd::Delay;
        double rewardedAdDelaySeconds = 1.0;
        // How long an app-open advert stays on screen.
        double appOpenSeconds = 1.0;
    };

    struct Call {
        std::string className;
        std::string method;
        engine::NativeArgs args;
    };
    struct Message {
        std::string method;
        std::string arg;
        bool operator==(const Message&) const = default;
    };

    explicit DesktopNativeHost(Config config);
    DesktopNativeHost(Config config, engine::NativeReceiver& receiver);
    ~DesktopNativeHost() override;

    // bridge.packageName, bridge.userId (empty: the device id), bridge.userIdDelaySeconds (below 0:
    // 0), bridge.googleMail, bridge.rewardedAd (an unknown value: "delay", with a warning).
    static Config ConfigFromSettings(const engine::Settings& settings, engine::Device& device);

    // NativeHost
    bool NewObject(const std::string& className) override;
    bool CallStatic(const std::string& className, const std::string& method,
                    const engine::NativeArgs& args) override;

    // Gives every answer that is due after this much more time.
    void Advance(double seconds);
    void PollNetwork(float unscaledDeltaTime) override;
    // Advance then runs with the engine's unscaled time, each frame. Detach before the engine goes.
    void Attach(engine::Engine& engine);
    void Detach();

    // With a view (a windowed game), adverts are shown on it and a rewarded advert is answered when
    // its screen closes, granted or failed as bridge.rewardedAd says (its screen's own time is the
    // delay). Without one (headless runs, tests) answers come as above. Null: none.
    void SetAdvertView(AdvertView* view);

    // ---- Records ----
    const Config& config() const { return config_; }
    void SetRewardedAd(RewardedAd mode);
    // Class names of the objects made, in order.
    std::vector<std::string> Objects() const;
    std::vector<Call> Calls() const;
    // The calls of one class (by suffix) and, unless empty, one method.
    std::vector<Call> CallsTo(std::string_view classSuffix, std::string_view method = {}) const;
    // What the host sent to the game, in order.
    std::vector<Message> Sent() const;
    // Answers not yet given.
    size_t PendingCount() const;
    void ClearRecords();

private:
    struct Pending {
        double due = 0.0;
        Message message;
        // Withdrawable app-open show.
        bool appOpenShow = false;
    };

    // Null when the class is not one of the game's; else its suffix.
    const char* SuffixOf(std::string_view className) const;
    void Schedule(double delay, std::string method, std::string arg, bool appOpenShow = false);
    // The host's own answer to a call (under the lock).
    void Answer(std::string_view cls, const std::string& method);
    // What the advert view shows for a call, or nothing (under the lock; run outside it).
    std::function<void()> ViewCall(std::string_view cls, const std::string& method);

    Config config_;
    engine::NativeReceiver& receiver_;
    engine::Engine* engine_ = nullptr;
    mutable std::mutex lock_;
    double now_ = 0.0;
    std::vector<std::string> objects_;
    std::vector<Call> calls_;
    std::vector<Message> sent_;
    std::vector<Pending> pending_;
    AdvertView* view_ = nullptr;
};

} // namespace bridge

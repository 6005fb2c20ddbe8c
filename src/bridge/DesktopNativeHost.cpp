/*
 * Stands in for the phone's native layer by checking requests against a table of known classes and
 * signatures, recording them and queueing the replies. Requests enter through NewObject and
 * CallStatic; replies wait in pending_ until Advance moves a simulated clock past their due time
 * and hands them to the receiver. One non-recursive mutex guards the clock, queue, records and
 * view pointer, and it is released before the receiver or an advert view is called, since either
 * may call back in. With a view set, a rewarded advert is answered when its screen closes instead
 * of by Answer.
 */
#include "bridge/DesktopNativeHost.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

#include "bridge/NativeContract.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/native/NativeReceiver.h"

namespace bridge {

using namespace engine;

namespace {

enum class Kind { Int32, Int64, String };

// One callable static method: the class suffix, the method name and the exact argument types in
// order.
struct Signature {
    const char* suffix;
    const char* method;
    std::vector<Kind> args;
};

// A class and method pair that is not listed here makes CallStatic return false, so a new native
// method needs a row here as well as its names in NativeContract.h.
const std::vector<Signature>& Signatures() {
    using namespace native;
    static const std::vector<Signature> table = {
        {kInterstitialAD, kShowAD, {}},
        {kInterstitialAD, kDestroyAdInterstitial, {}},
        {kRewardAD, kShowAD, {}},
        {kFirebase, kSendEvent, {Kind::String}},
        {kFirebase, kSendEventWithParameter, {Kind::String, Kind::String, Kind::String}},
        {kAdjust, kSendEvent, {Kind::String}},
        {kAdjust, kSendEventWithParameter, {Kind::String, Kind::String, Kind::String}},
        {kAppOpenAD, kShowAdIfReady, {}},
        {kAppOpenAD, kNotShowAppOpenAD, {}},
        {kBannerAD, kShowAD, {}},
        {kBannerAD, kDestroyAD, {}},
        {kNativeAD, kShowAD, {}},
        {kNativeAD, kDestroyAD, {}},
        {kShare, kShareImage, {Kind::String}},
        {kActivity, kDoVibrate, {Kind::Int32}},
        {kPlatformServices, kSubmitScore, {Kind::Int64}},
        {kPlatformServices, kShowLeaderboard, {}},
    };
    return table;
}

// The match is exact, with no widening: submitScore takes an Int64, so a score passed as an int32
// is refused.
bool Fits(const NativeValue& value, Kind kind) {
    switch (kind) {
    case Kind::Int32:
        return std::holds_alternative<std::int32_t>(value);
    case Kind::Int64:
        return std::holds_alternative<std::int64_t>(value);
    case Kind::String:
        return std::holds_alternative<std::string>(value);
    }
    // Reached only for a value outside the enumerators.
    return false;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

DesktopNativeHost::DesktopNativeHost(Config config)
    : DesktopNativeHost(std::move(config), NativeReceiver::Global()) {}

// The receiver is held by reference, so it must outlive the host.
DesktopNativeHost::DesktopNativeHost(Config config, NativeReceiver& receiver)
    : config_(std::move(config)), receiver_(receiver) {}

DesktopNativeHost::~DesktopNativeHost() {
    // Leaves the engine's poll list, so no later frame polls a destroyed host.
    Detach();
}

// receiverObject, rewardedAdDelaySeconds and appOpenSeconds are not read from settings and keep
// their Config defaults.
DesktopNativeHost::Config DesktopNativeHost::ConfigFromSettings(const Settings& settings, Device& device) {
    Config config;
    config.packageName = settings.GetString("bridge.packageName");
    config.userId = settings.GetString("bridge.userId");
    if (config.userId.empty()) {
        config.userId = device.UniqueDeviceId();
    }
    config.userIdDelaySeconds =
        std::max(0.0, static_cast<double>(settings.GetFloat("bridge.userIdDelaySeconds")));
    config.googleMail = settings.GetString("bridge.googleMail");
    const std::string mode = settings.GetString("bridge.rewardedAd");
    if (mode == "grant") {
        config.rewardedAd = RewardedAd::Grant;
    } else if (mode == "fail") {
        config.rewardedAd = RewardedAd::Fail;
    } else {
        // An empty mode also lands here and is warned about.
        if (mode != "delay") {
            Log::Warning(
                fmt::format("DesktopNativeHost: bridge.rewardedAd \"{}\" is not grant, fail or delay; "
                            "using delay",
                            mode));
        }
        config.rewardedAd = RewardedAd::Delay;
    }
    return config;
}

// Returns a pointer to the matching contract constant, not into className, so it stays valid after
// the caller's string is gone. With package "com.rollway.game", "com.rollway.game.RewardAD" gives
// ".RewardAD".
const char* DesktopNativeHost::SuffixOf(std::string_view className) const {
    using namespace native;
    static constexpr std::array suffixes = {kInterstitialAD, kRewardAD,        kFirebase, kAdjust,
                                            kAppOpenAD,      kBannerAD,        kNativeAD, kShare,
                                            kActivity,       kPlatformServices};
    // substr clamps its length, so a name shorter than the package name simply compares unequal.
    if (className.substr(0, config_.packageName.size()) != config_.packageName) {
        return nullptr;
    }
    // The prefix test guarantees the name is at least this long; substr throws when its start lies
    // past the end.
    const std::string_view rest = className.substr(config_.packageName.size());
    // The whole remainder must match, so an inner part or a longer name built on a known suffix is
    // refused.
    for (const char* suffix : suffixes) {
        if (rest == suffix) {
            return suffix;
        }
    }
    return nullptr;
}

bool DesktopNativeHost::NewObject(const std::string& className) {
    const char* suffix = SuffixOf(className);
    if (suffix == nullptr) {
        return false;
    }
    // Schedule does not lock by itself, so the lock is held across the record and the scheduling.
    std::lock_guard lock(lock_);
    objects_.push_back(className);
    if (std::string_view(suffix) == native::kActivity) {
        // The activity is the last object the bridge makes: it is there to hear the user id.
        Schedule(config_.userIdDelaySeconds, native::kGetUserId, config_.userId);
        // Queued after the user id, so with no id delay both leave in the same Advance, id first.
        // With a delay of 2 seconds, the mail can go out well before the id.
        if (!config_.googleMail.empty()) {
            Schedule(0.0, native::kOnGotGoogleMailFromAndroid, config_.googleMail);
        }
    }
    return true;
}

// True means the call was accepted and recorded, not that it has been answered. An unknown class
// or method, a wrong argument count or a wrong type returns false before anything is recorded or
// scheduled.
bool DesktopNativeHost::CallStatic(const std::string& className, const std::string& method,
                                   const NativeArgs& args) {
    const char* suffix = SuffixOf(className);
    if (suffix == nullptr) {
        return false;
    }
    const auto& table = Signatures();
    // Both parts are compared as text, and both are needed: ShowAD exists on several classes.
    auto signature = std::find_if(table.begin(), table.end(), [&](const Signature& s) {
        return std::string_view(s.suffix) == suffix && method == s.method;
    });
    if (signature == table.end() || signature->args.size() != args.size()) {
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        if (!Fits(args[i], signature->args[i])) {
            return false;
        }
    }

    std::function<void()> show; // what the advert view shows, outside the lock
    {
        std::lock_guard lock(lock_);
        calls_.push_back(Call{className, method, args});
        show = ViewCall(suffix, method);
        // A rewarded advert shown on a view is answered by the closing callback; calling Answer
        // too would give the reward twice. Other calls go through Answer even when a view shows
        // something.
        if (!show || std::string_view(suffix) != native::kRewardAD) {
            Answer(suffix, method);
        }
    }
    // Runs unlocked because a view may close the screen at once, and the closing callback takes
    // the same mutex.
    if (show) {
        show();
    }
    return true;
}

// Builds the view's action without running it; the caller holds the lock. An empty result means
// there is no view or the call shows nothing, as with the app-open advert or destroying an
// interstitial.
std::function<void()> DesktopNativeHost::ViewCall(std::string_view cls, const std::string& method) {
    // The closures below keep this copy, so a later SetAdvertView does not redirect a call already
    // prepared.
    AdvertView* view = view_;
    if (view == nullptr) {
        return {};
    }
    if (cls == native::kRewardAD) {
        return [this, view] {
            // The inner callback keeps the host pointer, so the host must outlive an open rewarded
            // screen. The mode is read on closing, so a SetRewardedAd made while the advert is up
            // still counts.
            view->ShowFullScreen(AdvertView::FullScreen::Rewarded, [this] {
                std::lock_guard lock(lock_);
                // The screen's own time was the advert: no further delay.
                Schedule(0.0, native::kOnRewardCallbackFromJava,
                         config_.rewardedAd == RewardedAd::Fail ? "" : "desktop-reward");
            });
        };
    }
    if (cls == native::kInterstitialAD && method == native::kShowAD) {
        return [view] { view->ShowFullScreen(AdvertView::FullScreen::Interstitial, [] {}); };
    }
    if (cls == native::kBannerAD) {
        // The table allows only ShowAD and DestroyAD for this class, so anything but ShowAD means
        // hide.
        const bool shown = method == native::kShowAD;
        return [view, shown] { view->ShowBanner(shown); };
    }
    if (cls == native::kNativeAD) {
        const bool shown = method == native::kShowAD;
        return [view, shown] { view->ShowNativeSlot(shown); };
    }
    return {};
}

// The pointer is not owned: the view must stay alive until it is replaced or cleared and the calls
// made on it are over.
void DesktopNativeHost::SetAdvertView(AdvertView* view) {
    std::lock_guard lock(lock_);
    view_ = view;
}

// Runs under the caller's lock and only queues. Classes without a branch, such as analytics,
// vibration and scores, get no reply.
void DesktopNativeHost::Answer(std::string_view cls, const std::string& method) {
    // The method needs no test here, because ShowAD is the only one the table accepts for this
    // class.
    if (cls == native::kRewardAD) {
        switch (config_.rewardedAd) {
        case RewardedAd::Grant:
            Schedule(0.0, native::kOnRewardCallbackFromJava, "desktop-reward");
            break;
        case RewardedAd::Fail:
            // An empty argument marks the failed advert; the granted cases carry a non-empty one.
            Schedule(0.0, native::kOnRewardCallbackFromJava, "");
            break;
        case RewardedAd::Delay:
            Schedule(config_.rewardedAdDelaySeconds, native::kOnRewardCallbackFromJava, "desktop-reward");
            break;
        }
    } else if (cls == native::kShare) {
        Schedule(0.0, native::kShareCallback, "success");
    } else if (cls == native::kAppOpenAD && method == native::kShowAdIfReady) {
        // The flag marks this reply as one that can still be withdrawn. Both delays count from
        // now, so with appOpenSeconds at 1.0 the hide falls due one second after the request, not
        // after the show is delivered.
        Schedule(0.0, native::kOnAppOpenShow, "", true);
        Schedule(config_.appOpenSeconds, native::kOnAppOpenHide, "");
    } else if (cls == native::kAppOpenAD && method == native::kNotShowAppOpenAD) {
        // Withdraws an app-open advert that has not shown yet (and its hide).
        auto show =
            std::find_if(pending_.begin(), pending_.end(), [](const Pending& p) { return p.appOpenShow; });
        // Without a waiting show the queue is left alone, so an advert already on screen still
        // gets its hide.
        if (show != pending_.end()) {
            pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                          [](const Pending& p) {
                                              return p.appOpenShow ||
                                                     p.message.method == native::kOnAppOpenHide;
                                          }),
                           pending_.end());
        }
    }
}

void DesktopNativeHost::Schedule(double delay, std::string method, std::string arg, bool appOpenShow) {
    pending_.push_back(Pending{now_ + delay, Message{std::move(method), std::move(arg)}, appOpenShow});
}

void DesktopNativeHost::Advance(double seconds) {
    std::vector<Message> due;
    {
        std::lock_guard lock(lock_);
        // A negative step counts as zero, so the clock does not run backwards.
        now_ += std::max(seconds, 0.0);
        // Answers go out in the order they were scheduled among those due.
        auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                           [this](const Pending& p) { return p.due <= now_; });
        for (auto it = pending_.begin(); it != split; ++it) {
            due.push_back(std::move(it->message));
        }
        pending_.erase(pending_.begin(), split);
        // Recorded before delivery, so a handler that reads Sent already finds the whole batch
        // there.
        sent_.insert(sent_.end(), due.begin(), due.end());
    }
    // Outside the lock: the game's answers may call the host again.
    for (const Message& message : due) {
        receiver_.Send(config_.receiverObject, message.method, message.arg);
    }
}

void DesktopNativeHost::PollNetwork(float unscaledDeltaTime) {
    Advance(unscaledDeltaTime);
}

void DesktopNativeHost::Attach(Engine& engine) {
    // Detaching first keeps the host registered with at most one engine.
    Detach();
    engine_ = &engine;
    engine.AddNetworkPoll(*this);
}

void DesktopNativeHost::Detach() {
    // The null test makes a repeated call harmless, such as the destructor's after an explicit
    // Detach.
    if (engine_ != nullptr) {
        engine_->RemoveNetworkPoll(*this);
        engine_ = nullptr;
    }
}

// Affects later answers only; a reply already queued keeps its delay and argument.
void DesktopNativeHost::SetRewardedAd(RewardedAd mode) {
    std::lock_guard lock(lock_);
    config_.rewardedAd = mode;
}

// Returns a copy taken under the lock, as the other record readers do, so the caller can walk it
// while the host goes on recording.
std::vector<std::string> DesktopNativeHost::Objects() const {
    std::lock_guard lock(lock_);
    return objects_;
}

std::vector<DesktopNativeHost::Call> DesktopNativeHost::Calls() const {
    std::lock_guard lock(lock_);
    return calls_;
}

std::vector<DesktopNativeHost::Call> DesktopNativeHost::CallsTo(std::string_view classSuffix,
                                                                std::string_view method) const {
    std::lock_guard lock(lock_);
    std::vector<Call> out;
    for (const Call& call : calls_) {
        // The suffix is compared with the end of the full class name, so ".RewardAD" selects one
        // class while "AD" would select several.
        if (EndsWith(call.className, classSuffix) && (method.empty() || call.method == method)) {
            out.push_back(call);
        }
    }
    return out;
}

std::vector<DesktopNativeHost::Message> DesktopNativeHost::Sent() const {
    std::lock_guard lock(lock_);
    return sent_;
}

size_t DesktopNativeHost::PendingCount() const {
    std::lock_guard lock(lock_);
    return pending_.size();
}

// The pending queue and the clock are kept, so replies still waiting go out later and appear in
// the emptied Sent list.
void DesktopNativeHost::ClearRecords() {
    std::lock_guard lock(lock_);
    objects_.clear();
    calls_.clear();
    sent_.clear();
}

} // namespace bridge

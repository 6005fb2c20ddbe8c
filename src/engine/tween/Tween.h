#pragma once
// A tween: something that changes over time, driven once per frame by its TweenManager.
//
// Life of a tween: created by the manager → (delay) → started at its first update after the delay,
// which captures its start value → played over all its loops → completed or killed. Once completed or
// killed its handles read null and the manager frees it after the frame's update. A tween added to a
// sequence is driven by the sequence's playhead instead and lives as long as the sequence.
//
// One update of a tween fires, in this order: on-start (first time only), the value is applied,
// on-update, on-step-complete for each loop that finished, on-complete. Callbacks may kill or complete
// any tween, this one included; a Complete() asked for from inside this tween's own update is carried
// out right after that update.

#include "engine/Handle.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Sequence;
class TweenManager;

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every other loop plays the exact time-reverse
    Incremental, // each loop continues from where the previous one ended
};

class Tween : public Object {
public:
    using Callback = std::function<void()>;

    Tween(TweenManager& manager, float duration);
    ~Tween() override;

    // Fluent set-up, normally right after creation.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // −1 loops for ever (on-complete never fires); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on unscaled time and keeps going while the game is paused.
    Tween& SetUpdate(bool unscaledTime);
    // The object the tween animates. Once the token expires the tween is killed silently: no
    // callbacks, and its getter and setter are never called again.
    Tween& SetTarget(std::weak_ptr<const void> target);
    // The end value counts from the start value instead of being absolute.
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(Callback callback);
    Tween& OnUpdate(Callback callback);
    Tween& OnStepComplete(Callback callback);
    Tween& OnComplete(Callback callback);
    // Fires once when the tween stops for good: killed, or completed (then after on-complete).
    Tween& OnKill(Callback callback);

    // Stops at once. complete = true first jumps to the end: on-update and on-complete fire, on-start
    // does not. An infinite loop jumps to the end of its current loop.
    void Kill(bool complete = false);
    // Jumps to the end like Kill(true); a completed tween is removed as usual.
    void Complete();
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !dead_; }
    bool IsPlaying() const { return !dead_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool HasStarted() const { return started_; }
    // Seconds played over all loops, the delay not included.
    float Elapsed() const { return static_cast<float>(time_); }
    // One loop.
    float Duration() const { return static_cast<float>(duration_); }
    float Delay() const { return delay_; }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    int CompletedLoops() const;
    Ease GetEase() const { return ease_; }
    bool IsUnscaled() const { return unscaled_; }
    bool IsNested() const { return parent_ != nullptr; }
    bool HasTarget(const std::weak_ptr<const void>& target) const;

protected:
    // Captures the start value when the tween starts. False when the target is already gone.
    virtual bool Startup() { return true; }
    // Shows the playhead at `to`, coming from `from` (both over all loops).
    virtual void Render(double from, double to);
    // Value tweens: shows the linear progress of loop `loop` (a yoyo's reverse already applied).
    virtual void ApplyAt(float /*progress*/, long long /*loop*/) {}
    // Puts the playhead back to 0 and shows the start value, without callbacks.
    virtual void Rewind();
    virtual void RetireChildren(bool /*fireOnKill*/) {}

    // The eased progress and how many whole changes an incremental loop adds.
    float Eased(float progress) const { return EaseValue(ease_, progress); }
    float LoopIncrement(long long loop) const {
        return loopType_ == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    }
    bool IsRelative() const { return relative_; }
    bool TargetGone() const { return hasTarget_ && target_.expired(); }
    // Stops without a single callback (the target is gone).
    void KillSilently() { Retire(false); }
    void SetDurationInternal(double duration) { duration_ = duration; }
    bool IsDead() const { return dead_; }
    TweenManager& Manager() const { return *manager_; }

private:
    friend class Sequence;
    friend class TweenManager;

    // One frame of a top-level tween.
    void Advance(float dt);
    // Moves the playhead to `to` and fires this tween's callbacks.
    void MoveTo(double to, bool fireStart, bool forceComplete);
    void MoveToNow(double to, bool fireStart, bool forceComplete);
    void JumpToEnd();
    void Retire(bool fireOnKill);
    int EffectiveLoops() const;  // −1 for ever
    double FullDuration() const; // +inf for ever
    long long LoopsDoneAt(double time) const;

    TweenManager* manager_;
    Sequence* parent_ = nullptr;
    double duration_; // kept in double so that a timeline's length is exactly its last item's end
    float delay_ = 0.0f;
    float delayLeft_ = 0.0f;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool unscaled_ = false;
    bool relative_ = false;
    bool hasTarget_ = false;
    std::weak_ptr<const void> target_;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;

    double time_ = 0.0;
    bool started_ = false;
    bool complete_ = false;
    bool dead_ = false;
    bool paused_ = false;
    bool updating_ = false;
    bool completeRequested_ = false;
    bool killRequested_ = false;
};

} // namespace engine

/*
 * Keeps a tween's playhead as one time over all its loops and turns each move of it into a shown
 * value and callbacks. Advance uses up the delay and picks the new time, MoveTo brackets the move
 * and then carries out what callbacks postponed, and MoveToNow starts, renders and fires. A kill,
 * or completion outside a sequence, ends in Retire, which sets dead_; since a callback can cause
 * that mid-move, the flag is checked again after each one.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Tween::Tween(TweenManager& manager, float duration)
    : manager_(&manager), duration_(std::max(duration, 0.0f)) {}

Tween::~Tween() = default;

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (!started_) {
        delay_ = std::max(seconds, 0.0f);
        delayLeft_ = delay_;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::SetTarget(std::weak_ptr<const void> target) {
    target_ = std::move(target);
    hasTarget_ = true;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    relative_ = relative;
    return *this;
}

Tween& Tween::OnStart(Callback callback) {
    onStart_ = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(Callback callback) {
    onKill_ = std::move(callback);
    return *this;
}

bool Tween::HasTarget(const std::weak_ptr<const void>& target) const {
    // Two tokens match when they share ownership, which can still be compared after both have
    // expired. An empty token would match another empty one, hence the separate hasTarget_.
    return hasTarget_ && !target_.owner_before(target) && !target.owner_before(target_);
}

int Tween::EffectiveLoops() const {
    return duration_ <= 0.0f ? 1 : loops_;
}

double Tween::FullDuration() const {
    const int loops = EffectiveLoops();
    return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration_) * loops;
}

long long Tween::LoopsDoneAt(double time) const {
    if (duration_ <= 0.0f) {
        return 0;
    }
    const auto done = static_cast<long long>(std::floor(time / duration_));
    const int loops = EffectiveLoops();
    return loops < 0 ? done : std::min<long long>(done, loops);
}

int Tween::CompletedLoops() const {
    if (duration_ <= 0.0f) {
        return complete_ ? 1 : 0;
    }
    return static_cast<int>(LoopsDoneAt(time_));
}

void Tween::Advance(float dt) {
    if (dead_ || paused_ || complete_) {
        return;
    }
    double step = dt;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) {
            return;
        }
        // The part of the frame left after the delay is played at once: with 0.1 s of delay left
        // and a 0.25 s frame, delayLeft_ becomes −0.15 and the step 0.15.
        step = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    double to = time_ + step;
    if (duration_ > 0.0f) {
        // Frame steps that add up to a loop's length land on its end, not a rounding error short of it.
        constexpr double snap = 1e-5;
        const double boundary = std::round(to / duration_) * duration_;
        if (std::abs(to - boundary) < snap) {
            // With a 0.5 s loop, 0.999995 becomes 1.0. The lower bound time_ keeps the snap from
            // moving the playhead backwards.
            to = std::max(boundary, time_);
        }
    }
    MoveTo(std::min(to, FullDuration()), true, false);
}

void Tween::MoveTo(double to, bool fireStart, bool forceComplete) {
    updating_ = true;
    MoveToNow(to, fireStart, forceComplete);
    updating_ = false;
    if (dead_) {
        return;
    }
    // A Complete() or Kill(true) asked for by a callback of this very update.
    if (completeRequested_) {
        completeRequested_ = false;
        JumpToEnd();
    }
    if (killRequested_) {
        killRequested_ = false;
        Retire(true);
    }
}

void Tween::MoveToNow(double to, bool fireStart, bool forceComplete) {
    if (!started_) {
        started_ = true;
        if (!Startup()) {
            KillSilently();
            return;
        }
        if (fireStart && onStart_) {
            onStart_();
            if (dead_) {
                return;
            }
        }
    }
    const double from = time_;
    const double full = FullDuration();
    time_ = to;
    Render(from, to);
    if (dead_) {
        return;
    }
    if (onUpdate_) {
        onUpdate_();
        if (dead_) {
            return;
        }
    }

    long long steps = 0;
    bool completes = false;
    if (duration_ <= 0.0f) {
        completes = !complete_;
        steps = completes ? 1 : 0;
    } else if (to > from) {
        // One frame can cross several loops: with 1 s loops, going from 0.5 to 2.5 counts 2 − 0 =
        // 2 steps.
        steps = LoopsDoneAt(to) - LoopsDoneAt(from);
        completes = forceComplete || (to >= full && from < full);
    } else {
        completes = forceComplete;
        // Moving back before the end clears the flag, so a replayed tween can complete again.
        complete_ = complete_ && to >= full;
    }
    for (long long i = 0; i < steps && onStepComplete_; ++i) {
        onStepComplete_();
        if (dead_) {
            return;
        }
    }
    if (completes) {
        // Set before the callback, so a Complete() from inside it does nothing and a Kill(true)
        // goes straight to Retire.
        complete_ = true;
        if (onComplete_) {
            onComplete_();
            if (dead_) {
                return;
            }
        }
        // A tween in a sequence stays alive here, since the sequence may play it again.
        if (parent_ == nullptr) {
            Retire(true);
        }
    }
}

void Tween::JumpToEnd() {
    if (dead_ || complete_) {
        return;
    }
    if (!started_) {
        // Jumping to the end still needs the start value (relative ends, punches), but it is not a
        // start: on-start stays quiet.
        started_ = true;
        if (!Startup()) {
            KillSilently();
            return;
        }
    }
    delayLeft_ = 0.0f;
    double end = FullDuration();
    const bool infinite = std::isinf(end);
    if (infinite) {
        // Infinity cannot be reached, so the jump goes to the end of the current loop and
        // completion is forced: 5 s into 2 s loops gives (2 + 1) × 2 = 6.
        end = static_cast<double>(LoopsDoneAt(time_) + 1) * duration_;
    }
    MoveTo(end, false, infinite);
}

void Tween::Complete() {
    if (dead_ || complete_) {
        return;
    }
    if (updating_) {
        completeRequested_ = true;
        return;
    }
    JumpToEnd();
}

void Tween::Kill(bool complete) {
    if (dead_) {
        return;
    }
    if (complete && !complete_) {
        if (updating_) {
            completeRequested_ = true;
            killRequested_ = true;
            return;
        }
        JumpToEnd();
    }
    Retire(true);
}

void Tween::Retire(bool fireOnKill) {
    if (dead_) {
        return;
    }
    // Set first, so a Kill() from the on-kill callbacks below returns early and on-kill cannot
    // fire twice.
    dead_ = true;
    RetireChildren(fireOnKill);
    if (fireOnKill && onKill_) {
        onKill_();
    }
    ExpireHandles();
}

void Tween::Render(double /*from*/, double to) {
    if (duration_ <= 0.0f) {
        ApplyAt(1.0f, 0);
        return;
    }
    long long loop = 0;
    double pos = 0.0;
    const int loops = EffectiveLoops();
    if (loops > 0 && to >= FullDuration()) {
        // The exact end belongs to the last loop, not to the start of one past it: three 2 s loops
        // at 6 s give loop 2 at 2 s, where the division below would give loop 3 at 0 s.
        loop = loops - 1;
        pos = duration_;
    } else {
        loop = static_cast<long long>(std::floor(to / duration_));
        pos = to - static_cast<double>(loop) * duration_;
    }
    auto progress = static_cast<float>(std::clamp(pos / duration_, 0.0, 1.0));
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) {
        progress = 1.0f - progress;
    }
    ApplyAt(progress, loop);
}

void Tween::Rewind() {
    if (dead_) {
        return;
    }
    time_ = 0.0;
    complete_ = false;
    // started_ stays set, so a replay keeps the captured start value and does not fire on-start
    // again; an unstarted tween has no start value to show yet.
    if (started_) {
        Render(0.0, 0.0);
    }
}

} // namespace engine

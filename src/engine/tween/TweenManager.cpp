/*
 * Holds the tweens in two lists: new ones wait in pending_, and Update moves them to tweens_
 * before walking it. A tween that ends, or is adopted by a sequence, leaves its slot in place for
 * the moment; Sweep erases such slots after the walk. That keeps indices valid and tweens
 * allocated while their callbacks are still running.
 */
#include "engine/tween/TweenManager.h"

#include "engine/Log.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {
TweenManager* current = nullptr;
}

TweenManager::TweenManager() {
    current = this;
}

TweenManager::~TweenManager() {
    // Destroying an older manager leaves a newer one registered.
    if (current == this) {
        current = nullptr;
    }
}

TweenManager* TweenManager::Current() {
    return current;
}

void TweenManager::MakeCurrent() {
    current = this;
}

Tween& TweenManager::ToEuler(Vec3Getter getter, Vec3Setter setter, const glm::vec3& end, float duration,
                             RotateMode mode) {
    return Add(
        std::make_unique<EulerTween>(*this, std::move(getter), std::move(setter), end, duration, mode));
}

Tween& TweenManager::Punch(Vec3Getter getter, Vec3Setter setter, const glm::vec3& punch, float duration,
                           int vibrato, float elasticity) {
    return Add(std::make_unique<PunchTween>(*this, std::move(getter), std::move(setter), punch, duration,
                                            vibrato, elasticity));
}

Sequence& TweenManager::CreateSequence() {
    return Add(std::make_unique<Sequence>(*this));
}

void TweenManager::Update(float dt, float unscaledDt) {
    // A nested call would run Sweep while the outer walk is inside a tween, and could free the
    // tween whose callback is running.
    if (updating_) {
        Log::Error("TweenManager.Update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    std::move(pending_.begin(), pending_.end(), std::back_inserter(tweens_));
    pending_.clear();
    // Tweens created from here on land in pending_, so this count is the frame's list.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        // Empty when a sequence adopted the tween; inactive when an earlier tween's callback
        // killed it this frame.
        if (tween == nullptr || !tween->IsActive()) {
            continue;
        }
        if (tween->TargetGone()) {
            tween->KillSilently();
            continue;
        }
        tween->Advance(tween->IsUnscaled() ? unscaledDt : dt);
    }
    updating_ = false;
    Sweep();
}

void TweenManager::Sweep() {
    auto gone = [](const std::unique_ptr<Tween>& t) { return t == nullptr || !t->IsActive(); };
    std::erase_if(tweens_, gone);
    // Tweens killed or adopted before their first update are still in this list.
    std::erase_if(pending_, gone);
}

std::unique_ptr<Tween> TweenManager::Adopt(Tween& tween) {
    for (auto* list : {&pending_, &tweens_}) {
        // Usually the tween was made a moment ago: look from the back.
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            auto& slot = *it;
            if (slot.get() == &tween) {
                // The slot stays, empty, so that an update walking the list is not disturbed.
                return std::move(slot);
            }
        }
    }
    // Also reached when the tween already went to a sequence, as its slot is then empty.
    return nullptr;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    for (auto* list : {&tweens_, &pending_}) {
        // Indices and not iterators, as callbacks can add to pending_ and reallocate it. The count
        // is taken per list: a tween created by a callback while tweens_ is walked is still killed
        // in the pending_ pass, one created during that pass is not.
        const size_t count = list->size();
        for (size_t i = 0; i < count; ++i) {
            Tween* tween = (*list)[i].get();
            if (tween != nullptr && tween->IsActive()) {
                tween->Kill(complete);
                ++killed;
            }
        }
    }
    return killed;
}

int TweenManager::Kill(const std::weak_ptr<const void>& target, bool complete) {
    int killed = 0;
    for (auto* list : {&tweens_, &pending_}) {
        const size_t count = list->size();
        for (size_t i = 0; i < count; ++i) {
            Tween* tween = (*list)[i].get();
            if (tween != nullptr && tween->IsActive() && tween->HasTarget(target)) {
                tween->Kill(complete);
                ++killed;
            }
        }
    }
    return killed;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const auto* list : {&tweens_, &pending_}) {
        // The list sizes would be too high, since ended and adopted tweens keep their slots until
        // the next Sweep.
        n += static_cast<size_t>(std::count_if(list->begin(), list->end(),
                                               [](const auto& t) { return t != nullptr && t->IsActive(); }));
    }
    return n;
}

} // namespace engine

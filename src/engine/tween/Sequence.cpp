/*
 * Plays tweens and callbacks along one timeline. The adding methods place items and take each
 * tween over from the manager, which is possible only until the sequence starts; Startup then
 * drops the intervals and sorts the rest. Render splits a time step into one Pass per loop it
 * touches, and Pass moves the child tweens and fires the callbacks in the stretch covered. The
 * fields loop_, pos_ and fresh_ remember where the playhead stands between calls.
 */
#include "engine/tween/Sequence.h"

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

Sequence::Sequence(TweenManager& manager) : Tween(manager, 0.0f) {
    SetEase(Ease::Linear);
}

Sequence::~Sequence() = default;

bool Sequence::CanAdd(const char* operation) const {
    // Items are sorted once, in Startup, and Pass relies on that order, so a later addition would
    // be out of place.
    if (HasStarted() || IsNested() || IsDead()) {
        Log::Error(std::string("Sequence.") + operation +
                   ": the sequence has already started or is nested; nothing was added");
        return false;
    }
    return true;
}

void Sequence::AddItem(Item item) {
    // Recorded for each kind of item, so a Join after a callback starts where that callback sits.
    lastStart_ = item.start;
    // The duration is the latest end, not a sum: an item at 1 lasting 2 leaves a sequence of 5
    // seconds at 5.
    SetDurationInternal(std::max(duration_, item.start + item.length));
    items_.push_back(std::move(item));
}

void Sequence::AddTween(double at, Tween& tween) {
    if (&tween == this || tween.IsNested() || tween.HasStarted() || tween.IsDead() ||
        &tween.Manager() != &Manager()) {
        Log::Error("Sequence: only a new tween of the same manager can be added; it was ignored");
        return;
    }
    // From here on the sequence owns the tween. One that was refused above stays with its manager.
    std::unique_ptr<Tween> owned = Manager().Adopt(tween);
    if (!owned) {
        Log::Error("Sequence: the tween is not in this sequence's manager; it was ignored");
        return;
    }
    owned->parent_ = this;
    // Inside a timeline a delay is a later place, and an endless loop would never let it go on.
    at += owned->delay_;
    // The delay is now part of the start and must not be waited for again: a tween appended at 2
    // with a delay of 0.5 starts at 2.5.
    owned->delay_ = 0.0f;
    owned->delayLeft_ = 0.0f;
    if (owned->loops_ < 0) {
        owned->loops_ = 1;
    }
    Item item;
    item.start = at;
    // Read after the delay and the loops are settled, so the length is finite and leaves out the
    // delay. A finite number of loops is kept and counts towards it.
    item.length = owned->FullDuration();
    item.tween = std::move(owned);
    AddItem(std::move(item));
}

Sequence& Sequence::Append(Tween& tween) {
    if (CanAdd("Append")) {
        AddTween(duration_, tween);
    }
    return *this;
}

Sequence& Sequence::Insert(float at, Tween& tween) {
    if (CanAdd("Insert")) {
        AddTween(std::max(at, 0.0f), tween);
    }
    return *this;
}

Sequence& Sequence::Join(Tween& tween) {
    if (CanAdd("Join")) {
        // The last start includes that tween's delay, so joining after a tween appended at 0 with
        // a delay of 0.5 also starts at 0.5.
        AddTween(lastStart_, tween);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (CanAdd("AppendInterval")) {
        Item item;
        item.start = duration_;
        item.length = std::max(seconds, 0.0f);
        item.interval = true;
        AddItem(std::move(item));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    if (CanAdd("AppendCallback")) {
        Item item;
        // The item's length stays 0, so the callback sits at the current end without lengthening
        // the sequence.
        item.start = duration_;
        item.callback = std::move(callback);
        AddItem(std::move(item));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
    if (CanAdd("InsertCallback")) {
        Item item;
        // A place past the end stretches the sequence: a callback at 3 makes a 2-second sequence
        // last 3.
        item.start = std::max(at, 0.0f);
        item.callback = std::move(callback);
        AddItem(std::move(item));
    }
    return *this;
}

bool Sequence::Startup() {
    if (TargetGone()) {
        return false;
    }
    // Intervals only take up time; the rest is played in timeline order.
    std::erase_if(items_, [](const Item& item) { return item.interval; });
    // The stable sort keeps items with the same start in the order they were added.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    return true;
}

double Sequence::Playhead(long long loop, double pos) const {
    // Odd Yoyo loops are mirrored: with a duration of 2, position 0.5 is shown at 1.5.
    const bool backwards = GetLoopType() == LoopType::Yoyo && loop % 2 == 1;
    return backwards ? duration_ - pos : pos;
}

void Sequence::Locate(double to, long long& loop, double& pos) const {
    const double length = duration_;
    const int loops = EffectiveLoops();
    // The very end belongs to the last loop, not to the start of one more. With length 2 and 3
    // loops, time 5 gives loop 2 at 1, and time 6 gives loop 2 at 2.
    if (loops > 0 && to >= FullDuration()) {
        loop = loops - 1;
        pos = length;
        return;
    }
    loop = static_cast<long long>(std::floor(to / length));
    pos = std::clamp(to - static_cast<double>(loop) * length, 0.0, length);
}

void Sequence::Render(double from, double to) {
    if (duration_ <= 0.0) {
        // Only callbacks and instant tweens at 0: they play once.
        Pass(0.0, 0.0, fresh_);
        fresh_ = false;
        return;
    }
    long long targetLoop = 0;
    double targetPos = 0.0;
    Locate(to, targetLoop, targetPos);
    // The from value only gives the direction; the stretch itself starts at loop_ and pos_.
    const bool forward = to >= from;
    while (!IsDead()) {
        const bool last = forward ? loop_ >= targetLoop : loop_ <= targetLoop;
        const double endPos = last ? targetPos : (forward ? duration_ : 0.0);
        // A callback fired in here may kill the sequence, which is why IsDead is tested again
        // before going on.
        Pass(Playhead(loop_, pos_), Playhead(loop_, endPos), fresh_ && forward);
        fresh_ = false;
        pos_ = endPos;
        if (last || IsDead()) {
            return;
        }
        if (forward) {
            ++loop_;
            pos_ = 0.0;
            // Other loop types jump back to 0, so the children are rewound, last one first, and
            // items at 0 become due again. With a duration of 1, a step from 0.8 to 1.3 plays 0.8
            // to 1 and then 0 to 0.3. Yoyo turns round in place and needs no rewind.
            if (GetLoopType() != LoopType::Yoyo) {
                for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                    auto& item = *it;
                    if (item.tween) {
                        item.tween->Rewind();
                    }
                }
                fresh_ = true;
            }
        } else {
            --loop_;
            pos_ = duration_;
        }
    }
}

void Sequence::Pass(double a, double b, bool fresh) {
    // A fresh pass of no length still has to run, because it plays the items placed exactly at its
    // start.
    if (a == b && !fresh) {
        return;
    }
    if (a <= b) {
        for (auto& item : items_) {
            if (IsDead()) {
                return;
            }
            // Holds only because the items are sorted by start.
            if (item.start > b) {
                break;
            }
            if (!item.tween) {
                // Forwards, a callback fires in the range after a up to and including b. Steps
                // from 0 to 1 and from 1 to 2 therefore fire one at 1 once, and fresh lets one at
                // the starting point fire too.
                if (item.start > a || (fresh && item.start == a)) {
                    if (item.callback) {
                        item.callback();
                    }
                }
                continue;
            }
            const double end = item.start + item.length;
            if (item.tween->IsDead() || end < a || (end == a && !fresh)) {
                continue;
            }
            // Compared with the end itself, not b − start, so that a rounding error cannot leave the
            // last item a hair short of completing.
            const double local = b >= end ? item.length : std::max(b - item.start, 0.0);
            item.tween->MoveTo(local, true, false);
        }
        return;
    }
    // Backwards the items run in reverse order, so where tweens share a property the earlier one
    // writes last.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        auto& item = *it;
        if (IsDead()) {
            return;
        }
        if (!item.tween) {
            // The mirrored range includes b and leaves out a, so a callback where the playhead
            // turns round is not fired a second time.
            if (item.start < a && item.start >= b && item.callback) {
                item.callback();
            }
            continue;
        }
        const double end = item.start + item.length;
        if (item.tween->IsDead() || item.start >= a || end <= b) {
            continue;
        }
        const double local = b <= item.start ? 0.0 : std::min(b - item.start, item.length);
        item.tween->MoveTo(local, true, false);
    }
}

void Sequence::Rewind() {
    if (IsDead()) {
        return;
    }
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        auto& item = *it;
        if (item.tween) {
            item.tween->Rewind();
        }
    }
    loop_ = 0;
    pos_ = 0.0;
    fresh_ = true;
    // Not Tween::Rewind: showing the playhead at 0 would fire the callbacks placed there.
    time_ = 0.0;
    complete_ = false;
}

// The children left the manager when they were added, so the sequence has to pass its own
// retirement on to them.
void Sequence::RetireChildren(bool fireOnKill) {
    for (auto& item : items_) {
        if (item.tween) {
            item.tween->Retire(fireOnKill);
        }
    }
}

} // namespace engine

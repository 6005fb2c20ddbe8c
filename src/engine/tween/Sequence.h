#pragma once
// A timeline of tweens, waits and callbacks, itself a tween.
//
// Items are placed on the timeline while the sequence is built: Append at the current end, Insert at a
// given time, Join where the last item added started (after an interval: where that interval started),
// AppendInterval adds a wait, AppendCallback / InsertCallback a call at a point. The sequence's length
// is the latest end of its items; its own ease is always linear. Once it has started (or has been put
// in another sequence) nothing more can be added.
//
// A tween put in a sequence is no longer run by the manager: the sequence's playhead drives it, so it
// starts (and captures its start value) when the playhead reaches it, and a delay it had moves it later
// on the timeline. An infinite loop inside a sequence plays once. When one update moves the playhead
// over several items, they are played in timeline order (items starting together in insertion order),
// each fully, with all its callbacks. The sequence's own on-start fires before its items' callbacks of
// that frame, its on-update and on-complete after them.
//
// Loops: Restart rewinds every item to its start value and plays them again (their callbacks fire
// again, on-start excepted: that fires once per tween). Yoyo plays every other loop backwards: items
// run in reverse and firing only on-update, callbacks fire as the playhead passes them either way.
// Incremental plays as Restart.

#include "engine/tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class Sequence final : public Tween {
public:
    explicit Sequence(TweenManager& manager);
    ~Sequence() override;

    Sequence& Append(Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& Insert(float at, Tween& tween);
    Sequence& Join(Tween& tween);
    Sequence& AppendCallback(Callback callback);
    Sequence& InsertCallback(float at, Callback callback);

    // The base class's fluent setters, returning the sequence so that building can go on.
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(loops, type));
    }
    Sequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    Sequence& SetTarget(std::weak_ptr<const void> target) {
        return Self(Tween::SetTarget(std::move(target)));
    }
    Sequence& OnStart(Callback callback) { return Self(Tween::OnStart(std::move(callback))); }
    Sequence& OnUpdate(Callback callback) { return Self(Tween::OnUpdate(std::move(callback))); }
    Sequence& OnStepComplete(Callback callback) { return Self(Tween::OnStepComplete(std::move(callback))); }
    Sequence& OnComplete(Callback callback) { return Self(Tween::OnComplete(std::move(callback))); }
    Sequence& OnKill(Callback callback) { return Self(Tween::OnKill(std::move(callback))); }

    size_t ItemCount() const { return items_.size(); }

protected:
    bool Startup() override;
    void Render(double from, double to) override;
    void Rewind() override;
    void RetireChildren(bool fireOnKill) override;

private:
    struct Item {
        double start = 0.0;
        double length = 0.0;
        std::unique_ptr<Tween> tween; // null for a callback or an interval
        Callback callback;
        bool interval = false;
    };

    Sequence& Self(Tween&) { return *this; }
    bool CanAdd(const char* operation) const;
    void AddTween(double at, Tween& tween);
    void AddItem(Item item);
    // Plays the items between playhead a and b (a > b: backwards). `fresh`: a loop starts at a, so
    // items exactly at a are played too.
    void Pass(double a, double b, bool fresh);
    double Playhead(long long loop, double pos) const;
    void Locate(double to, long long& loop, double& pos) const;

    std::vector<Item> items_;
    double lastStart_ = 0.0; // where Join puts the next item
    long long loop_ = 0;     // the loop the playhead is in
    double pos_ = 0.0;       // time into that loop
    bool fresh_ = true;      // nothing of the current loop played yet
};

} // namespace engine

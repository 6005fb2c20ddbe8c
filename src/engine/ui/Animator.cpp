/*
 * Stores clips by name and moves one playhead through the clip that playing_ indexes, where -1
 * means none. Play poses the node and fires the events at the start point; Update then advances
 * time_, poses again and fires what was passed. Event handlers run in the middle of this and may
 * stop, switch or destroy the animator, so Update checks for that before it goes on to another
 * round or finishes.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Animator::AddClip(AnimationClip clip) {
    // Sampling and Length rely on keys in time order. The stable sort of the events keeps those
    // with equal times in the order they were given.
    for (auto& c : clip.curves) {
        std::sort(c.keys.begin(), c.keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    // A clip of the same name is replaced in place, so the index in playing_ keeps pointing at
    // that name.
    for (auto& existing : clips_) {
        if (existing.name == clip.name) {
            existing = std::move(clip);
            return;
        }
    }
    clips_.push_back(std::move(clip));
}

// The result points into clips_, so a later AddClip may move or replace it.
const AnimationClip* Animator::FindClip(const std::string& name) const {
    for (const auto& c : clips_) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

bool Animator::IsPlaying(const std::string& state) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == state;
}

const std::string* Animator::currentState() const {
    return playing_ >= 0 ? &clips_[static_cast<size_t>(playing_)].name : nullptr;
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == state) {
            playing_ = static_cast<int>(i);
            // A normalizedTime of 0.5 on a 4-second clip starts at 2 seconds; values outside 0 to
            // 1 are clamped.
            time_ = std::clamp(normalizedTime, 0.0f, 1.0f) * clips_[i].Length();
            Apply(clips_[i], time_);
            // Events at the very start fire now; the rest as the playhead reaches them.
            FireEvents(clips_[i], time_, time_, true);
            return;
        }
    }
    Log::Warning("Animation state not found: " + state + " on '" + node().name() + "'");
}

void Animator::Stop() {
    playing_ = -1;
}

void Animator::OnEnable() {
    if (!playOnEnable.empty()) {
        Play(playOnEnable);
    }
}

void Animator::Update() {
    if (playing_ < 0) {
        return;
    }
    // What it poses is drawn by the lists anyway; telling keeps a playing clip from being hashed.
    node().engine().RequestRedraw();
    const Handle<Animator> self(this);
    const int clipIndex = playing_;
    const AnimationClip& clip = clips_[static_cast<size_t>(clipIndex)];
    const float length = clip.Length();
    const float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    const float from = time_;
    float to = from + dt;
    // A looping clip of zero length would never leave the while loop below, so it takes the
    // one-shot path and finishes.
    if (clip.loop && length > 0.0f) {
        // Each round passed fires its events; the pose is where the playhead lands.
        float start = from;
        while (to >= length) {
            FireEvents(clip, start, length, false);
            if (!self || playing_ != clipIndex) {
                return; // a handler stopped or replaced the clip
            }
            // With length 1, from 0.9 and dt 0.3, the events in (0.9, 1] fire, to becomes 0.2,
            // those at 0 fire, and the last call covers (0, 0.2].
            to -= length;
            start = 0.0f;
            FireEvents(clip, 0.0f, 0.0f, true);
        }
        time_ = to;
        Apply(clip, time_);
        FireEvents(clip, start, time_, false);
        return;
    }
    if (to >= length) {
        time_ = length;
        Apply(clip, length);
        FireEvents(clip, from, length, false);
        if (!self || playing_ != clipIndex) {
            return;
        }
        // Cleared before the call, so a listener sees the animator stopped and can start another
        // clip without it being reset here.
        playing_ = -1;
        onFinished.Invoke(clip.name);
        return;
    }
    time_ = to;
    Apply(clip, time_);
    FireEvents(clip, from, time_, false);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
    const Handle<Animator> self(this);
    for (const auto& e : clip.events) {
        // The start is normally left out, so an event exactly where one frame ends and the next
        // begins fires once.
        const bool passed = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
        if (passed) {
            onEvent.Invoke(e.name);
            if (!self) {
                return;
            }
        }
    }
}

void Animator::Apply(const AnimationClip& clip, float time) {
    for (const auto& curve : clip.curves) {
        Node* target = curve.path.empty() ? &node() : node().Find(curve.path);
        // A curve whose path finds no node is skipped; the others still apply.
        if (target == nullptr) {
            continue;
        }
        const glm::vec3 v = AnimationClip::Sample(curve, time);
        switch (curve.property) {
        case AnimationClip::Property::LocalPosition:
            target->SetLocalPosition(v);
            break;
        case AnimationClip::Property::LocalScale:
            target->SetLocalScale(v);
            break;
        case AnimationClip::Property::Alpha:
            for (Graphic* g : target->GetComponents<Graphic>()) {
                g->color.a = v.x;
            }
            break;
        }
    }
}

} // namespace engine

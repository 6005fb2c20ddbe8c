#pragma once
// Plays named clips on its node (see AnimationClip), one at a time. Play(state) starts a clip
// from a normalised time and shows its first pose at once; each Update moves the playhead by
// the frame's time (unscaled with useUnscaledTime), applies the curves and fires the events the
// playhead passed, in time order. A looping clip wraps (its events fire every round); any other
// clip stops at its end with its last pose, after its events, and raises onFinished. Stop()
// keeps the current pose.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/core/Component.h"
#include "engine/ui/AnimationClip.h"

namespace engine {

class Animator : public Component {
public:
    bool useUnscaledTime = false;
    // When set, played each time the animator is enabled.
    std::string playOnEnable;

    Event<const std::string&> onEvent;    // the event's name
    Event<const std::string&> onFinished; // the clip's name

    void AddClip(AnimationClip clip);
    const AnimationClip* FindClip(const std::string& name) const;

    // Unknown states log a warning and change nothing. The layer is kept for the game's calls;
    // there is one layer.
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
    void Stop();
    bool IsPlaying() const { return playing_ >= 0; }
    bool IsPlaying(const std::string& state) const;
    const std::string* currentState() const;
    float time() const { return time_; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply(const AnimationClip& clip, float time);
    void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);

    std::vector<AnimationClip> clips_;
    int playing_ = -1;
    float time_ = 0.0f;
};

} // namespace engine

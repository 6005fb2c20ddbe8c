#pragma once
// A tween of one value read and written through a getter and a setter: a float, a glm vector, a
// quaternion (spherical interpolation) or a Color. The start value is read from the getter when the
// tween starts; every update writes start + (end − start) × eased progress through the setter.

#include "engine/Color.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <utility>

namespace engine {

namespace tweenmath {

template <class T> T Interpolate(const T& from, const T& to, float eased, float increment) {
    return from + (to - from) * (eased + increment);
}
template <class T> T Offset(const T& start, const T& by) {
    return start + by;
}

// Rotations take the shortest arc. An incremental loop does not stack rotations: it plays as Restart.
inline glm::quat Interpolate(const glm::quat& from, const glm::quat& to, float eased, float /*increment*/) {
    return glm::slerp(from, to, eased);
}
inline glm::quat Offset(const glm::quat& start, const glm::quat& by) {
    return start * by;
}

} // namespace tweenmath

template <class T> class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(TweenManager& manager, Getter getter, Setter setter, const T& end, float duration)
        : Tween(manager, duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    const T& StartValue() const { return start_; }
    const T& EndValue() const { return relativeEnd_; }

protected:
    bool Startup() override {
        if (TargetGone()) {
            return false;
        }
        start_ = getter_();
        relativeEnd_ = IsRelative() ? tweenmath::Offset(start_, end_) : end_;
        return true;
    }

    void ApplyAt(float progress, long long loop) override {
        if (TargetGone()) {
            KillSilently();
            return;
        }
        setter_(tweenmath::Interpolate(start_, relativeEnd_, Eased(progress), LoopIncrement(loop)));
    }

private:
    Getter getter_;
    Setter setter_;
    T end_;
    T start_{};
    T relativeEnd_{};
};

} // namespace engine

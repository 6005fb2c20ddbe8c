/*
 * Startup reads the start angles once and fixes the change per axis; ApplyAt then derives each
 * update from those two, so errors do not add up between updates.
 */
#include "engine/tween/EulerTween.h"

#include <cmath>
#include <utility>

namespace engine {

EulerTween::EulerTween(TweenManager& manager, Getter getter, Setter setter, const glm::vec3& end,
                       float duration, RotateMode mode)
    : Tween(manager, duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end),
      mode_(mode) {}

bool EulerTween::Startup() {
    if (TargetGone()) {
        return false;
    }
    start_ = getter_();
    const glm::vec3 end = IsRelative() ? start_ + end_ : end_;
    change_ = end - start_;
    if (mode_ == RotateMode::Fast) {
        // From 350 to 10 the change of -340 becomes 20, so the setter finishes at 370, not 10.
        for (int axis = 0; axis < 3; ++axis) {
            // The IEEE remainder lands in [−180, 180]: the shorter way round.
            change_[axis] = std::remainder(change_[axis], 360.0f);
        }
    }
    return true;
}

void EulerTween::ApplyAt(float progress, long long loop) {
    if (TargetGone()) {
        KillSilently();
        return;
    }
    setter_(start_ + change_ * (Eased(progress) + LoopIncrement(loop)));
}

} // namespace engine

/*
 * The constructor lays out the swings as end fractions and offsets, Startup captures the value
 * they are added to, and ApplyAt finds the current segment and blends between its two waypoints.
 */
#include "engine/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

PunchTween::PunchTween(TweenManager& manager, Getter getter, Setter setter, const glm::vec3& punch,
                       float duration, int vibrato, float elasticity)
    : Tween(manager, duration), getter_(std::move(getter)), setter_(std::move(setter)) {
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // A little slack so that 10 × 0.7 counts as 7 swings although 0.7f is a hair below 0.7.
    const int n = std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration + 1e-4f)));
    // With n = 4 the total is 10 and the segments end at 0.1, 0.3, 0.6 and 1. At elasticity 1 the
    // offsets are punch × 1, -0.75, 0.5 and 0.
    const float total = static_cast<float>(n * (n + 1)) / 2.0f;
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        sum += static_cast<float>(i + 1);
        // The last end is set to exactly 1 so that rounding in the sum cannot move it.
        segmentEnds_.push_back(i == n - 1 ? 1.0f : sum / total);
        if (i == n - 1) {
            offsets_.emplace_back(0.0f);
            continue;
        }
        glm::vec3 offset = punch * (static_cast<float>(n - i) / static_cast<float>(n));
        if (i % 2 == 1) {
            offset *= -elasticity;
        }
        offsets_.push_back(offset);
    }
}

bool PunchTween::Startup() {
    if (TargetGone()) {
        return false;
    }
    start_ = getter_();
    return true;
}

void PunchTween::ApplyAt(float progress, long long /*loop*/) {
    if (TargetGone()) {
        KillSilently();
        return;
    }
    size_t i = 0;
    // A progress equal to a segment's end still belongs to that segment, and the bound keeps i on
    // the last one.
    while (i + 1 < segmentEnds_.size() && progress > segmentEnds_[i]) {
        ++i;
    }
    const float begin = i == 0 ? 0.0f : segmentEnds_[i - 1];
    const float u = std::clamp((progress - begin) / (segmentEnds_[i] - begin), 0.0f, 1.0f);
    const glm::vec3 from = i == 0 ? glm::vec3(0.0f) : offsets_[i - 1];
    const glm::vec3 to = offsets_[i];
    setter_(start_ + from + (to - from) * EaseValue(Ease::OutQuad, u));
}

} // namespace engine

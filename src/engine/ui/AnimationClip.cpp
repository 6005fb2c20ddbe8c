/*
 * Measures a clip and reads a curve at a given time; both take a curve's last key as its latest,
 * so keys must already be sorted by time.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>

namespace engine {

float AnimationClip::Length() const {
    float length = 0.0f;
    for (const Curve& c : curves) {
        if (!c.keys.empty()) {
            length = std::max(length, c.keys.back().time);
        }
    }
    for (const Event& e : events) {
        length = std::max(length, e.time);
    }
    return length;
}

glm::vec3 AnimationClip::Sample(const Curve& curve, float time) {
    const auto& keys = curve.keys;
    if (keys.empty()) {
        return glm::vec3(0.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // The early returns leave a time strictly between two keys, so next is valid and has a key
    // before it. Keys at 0 and 2 with time 0.5 give t = 0.25.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * t;
}

} // namespace engine

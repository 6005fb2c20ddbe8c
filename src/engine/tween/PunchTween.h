#pragma once
// A punch: the value is knocked by `punch` and swings back to where it started, in a series of
// shrinking, alternating swings. With n = max(2, floor(vibrato × duration)) segments, segment i lasts
// duration × (i + 1) / (n(n + 1)/2), so the swings slow down 1 : 2 : 3 …; waypoint i sits at
// punch × (n − i)/n from the start (odd ones reversed and scaled by the elasticity in [0, 1]), and the
// last waypoint is the start itself. Every segment eases out quadratically; a set ease is ignored.
// Works on positions, scales and Euler angles alike (a punch rotation adds to the captured angles).

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace engine {

class PunchTween final : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    PunchTween(TweenManager& manager, Getter getter, Setter setter, const glm::vec3& punch, float duration,
               int vibrato, float elasticity);

    // Known from creation on; the start value is added when the tween starts.
    const std::vector<glm::vec3>& WaypointOffsets() const { return offsets_; }
    // The end time of each segment as a fraction of the duration.
    const std::vector<float>& SegmentEnds() const { return segmentEnds_; }

protected:
    bool Startup() override;
    void ApplyAt(float progress, long long loop) override;

private:
    Getter getter_;
    Setter setter_;
    glm::vec3 start_{0.0f};
    std::vector<glm::vec3> offsets_;
    std::vector<float> segmentEnds_;
};

} // namespace engine

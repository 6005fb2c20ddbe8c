#pragma once
// A rotation tween over Euler angles in degrees (x, y, z), read and written through a getter and a
// setter. Each update sets the angles to start + change × eased progress, where the change per axis
// is end − start wrapped into [−180, 180] (Fast: the short way round) or left as it is (Beyond360:
// 0 → 720 turns twice).

#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {

enum class RotateMode { Fast, Beyond360 };

class EulerTween final : public Tween {
public:
    using Getter = std::function<glm::vec3()>;
    using Setter = std::function<void(const glm::vec3&)>;

    EulerTween(TweenManager& manager, Getter getter, Setter setter, const glm::vec3& end, float duration,
               RotateMode mode);

    const glm::vec3& StartAngles() const { return start_; }
    const glm::vec3& Change() const { return change_; }

protected:
    bool Startup() override;
    void ApplyAt(float progress, long long loop) override;

private:
    Getter getter_;
    Setter setter_;
    glm::vec3 end_;
    RotateMode mode_;
    glm::vec3 start_{0.0f};
    glm::vec3 change_{0.0f};
};

} // namespace engine

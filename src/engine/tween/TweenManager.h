#pragma once
// The tween manager owns every running tween and sequence and drives them once per frame.
//
// Update(dt, unscaledDt) runs the top-level tweens in creation order, each on scaled or unscaled time
// as it was set. A tween created during the update runs from the next frame on; a tween killed or
// completed during the update is only marked (its handles read null at once) and freed after the loop.
// A tween whose target token has expired is killed silently before it is touched. The engine owns one
// manager; the last one created is reachable as TweenManager::Current() until it is destroyed.

#include "engine/tween/EulerTween.h"
#include "engine/tween/PunchTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class TweenManager {
public:
    using Vec3Getter = std::function<glm::vec3()>;
    using Vec3Setter = std::function<void(const glm::vec3&)>;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager the engine runs, or null when there is none.
    static TweenManager* Current();
    // The engine calls it when it becomes the current engine, so Current() follows it.
    void MakeCurrent();

    void Update(float dt, float unscaledDt);

    // A tween of any value with a getter and a setter (float, glm::vec2/vec3/vec4, glm::quat, Color).
    template <class T>
    Tween& To(std::type_identity_t<std::function<T()>> getter,
              std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
        return Add(
            std::make_unique<ValueTween<T>>(*this, std::move(getter), std::move(setter), end, duration));
    }
    // One axis (0 x, 1 y, ...) of a vector: every update re-reads the vector and writes that axis only.
    template <class V = glm::vec3>
    Tween& ToAxis(std::type_identity_t<std::function<V()>> getter,
                  std::type_identity_t<std::function<void(const V&)>> setter, int axis, float end,
                  float duration) {
        axis = axis < 0 ? 0 : (axis >= V::length() ? V::length() - 1 : axis);
        auto readAxis = [getter, axis] { return getter()[axis]; };
        auto writeAxis = [getter, setter = std::move(setter), axis](const float& value) {
            V v = getter();
            v[axis] = value;
            setter(v);
        };
        return To<float>(std::move(readAxis), std::move(writeAxis), end, duration);
    }
    // Euler angles in degrees.
    Tween& ToEuler(Vec3Getter getter, Vec3Setter setter, const glm::vec3& end, float duration,
                   RotateMode mode = RotateMode::Fast);
    Tween& Punch(Vec3Getter getter, Vec3Setter setter, const glm::vec3& punch, float duration,
                 int vibrato = 10, float elasticity = 1.0f);
    Sequence& CreateSequence();

    // Kill every top-level tween (and so the tweens in sequences). Returns how many were killed.
    int KillAll(bool complete = false);
    // Kill the top-level tweens and sequences whose target is `target`.
    int Kill(const std::weak_ptr<const void>& target, bool complete = false);
    // Top-level tweens and sequences that are neither completed nor killed.
    size_t ActiveCount() const;

private:
    friend class Sequence;

    template <class T> T& Add(std::unique_ptr<T> tween) {
        T& ref = *tween;
        pending_.push_back(std::move(tween));
        return ref;
    }
    // Hands a tween that has not run yet over to a sequence; null when this manager does not hold it.
    std::unique_ptr<Tween> Adopt(Tween& tween);
    void Sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> pending_; // created since the last update began
    bool updating_ = false;
};

} // namespace engine

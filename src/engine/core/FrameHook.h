#pragma once
// Systems that run inside the frame loop without being components (physics, tweens, rendering)
// register a FrameHook with the engine. Hooks run in registration order at their points of the frame:
//   FixedStep      after each fixed step's FixedUpdate pass: the physics step and its trigger calls
//   AfterRoutines  after the routine pass, before LateUpdate: the tweens
//   Render         last, after the end-of-frame destroys and scene load

namespace engine {

class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void FixedStep(float fixedDeltaTime) { (void)fixedDeltaTime; }
    virtual void AfterRoutines(float deltaTime, float unscaledDeltaTime) {
        (void)deltaTime;
        (void)unscaledDeltaTime;
    }
    virtual void Render() {}
};

} // namespace engine

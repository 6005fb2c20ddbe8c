#pragma once
// The systems outside the node tree that a frame runs, each at its own named stage of Engine::Step:
//   physics       each fixed step, after FixedUpdate: the physics step and its trigger calls (the
//                 engine's PhysicsSystem unless a stand-in is set)
//   network poll  after the tweens, before LateUpdate: HTTP completions, then the native side's
//                 messages (the desktop native host), in the order they were added
//   render        last, after the end-of-frame destroys and scene load: the one renderer set
// Routines and delayed calls, and tweens, are the engine's own stages (its RoutineScheduler and
// TweenManager).

namespace engine {

class PhysicsStage {
public:
    virtual ~PhysicsStage() = default;
    virtual void FixedStep(float fixedDeltaTime) = 0;
};

class NetworkPollStage {
public:
    virtual ~NetworkPollStage() = default;
    // Delivers what came in since the last frame.
    virtual void PollNetwork(float unscaledDeltaTime) = 0;
};

class RenderStage {
public:
    virtual ~RenderStage() = default;
    virtual void Render() = 0;
};

} // namespace engine

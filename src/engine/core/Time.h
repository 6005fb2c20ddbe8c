#pragma once
// The engine's time for the current frame.
//
// Each frame the loop hands in the real time that passed (the raw delta). From it:
//   unscaledDeltaTime = raw delta                      unscaledTime += unscaledDeltaTime
//   deltaTime = min(raw delta, maximumDeltaTime) * timeScale        time += deltaTime
// The clamp keeps one slow frame (a hitch, a breakpoint) from turning into a huge game step.
// timeScale 0 pauses game time: deltaTime is 0, no fixed steps run, game-time waits and tweens stop.
// Fixed steps accumulate the scaled delta and run in steps of fixedDeltaTime; while they run,
// DeltaTime() reads fixedDeltaTime and GameTime() reads fixedTime, as a FixedUpdate expects.
//
// Game code reads the current engine's time through the static accessors (Time::DeltaTime() ...).
// The scale is written only by the engine's PauseStack (PauseStack.h): 0 while any pause is on it,
// else the game's own scale (SetTimeScale).

namespace engine {

class PauseStack;

class Time {
public:
    // Scaled game time at the start of this frame (seconds). Doubles keep long sessions precise.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double realtimeSinceStartup = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    // Fixed steps per frame are capped too, so a long frame cannot spiral into ever more steps.
    int maximumFixedStepsPerFrame = 20;
    long long frameCount = 0;
    bool inFixedStep = false;

    // Applies one frame's raw delta (negative deltas count as 0). Returns the scaled delta.
    float BeginFrame(double rawDelta);
    // Takes the frame's scaled delta into the fixed-step accumulator and returns how many fixed
    // steps are due this frame (at most maximumFixedStepsPerFrame; the excess is dropped).
    int TakeFixedSteps();
    // Marks one fixed step as running (advances fixedTime) or finished.
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep = false; }
    double fixedAccumulator() const { return accumulator_; }
    // 0 while something pauses the game, else the game's own scale.
    float timeScale() const { return timeScale_; }

    // The current engine's values (zeros when no engine runs).
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static double GameTime();
    static double UnscaledTime();
    static double FixedTime();
    static float TimeScale();
    // The game's own scale (the current engine's PauseStack::SetGameScale): it applies while
    // nothing pauses. Negative scales are refused with a warning; 0 stops the game's time too.
    static void SetTimeScale(float scale);
    static double RealtimeSinceStartup();
    static long long FrameCount();
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

private:
    friend class PauseStack;
    float timeScale_ = 1.0f;
    double accumulator_ = 0.0;
};

} // namespace engine

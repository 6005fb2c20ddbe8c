/*
 * Turns the raw frame delta into scaled, unscaled and fixed-step time. BeginFrame must run first
 * in a frame, because TakeFixedSteps adds the deltaTime it computed; a second TakeFixedSteps in
 * the same frame would count that delta twice. Each step due is then bracketed by BeginFixedStep
 * and EndFixedStep. The static accessors read the current engine's Time and fall back to fixed
 * values when there is none.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/PauseStack.h"

namespace engine {

namespace {
// Float deltas summed into doubles leave tiny errors; a step that is due within this much counts.
constexpr double kStepEpsilon = 1e-7;

Time* CurrentTime() {
    Engine* e = Engine::Current();
    return e != nullptr ? &e->time() : nullptr;
}
} // namespace

float Time::BeginFrame(double rawDelta) {
    // With 0.0 as the first argument, a NaN delta also becomes 0.
    const double raw = std::max(0.0, rawDelta);
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(raw);
    unscaledTime += raw;
    realtimeSinceStartup += raw;
    // At the defaults a raw delta of 0.5 gives unscaledDeltaTime 0.5 but deltaTime 0.333; a scale
    // of 0.5 halves the latter to 0.167. The clamp comes before the scale, so deltaTime can exceed
    // maximumDeltaTime when the scale is above 1.
    const double clamped = std::min(raw, static_cast<double>(maximumDeltaTime));
    deltaTime = static_cast<float>(clamped * timeScale_);
    time += deltaTime;
    return deltaTime;
}

int Time::TakeFixedSteps() {
    accumulator_ += deltaTime;
    // Emptying the accumulator here prevents a burst of saved-up steps once a positive step length
    // returns.
    if (fixedDeltaTime <= 0.0f) {
        accumulator_ = 0.0;
        return 0;
    }
    const double step = fixedDeltaTime;
    int steps = 0;
    // With a step of 0.02, an accumulator of 0.05 yields 2 steps and carries 0.01 into the next
    // frame.
    while (accumulator_ + kStepEpsilon >= step && steps < maximumFixedStepsPerFrame) {
        accumulator_ -= step;
        ++steps;
    }
    // For example, 0.667 s due at a step of 0.02 runs 20 steps, drops 13 and keeps about 0.0067.
    if (accumulator_ + kStepEpsilon >= step) {
        accumulator_ = std::fmod(accumulator_, step); // over the cap: drop whole steps
    }
    // A step taken within the epsilon can leave a tiny negative remainder.
    accumulator_ = std::max(0.0, accumulator_);
    return steps;
}

void Time::BeginFixedStep() {
    // Advanced before the step's code runs, so GameTime() inside the step reads the time at the
    // step's end.
    fixedTime += fixedDeltaTime;
    inFixedStep = true;
}

float Time::DeltaTime() {
    const Time* t = CurrentTime();
    if (t == nullptr) {
        return 0.0f;
    }
    return t->inFixedStep ? t->fixedDeltaTime : t->deltaTime;
}
float Time::UnscaledDeltaTime() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->unscaledDeltaTime : 0.0f;
}
float Time::FixedDeltaTime() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->fixedDeltaTime : 0.02f;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero, negative and NaN lengths all fail this comparison and leave the old value.
    if (Time* t = CurrentTime(); t != nullptr && seconds > 0.0f) {
        t->fixedDeltaTime = seconds;
    }
}
double Time::GameTime() {
    const Time* t = CurrentTime();
    if (t == nullptr) {
        return 0.0;
    }
    return t->inFixedStep ? t->fixedTime : t->time;
}
double Time::UnscaledTime() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->unscaledTime : 0.0;
}
double Time::FixedTime() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->fixedTime : 0.0;
}
float Time::TimeScale() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->timeScale_ : 1.0f;
}
void Time::SetTimeScale(float scale) {
    // timeScale_ is not written here, since a pause may be holding it at 0; without a current
    // PauseStack the call does nothing.
    if (PauseStack* pauses = PauseStack::Current()) {
        pauses->SetGameScale(scale);
    }
}
double Time::RealtimeSinceStartup() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->realtimeSinceStartup : 0.0;
}
long long Time::FrameCount() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->frameCount : 0;
}
float Time::MaximumDeltaTime() {
    const Time* t = CurrentTime();
    return t != nullptr ? t->maximumDeltaTime : 1.0f / 3.0f;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (Time* t = CurrentTime(); t != nullptr && seconds > 0.0f) {
        t->maximumDeltaTime = seconds;
    }
}

} // namespace engine

#pragma once
// One race of the "Game" scene without a window: loads the scene, puts the autopilot on the
// player, answers every revive offer (or declines it) and steps the engine at a fixed rate until
// the success or fail box would open — or plays a replay: its steering, taps and frames. The first scene's
// long-lived objects must exist.

#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/core/Component.h"
#include "race/Replay.h"

namespace engine {
class Engine;
}

// A tool's hand on the race's boxes: it hears the hub's box events after the race screen has
// opened its box, and answers each revive offer `answerDelay` seconds later, reviving as a paid
// advert would (RecoverBox::Recover) or declining (RecoverBox::OnExitBtn). Without an answer the
// offer waits for the box's own buttons and countdown.
class RaceOfferAnswer : public engine::Component {
public:
    // True: take the revive; false: decline it. Empty: leave the box to itself.
    std::function<bool()> answer;
    float answerDelay = 1.0f;

    int recoverOffers = 0;
    bool isFailed = false;
    bool isSucceeded = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Connection recover_, fail_, success_;
};

// The race's result as the race's recorder took it (race/Replay.h).
using RaceResult = ReplayResult;

class HeadlessRace {
public:
    explicit HeadlessRace(engine::Engine& engine) : engine_(engine) {}

    bool revive = true;
    double frameSeconds = 1.0 / 60.0;
    // A race that has not ended by then stops (a stuck race must not hang a tool).
    int maxFrames = 60 * 60 * 20;
    // Called after every frame the race steps, the scene's first included (it is drawn too).
    std::function<void()> onFrame;
    // Plays this replay instead of the autopilot: its seed, clock, steering, frames and taps (the
    // level and theme are the caller's to set). The race stops where the replay's frames end.
    const Replay* replay = nullptr;

    // Loads the scene for the hub's current level and runs it to its end.
    RaceResult Run();

    // Loads the scene and runs until the player ball can be steered; Step then advances one frame.
    void Start();
    // One frame; false once the race is over, or at once when the level could not be started.
    bool Step();
    // The track planned the level and laid out its road.
    bool Started() const;
    RaceResult Result() const;

private:
    void StepReplayFrame();

    engine::Engine& engine_;
    int level_ = 0;
    // The replay's frame runs still to play, and its steering and taps.
    size_t stepRun_ = 0;
    uint32_t stepInRun_ = 0;
    size_t steerRun_ = 0;
    uint32_t steerInRun_ = 0;
    size_t tap_ = 0;
    uint32_t replayStep_ = 0;
    int frames_ = 0;
    double startedAt_ = -1.0;
    double endedAt_ = -1.0;
};

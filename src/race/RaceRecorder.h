#pragma once
// RaceRecorder — writes down a race as it is raced (race/Replay.h): built with the race scene, it
// takes the game clock there, then every frame's kind, every steering the ball reads, the taps
// that change the race and the ball's path, and the result once the success or fail box opens.
// Where the game keeps best runs (`bestFolder`), a finished race better than the level's kept one
// (best rank, then time) replaces it, and the last race is kept as "last.rwr" beside them.
//
// The race seed: the scene reseeds the game's random sources with it as it is built (TakeSeed), a
// fresh one drawn from the game's source, or the replay's when a replay asked for it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "race/Replay.h"

class PlayerBall;

class RaceRecorder : public engine::Component {
public:
    engine::Handle<PlayerBall> player;

    // The folder best runs are kept in; empty (tools, tests) keeps none.
    static std::string bestFolder;
    // The level's kept run: "<folder>/best-<level>.rwr".
    static std::string BestPath(const std::string& folder, int level);
    // The kept run of a level, if there is one this build can play.
    static std::optional<Replay> LoadBest(int level);

    // The seed the next race is raced on: the one a replay asked for, else one drawn from the game's
    // source. Reseeds the game's sources with it.
    static uint64_t TakeSeed();
    static void PlayNextOnSeed(uint64_t seed);

    // The recorder of the race running now, if any.
    static RaceRecorder* Current();
    // True while the race runs: the game steps it in whole frames of 1/60 s.
    static bool Racing();

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    const Replay& replay() const { return replay_; }
    bool ended() const { return ended_; }
    // Set once the race has its first touch.
    bool started() const { return startedAt_ >= 0.0; }
    double startedAt() const { return startedAt_; }
    // The frame that built the race.
    long long buildFrame() const { return buildFrame_; }
    // Frames since the build (1 in the first frame the race runs).
    uint32_t StepNow() const;

    // Called by the scene as it is built.
    void SetSeed(uint64_t seed) { replay_.seed = seed; }

private:
    void Tap(Replay::Tap tap);
    void RecordStep();
    void End(bool finished);
    void Finish();
    void KeepBest();

    Replay replay_;
    long long buildFrame_ = 0;
    long long lastStepFrame_ = 0;
    long long endFrame_ = -1;
    double startedAt_ = -1.0;
    double endedAt_ = -1.0;
    bool ended_ = false;
    bool finishedRace_ = false;
    bool resultTaken_ = false;
    engine::Connection recover_, fail_, success_, shield_;
};

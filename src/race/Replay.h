#pragma once
// A race as a file: what it was raced on (the race's seed, level, theme, the game clock where it
// started) and what the player did — the steering the ball read each time it looked at the
// pointer, what kind of step each frame was (running, standing still, no time at all), and the
// taps that changed the race (a revive taken, a revive declined, the shield try-out) — then the
// path the ball took, for a ghost, and the result the race gave. Played on the same build it gives
// the same race, byte for byte. docs/replays.md has the format.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/SteerInput.h"

struct ReplayResult {
    int level = 0;
    bool finished = false;
    int rank = 0;
    int gold = 0;
    int crashes = 0;
    // From the first touch to the box.
    double raceSeconds = 0.0;
    int frames = 0;

    // {"level":N,"finished":bool,"rank":r,"gold":g,"crashes":c,"raceSeconds":s,"frames":f}
    std::string ToJson() const;
    // Best rank first (a finished race before an unfinished one), then the shorter time.
    bool BetterThan(const ReplayResult& other) const;
};

struct Replay {
    // The file's layout; a reader refuses any other.
    static constexpr int kFormat = 1;
    // The build that recorded it (the game's version and the race's revision); races of another
    // build may differ, so a reader refuses it.
    static const char* Build();

    enum class StepKind : uint8_t {
        Run = 0,    // a frame of 1/60 s
        Still = 1,  // a frame of 1/60 s while the game stood still (paused, an advert)
        NoTime = 2, // a frame with no time at all (the window in the background)
    };
    enum class Tap : uint8_t {
        Revive = 0,  // the revive offer taken
        Decline = 1, // the offer declined (or its countdown ran out); the fail box
        Shield = 2,  // the shield try-out taken at the start
    };
    struct StepRun {
        StepKind kind = StepKind::Run;
        uint32_t count = 0;
    };
    struct SteerRun {
        SteerInput input;
        uint32_t count = 0;
    };
    struct TapAt {
        // Frames after the one that built the race (the first frame it ran is 1).
        uint32_t step = 0;
        Tap tap = Tap::Revive;
    };
    // The ball's place every kGhostSeconds of race time from the first touch (in 1/64 units).
    static constexpr double kGhostSeconds = 0.1;
    struct GhostPoint {
        float x = 0.0f;
        float z = 0.0f;
    };

    uint64_t seed = 0;
    int level = 0;
    int theme = 0;
    // What the profile allowed as the race started: revives before the fail box (beyond the first
    // level, which always offers one), and whether revives were unlimited.
    int reviveAllowance = 0;
    bool unlimitedRevives = false;
    // The game clock right after the frame that built the race.
    double time = 0.0;
    double unscaledTime = 0.0;
    double fixedTime = 0.0;
    double fixedAccumulator = 0.0;
    int64_t frameCount = 0;

    std::vector<StepRun> steps;
    std::vector<SteerRun> steering;
    std::vector<TapAt> taps;
    std::vector<GhostPoint> ghost;
    ReplayResult result;

    // Frames after the build, the sum of the step runs.
    uint32_t StepCount() const;
    void AddStep(StepKind kind);
    void AddSteer(const SteerInput& input);

    std::string Encode() const;
    // Nothing, with a line for the user in *error, for a file of another build or format, or one
    // that is damaged (cut short, changed, not a replay at all).
    static std::optional<Replay> Decode(std::string_view bytes, std::string* error);

    // The file's whole contents; false with *error when it cannot be read or written.
    static std::optional<Replay> Load(const std::string& path, std::string* error);
    bool Save(const std::string& path, std::string* error) const;
};

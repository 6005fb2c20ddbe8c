#pragma once
// GhostBall — the player's best run of the level, raced again beside the player: a see-through
// ball that goes where the ball of the kept replay went at the same race time (from the first
// touch), touching nothing and drawing nothing from the game's random source, so the race is the
// same with or without it. At each progress marker (a quarter, a half and three quarters of the
// road, and the end point) the player's time there is set against the ghost's: "+0.8 s" behind,
// "−1.2 s" ahead, shown for two seconds.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "race/Replay.h"

namespace engine {
class Node;
class Text;
} // namespace engine
class PlayerBall;
class RaceRecorder;

class GhostBall : public engine::Component {
public:
    engine::Handle<PlayerBall> player;
    engine::Handle<RaceRecorder> recorder;
    // The ghost's ball (moved) and the gap's label (shown at the markers), both optional.
    engine::Handle<engine::Node> model;
    engine::Handle<engine::Text> gapText;
    std::vector<Replay::GhostPoint> path;
    float height = 0.35f;
    float gapSeconds = 2.0f;

    static constexpr int kMarkers = 4;

    // The ghost's place (x, z) `seconds` after its first touch: between the two points about it,
    // the last one after its end.
    static glm::vec2 PlaceAt(const std::vector<Replay::GhostPoint>& path, double seconds);
    // When the ghost first reached `z`; nothing if it never did.
    static std::optional<double> TimeAt(const std::vector<Replay::GhostPoint>& path, float z);
    // "+0.8 s" for a player behind the ghost, "−1.2 s" (a minus sign) ahead; tenths, rounded.
    static std::string GapText(double seconds);

    // The ghost of the next race, when a tool names one: used in place of the level's kept run.
    static void RaceNextAgainst(std::optional<Replay> ghost);
    static std::optional<Replay> TakeNextGhost();

    void LateUpdate() override;

    // The markers passed so far.
    int markersPassed() const { return marker_; }
    // The last gap shown (player minus ghost, seconds).
    double lastGap() const { return lastGap_; }

private:
    int marker_ = 0;
    double lastGap_ = 0.0;
    double gapShownAt_ = -1.0;
};

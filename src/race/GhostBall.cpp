#include "race/GhostBall.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "race/PlayerBall.h"
#include "race/RaceRecorder.h"

namespace {

std::optional<Replay> gNextGhost;

} // namespace

void GhostBall::RaceNextAgainst(std::optional<Replay> ghost) {
    gNextGhost = std::move(ghost);
}

std::optional<Replay> GhostBall::TakeNextGhost() {
    std::optional<Replay> ghost = std::move(gNextGhost);
    gNextGhost.reset();
    return ghost;
}

glm::vec2 GhostBall::PlaceAt(const std::vector<Replay::GhostPoint>& path, double seconds) {
    if (path.empty()) {
        return {0.0f, 0.0f};
    }
    const double at = std::max(0.0, seconds / Replay::kGhostSeconds);
    const size_t i = static_cast<size_t>(at);
    if (i + 1 >= path.size()) {
        return {path.back().x, path.back().z};
    }
    const float f = static_cast<float>(at - static_cast<double>(i));
    const Replay::GhostPoint& a = path[i];
    const Replay::GhostPoint& b = path[i + 1];
    return {a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f};
}

std::optional<double> GhostBall::TimeAt(const std::vector<Replay::GhostPoint>& path, float z) {
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i].z >= z) {
            if (i == 0) {
                return 0.0;
            }
            const float z0 = path[i - 1].z;
            const double f = path[i].z > z0 ? (z - z0) / (path[i].z - z0) : 1.0;
            return (static_cast<double>(i - 1) + f) * Replay::kGhostSeconds;
        }
    }
    return std::nullopt;
}

std::string GhostBall::GapText(double seconds) {
    const long tenths = std::lround(std::fabs(seconds) * 10.0);
    // A gap that rounds to nothing is shown as level, without a sign.
    const char* sign = tenths == 0 ? "" : (seconds > 0.0 ? "+" : "\u2212");
    return fmt::format("{}{}.{} s", sign, tenths / 10, tenths % 10);
}

void GhostBall::LateUpdate() {
    const RaceRecorder* rec = recorder.Get();
    const PlayerBall* ball = player.Get();
    if (rec == nullptr || ball == nullptr || path.empty()) {
        return;
    }
    const double now = node().engine().time().time;
    const double since = rec->started() ? now - rec->startedAt() : 0.0;
    if (engine::Node* m = model.Get()) {
        const glm::vec2 place = PlaceAt(path, since);
        m->SetPosition({place.x, height, place.y});
    }
    if (!rec->started() || rec->ended()) {
        return;
    }
    const float end = ball->EndPoint();
    while (marker_ < kMarkers && end > 0.0f &&
           ball->Distance() >= end * static_cast<float>(marker_ + 1) / static_cast<float>(kMarkers)) {
        const float z = end * static_cast<float>(marker_ + 1) / static_cast<float>(kMarkers);
        ++marker_;
        if (const std::optional<double> ghostAt = TimeAt(path, z)) {
            lastGap_ = since - *ghostAt;
            gapShownAt_ = now;
            engine::Log::Info(
                fmt::format("Ghost: marker {} of {}, {}", marker_, kMarkers, GapText(lastGap_)));
            if (engine::Text* text = gapText.Get()) {
                text->SetText(GapText(lastGap_));
                text->node().SetActive(true);
            }
        }
    }
    if (gapShownAt_ >= 0.0 && now - gapShownAt_ >= gapSeconds) {
        gapShownAt_ = -1.0;
        if (engine::Text* text = gapText.Get()) {
            text->node().SetActive(false);
        }
    }
}

#pragma once
// The race's effects, built from particle systems (engine::ParticleSystem) and a few blended
// pictures: each function fills a node the ball's assembly or a template made, and each plays
// when its node is shown (the systems play on enable).
//
//   speed effect   flames and sparks streaming back from the ball, a flash ring: its Animator's
//                  "AddSpeed" clip swells the glow and lets it settle
//   wind streaks   white streaks rushing past the camera while the streak sweeps down the road
//   trail          a soft ribbon the ball leaves on the road
//   fire           the flames of the finishing shot
//   crash          a flash, sparks thrown up and falling back, a puff of smoke, shards
//   coin sparkle   a flash and gold glitter where a coin was picked up
//   fireworks      bursts in the look's colours over the finish target, one after another

#include "engine/core/Templates.h"

namespace engine {
class Node;
}

namespace effects {

// The pictures of the effects (tools/artgen draws them from assets/Art/Game/Fx).
inline constexpr const char* kSpark = "Game/Fx/spark";
inline constexpr const char* kStreak = "Game/Fx/streak";
inline constexpr const char* kFlame = "Game/Fx/flame";
inline constexpr const char* kRing = "Game/Fx/ring";
inline constexpr const char* kSmoke = "Game/Fx/smoke";
inline constexpr const char* kStar = "Game/Fx/star";

// The state name of the speed effect's animation.
inline constexpr const char* kAddSpeedState = "AddSpeed";

void BuildSpeedEffect(engine::Node& node);
void BuildTrail(engine::Node& node);
void BuildFire(engine::Node& node);
void BuildFireworks(engine::Node& node);
engine::Template CrashEffectTemplate();
engine::Template WindStreakTemplate();
engine::Template CoinSparkleTemplate();

} // namespace effects

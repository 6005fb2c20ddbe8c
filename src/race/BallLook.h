#pragma once
// How a ball's skin is lit, shared by the race and the art tool that draws the balls' icons from
// the same skins (tools/artgen/Balls.cpp), so a ball in the shop looks as it does on the road.
//
// The race has no sun: meshes get the ambient light, a little stronger on faces turned up
// (MeshFragment.glsl: ambient × (0.8 + 0.35 n.y)), and the balls a rim on their outline. A skin
// would come out at under half its colour, so the balls' material colour lifts it: white on top
// of a ball shows white, its sides about 70 %, its underside about 40 %.

namespace balls {

// The race's ambient light (engine::RenderSettings::ambientLight, grey).
inline constexpr float kAmbient = 0.4f;
// The ball's material colour (all three channels), times the skin.
inline constexpr float kSkinLift = 2.2f;

// Where the shop's ball icons are seen from, as a direction from the ball (x, y, z; normalised
// where used): behind and above, as the race's camera sees the ball.
inline constexpr float kIconEye[3] = {0.0f, 0.36f, -1.0f};

} // namespace balls

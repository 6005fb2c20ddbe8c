#pragma once
// The race's templates for every road theme, registered under the paths the track loads them by:
//   "Game/RoadSkin/{n}"        a 5-unit road piece: five lanes, lane marks and kerbs (textured
//                              "Game/RoadSkin/{n}/road", ".../kerb") and the near ground (".../ground")
//   "Game/Skybox/{n}"          the sky material (its "_Tint" is also the fog colour)
//   "Game/Scenery/{n}/Ground"  the far ground of the theme (ThemeScenery)
//   "Game/Scenery/{n}/Block{k}" a 40-unit stretch of the props beside the road (ThemeScenery)
//   "Game/ObjType/{n}/{kind}"  every object kind, and "Gold_Cell" for a coin
// with n the theme number (RoadSkin). Shapes are the same in every theme, colours are the theme's
// (ThemePalette). docs/track.md draws each shape and its lanes.

#include "engine/core/Templates.h"

// Registers all of them; registering again replaces them. Scene builders and tests call it.
void RegisterTrackTemplates();
void RegisterRoadSkinTemplates();
void RegisterRoadObjectTemplates();
void RegisterSceneryTemplates();
// "Game/Track/StartLine", "Game/Track/FinishLine" and "Game/Track/FinishGate" (FinishTemplates.cpp).
void RegisterFinishTemplates();

// The stadium's side decoration for SideCubesMgr: a stand on either side of the road.
engine::Template SideCubeTemplate();

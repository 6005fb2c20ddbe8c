#pragma once
// The place around the road of the theme in use: its ground, reaching to the horizon, and rows of
// props beside the road (buildings, palms, grandstands, towers …) that stream along with it.
//
//   "Game/Scenery/{n}/Ground"    the far ground: kept under the player, its place snapped to
//                                GroundStep so that it never seems to slide
//   "Game/Scenery/{n}/Block{k}"  a stretch of props BlockLength long (k = 0, 1, … as many as the
//                                theme registers); BlockCount blocks stand end to end from the
//                                player's distance on, block i of variant i mod the variants
//
// A block the player has left more than BlockBehind behind moves to the front of the row (one a
// frame at most, like the road's pieces). RoadMgr calls Init whenever it lays out a theme: the
// scenery of an earlier theme goes at once. A theme without templates has no scenery.

#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "track/RoadSkin.h"

namespace engine {
class Node;
}

class ThemeScenery : public engine::Component {
public:
    // Parent of the ground and the blocks; distances run along its local z.
    engine::Handle<engine::Node> root;
    int BlockCount = 6;
    float BlockLength = 40.0f;
    float BlockBehind = 30.0f;
    float GroundStep = 20.0f;

    // Clears the scenery of an earlier theme and lays out skin's from the player's distance on.
    void Init(RoadSkin skin);
    void Update() override;

    engine::Node* ground() const { return ground_.Get(); }
    // The blocks in creation order.
    const std::vector<engine::Handle<engine::Node>>& blocks() const { return blocks_; }

private:
    void Clear();
    void PlaceGround(float distance);

    engine::Handle<engine::Node> ground_;
    std::vector<engine::Handle<engine::Node>> blocks_;
    // Where the next block moved to the front goes, and which block moves next.
    float frontZ_ = 0.0f;
    int willMove_ = 0;
};

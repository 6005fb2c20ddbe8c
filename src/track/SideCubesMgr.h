#pragma once
// The ring of decorations beside the stadium road: InitAmount copies of the decoration, SpaceZ
// apart from InitZ, each moved to the front of the row as the player leaves it behind, until the
// next place would be more than PastGate beyond the level's goal gate (DoorPos). RoadMgr calls Init whenever
// it lays out a theme; only the stadium has decorations, and laying out another theme clears them.

#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "track/RoadSkin.h"

namespace engine {
class Node;
}

class SideCubesMgr : public engine::Component {
public:
    // Parent of the decorations.
    engine::Handle<engine::Node> root;
    // The decoration.
    engine::Template itemTemplate;
    int InitAmount = 10;
    float InitZ = 30.0f;
    float SpaceZ = 32.0f;
    float PastGate = 40.0f;

    // The decorations in creation order.
    std::vector<engine::Handle<engine::Node>> itemList;
    float playerLastPiecePosZ = 0.0f;
    float LoopTotalLength = 0.0f;
    bool isUpdate = false;
    int movePieceCount = 0;
    int willMoveIndex = 0;

    // Clears the decorations of an earlier theme; lays out the row only for QiuChang.
    void Init(RoadSkin skin);
    void Update() override;

private:
    void Clear();
};

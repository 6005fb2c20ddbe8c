#pragma once
// The spawner of road objects (one per race). RoadMgr hands it one row of a segment's object table
// at a time; it creates the object from the road skin's template under cubeRoot, at the row's
// distance from the level's start, and lays the row of coins the plan bound to an obstacle.

#include <memory>
#include <string>

#include "config/CurveObjCfg.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}
struct CubeGoldInfo;

class RoadObj_Logic : public engine::Component {
public:
    // Parent of every spawned object, coins included; distance runs along its local z.
    engine::Handle<engine::Node> cubeRoot;
    // Further parents of the scene's set-up; nothing is placed under them.
    engine::Handle<engine::Node> rampRoot;
    engine::Handle<engine::Node> speedRoot;
    engine::Handle<engine::Node> goldRoot;
    // Distance between neighbouring coins of one row.
    float goldSpace = 2.0f;

    // "Game/ObjType/{roadType}/{kind}"; kind is an ObjType name or "Gold_Cell".
    static std::string TemplatePath(int roadType, std::string_view kind);

    // Creates the object of objCfg at baseDistance + X_Distance, and its coins when goldInfo is set.
    void New(float baseDistance, int roadType, const CubeGoldInfo* goldInfo,
             const std::shared_ptr<const CurveObjCfg>& objCfg);
    // An instance of the template under parent at local (0, 0, posZ), rotation zero, scale one,
    // active. A missing template gives the engine's placeholder (and its error line).
    engine::Node* SetParent(engine::Node& parent, const std::string& templatePath, float posZ);
    // Destroys every child of cubeRoot at once.
    void ClearAllObjs();
};

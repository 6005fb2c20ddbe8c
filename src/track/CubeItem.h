#pragma once
// On the root of every obstacle, letter shape and swinging figure (kinds 1–22): placement by kind,
// the moving block's sweep, the figure's swing, and removal behind the player.

#include <memory>

#include "config/CurveObjCfg.h"
#include "engine/Handle.h"
#include "track/RoadObjItem.h"

namespace engine {
class Node;
class Tween;
} // namespace engine

class CubeItem : public RoadObjItem {
public:
    // The row the object was made from.
    std::shared_ptr<const CurveObjCfg> cfg;
    // The running sweep of a moving block.
    engine::Handle<engine::Tween> moveSeq;
    // The running swing of a figure.
    engine::Handle<engine::Tween> manLoopSeq;
    // The figure's pivot (set by the template); the swing turns it about the road's forward axis.
    engine::Handle<engine::Node> manRotateTrans;

    // Keeps the row, puts the object sideways by kind at height 0 (distance unchanged) and starts
    // its movement or swing where the row has one.
    void Show(std::shared_ptr<const CurveObjCfg> objCfg);

    // Where a kind stands sideways: the wide kinds at their fixed place, the others in their lane.
    static float PosX(const CurveObjCfg& row);

private:
    void StartMove();
    void Move();
    void StartManSwing();
    // One swing to angle and back; every later swing of a figure in the middle lane picks its
    // side anew.
    void ManSwing(float angle, bool loop);
};

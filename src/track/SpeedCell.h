#pragma once
// On the root of a speed pad: placement in its lane and removal behind the player.

#include <memory>

#include "config/CurveObjCfg.h"
#include "track/RoadObjItem.h"

class SpeedCell : public RoadObjItem {
public:
    std::shared_ptr<const CurveObjCfg> cfg;

    // Keeps the row; the pad goes to its lane at height 0, its distance unchanged.
    void Show(std::shared_ptr<const CurveObjCfg> objCfg);
};

#pragma once
// On the root of a coin: placement in its obstacle's lane and removal behind the player.

#include "config/CurveObjCfg.h"
#include "engine/core/Templates.h"
#include "track/RoadObjItem.h"

class GoldItem : public RoadObjItem {
public:
    // A coin lies in the lane of the obstacle row it belongs to (after the fixed-lane rule, so the
    // coins of a Cube7_Lock are in lane 1, the way through), at height 0.
    void Show(const CurveObjCfg& cubeCfg);

    // Left where the coin was picked up (a sparkle that removes itself behind the player); may
    // be empty.
    engine::Template collectEffect;
};

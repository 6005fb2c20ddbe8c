#pragma once
// What every object on the road shares: it removes itself once the running player is more than
// GameConst::ObjDestroyDis past it. Its distance is its world z, as the player's is.

#include "engine/core/Component.h"

class RoadObjItem : public engine::Component {
public:
    // Cleared when the object has asked to be destroyed, so it asks once.
    bool isNotDestroy = true;

    void Update() override;
};

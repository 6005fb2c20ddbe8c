#pragma once
// A crash effect left on the road: removed behind the player like the road's objects.

#include "track/RoadObjItem.h"

class DieEffect : public RoadObjItem {};

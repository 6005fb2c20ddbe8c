#pragma once
// On the root of every ramp: the ramp's removal behind the player. Its contact part is the
// RampCell under the ramp's "Ramp" node.

#include "track/RoadObjItem.h"

class RampItem : public RoadObjItem {};

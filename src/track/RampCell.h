#pragma once
// On a ramp's trigger collider. It sits among the children of the ramp's "Ramp" node, and its
// local x is the lane the ramp is ridden in.

#include "engine/core/Component.h"

class RampCell : public engine::Component {};

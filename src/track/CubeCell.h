#pragma once
// On every collider of an obstacle that stops racers; those colliders lie on the "CubeCell" layer,
// which the computer racers' look-ahead rays test.

#include "engine/core/Component.h"

class CubeCell : public engine::Component {};

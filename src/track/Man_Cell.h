#pragma once
// Marks the root of a swinging figure; the swing itself is CubeItem's.

#include "engine/core/Component.h"

class Man_Cell : public engine::Component {};

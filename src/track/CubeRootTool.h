#pragma once
// A marker the object templates may carry; it does nothing.

#include "engine/core/Component.h"

class CubeRootTool : public engine::Component {};

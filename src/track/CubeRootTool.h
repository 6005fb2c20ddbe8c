#pragma once
// A marker the object templates may carry; it does nothing.

#include "platform/core/Component.h"

class CubeRootTool : public engine::Component {};

#pragma once
// Everything game code needs from the engine core, in one include.

#include "platform/core/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/PauseStack.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"

#pragma once
// Everything game code needs from the engine core, in one include.

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/PauseStack.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"

/*
 * Hands its tree's root to the engine's keep-alive call on creation.
 */
#include "framework/DontDestroyOnLoad.h"

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

void DontDestroyOnLoad::Awake() {
    engine::DontDestroyOnLoad(node().root());
}

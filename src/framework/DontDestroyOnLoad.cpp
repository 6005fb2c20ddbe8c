/*
 * Hands the root to the engine, so the node's ancestors persist too.
 */
#include "framework/DontDestroyOnLoad.h"

#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"

void DontDestroyOnLoad::Awake() {
    engine::DontDestroyOnLoad(node().root());
}

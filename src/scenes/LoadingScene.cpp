/*
 * Builds the loading scene, first adding whichever long-lived objects are still absent, so that
 * building it again does not double them.
 */
#include "scenes/LoadingScene.h"

#include "config/UsedWordIds.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "framework/GameQualityMgr.h"
#include "framework/QualitySettingMgr.h"
#include "ui/kit/UiParts.h"
#include "ui/screens/loading/LoadingLayout.h"
#include "ui/screens/tips/NoADSTipsPanel.h"
#include "ui/screens/tips/TipsLayout.h"

void BuildFirstSceneObjects(engine::Scene& scene) {
    // Finding the first manager stands for both, because they are added together on one node. A
    // manager added elsewhere on its own would break that.
    if (FirstSceneOptions::placeQualityManagers &&
        engine::FindObjectOfType<QualitySettingMgr>(true) == nullptr) {
        engine::Node* quality = scene.CreateRoot("QualityMgr");
        engine::DontDestroyOnLoad(quality);
        quality->AddComponent<QualitySettingMgr>();
        quality->AddComponent<GameQualityMgr>();
    }
    if (NoADSTipsPanel::Ins == nullptr) {
        BuildTipsCanvas(scene);
    }
}

void BuildLoadingScene(engine::Scene& scene) {
    BuildFirstSceneObjects(scene);
    uiparts::EventSystemRoot(scene);
    BuildLoadingLayout(scene);
}

// This just records the builder under its name; the objects are made when the builder runs.
void RegisterLoadingScene() {
    engine::SceneManager::Register("Loading", BuildLoadingScene);
}

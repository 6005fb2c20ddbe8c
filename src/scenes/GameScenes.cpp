#include "scenes/GameScenes.h"

#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScreenScene.h"
#include "scenes/TrackTemplates.h"

void RegisterGameScenes() {
    RegisterTrackTemplates();
    RegisterLoadingScene();
    RegisterMainScreenScene();
    RegisterGameScene();
}

#include "scenes/GameScenes.h"

#include "scenes/GameScene.h"
#include "scenes/TrackTemplates.h"

void RegisterGameScenes() {
    RegisterTrackTemplates();
    RegisterGameScene();
}

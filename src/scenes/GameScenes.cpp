#include "scenes/GameScenes.h"

#include "scenes/GameScene.h"
#include "scenes/TextSpecimenScene.h"
#include "scenes/TrackTemplates.h"

void RegisterGameScenes() {
    RegisterTrackTemplates();
    RegisterGameScene();
    RegisterTextSpecimenScene();
}

/*
 * Runs the registration functions of the scenes and their templates one after another; no scene is
 * built here, since registering "Game", for one, only stores BuildGameScene under that name for a
 * later load.
 */
#include "scenes/GameScenes.h"

#include "scenes/CountryScenes.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScreenScene.h"
#include "scenes/TrackTemplates.h"
#include "scenes/TypeSheetScene.h"
#include "scenes/UiSampleScene.h"
#include "ui/screens/country/CountryLayout.h"
#include "ui/screens/pause/PauseLayout.h"
#include "ui/screens/quit/QuitLayout.h"

void RegisterGameScenes() {
    RegisterTrackTemplates();
    RegisterLoadingScene();
    RegisterMainScreenScene();
    RegisterCountryTemplates();
    RegisterCountryScenes();
    RegisterGameScene();
    RegisterPauseTemplates();
    RegisterQuitTemplates();
    RegisterTypeSheetScene();
    RegisterUiSampleScene();
}

#include "scenes/GameScenes.h"

#include "scenes/CountryTemplates.h"
#include "scenes/GameScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/MainScreenScene.h"
#include "scenes/PauseLayouts.h"
#include "scenes/TrackTemplates.h"
#include "scenes/TypeSheetScene.h"
#include "scenes/UiSampleScene.h"
#include "ui/common/Gallery.h"

void RegisterGameScenes() {
    RegisterTrackTemplates();
    RegisterLoadingScene();
    RegisterMainScreenScene();
    RegisterCountryScreens();
    RegisterGameScene();
    RegisterPauseTemplates();
    RegisterTypeSheetScene();
    RegisterUiSampleScene();
    // The race a moment after it starts.
    RegisterGalleryScreen(WithAdverts({"Race", "Game", nullptr, 2.0}));
}

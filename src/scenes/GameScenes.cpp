#include "scenes/GameScenes.h"

#include "scenes/TrackTemplates.h"

void RegisterGameScenes() { RegisterTrackTemplates(); }

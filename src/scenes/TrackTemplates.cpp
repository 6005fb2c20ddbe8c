/*
 * Registers all the race's templates by calling the four group registrations.
 */
#include "scenes/TrackTemplates.h"

void RegisterTrackTemplates() {
    RegisterRoadSkinTemplates();
    RegisterRoadObjectTemplates();
    RegisterSceneryTemplates();
    RegisterFinishTemplates();
}

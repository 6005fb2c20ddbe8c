#pragma once
// Registers every screen the gallery photographs (Gallery.h), in the order it takes them: the
// loading screen, the main screen's pop-ups, the country screens, the race with its boxes and
// moments, the pause and quit boxes, the type sheet, the kit sample and the bare race. The scenes and
// templates must be registered first (RegisterGameScenes).

void RegisterGalleryScreens();

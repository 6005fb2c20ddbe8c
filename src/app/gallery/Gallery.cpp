/*
 * Keeps the gallery's screens in one list, in registration order, which the run walks and filters
 * by word.
 */
#include "app/gallery/Gallery.h"

#include <algorithm>

namespace {
std::vector<GalleryScreen>& Screens() {
    static std::vector<GalleryScreen> screens;
    return screens;
}
} // namespace

void RegisterGalleryScreen(GalleryScreen screen) {
    auto& screens = Screens();
    const auto it = std::find_if(screens.begin(), screens.end(),
                                 [&](const GalleryScreen& s) { return s.name == screen.name; });
    // Overwriting in place keeps the screen's first turn in the order.
    if (it != screens.end()) {
        *it = std::move(screen);
    } else {
        screens.push_back(std::move(screen));
    }
}

const std::vector<GalleryScreen>& GalleryScreens() {
    return Screens();
}

bool GalleryTakes(const GalleryScreen& screen, const std::string& only) {
    // Case counts: "race" takes that group, "Race" takes names such as RaceRunning, whose group is
    // "screens".
    return only.empty() || screen.group == only || screen.name.starts_with(only);
}

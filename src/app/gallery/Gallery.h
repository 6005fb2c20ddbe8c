#pragma once
// The screens and pop-ups the gallery photographs (`rollway --gallery DIR`): each by name, with
// the scene it opens and how long it settles (game time, at 60 frames a second) before the
// picture is taken. Screens register theirs once, beside their scene's registration; a name
// registered again replaces the earlier entry.

#include <functional>
#include <string>
#include <vector>

struct GalleryScreen {
    std::string name;  // file names: <name>_<language>_<width>x<height>.png
    std::string scene; // loaded by name before the picture
    // Run after the scene is built (opens a pop-up over it); may be empty.
    std::function<void()> open;
    double settleSeconds = 0.5;
    // The race's moments ("race") or a screen ("screens"); `--gallery-only` picks a group.
    std::string group = "screens";
    // Photographed in English only (the race's moments: its texts are the screens', which the
    // gallery shows in every language).
    bool englishOnly = false;
    // Run after the picture (puts back what open changed outside the scene); may be empty.
    std::function<void()> close{};
    // Photographed with the adverts a phone lays over it: the banner, and the native slot while the
    // screen asks for it (the desktop's advert overlay); other screens are photographed without.
    bool adverts = false;
};

// Whether `--gallery-only` with this word takes the screen: its group, or the start of its name;
// an empty word takes every screen.
bool GalleryTakes(const GalleryScreen& screen, const std::string& only);

void RegisterGalleryScreen(GalleryScreen screen);
// The screen, photographed with the adverts over it.
inline GalleryScreen WithAdverts(GalleryScreen screen) {
    screen.adverts = true;
    return screen;
}
const std::vector<GalleryScreen>& GalleryScreens();

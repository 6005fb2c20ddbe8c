#pragma once
// The gallery's screens by family (GalleryScreens.cpp takes them in order), and the profile changes
// they share: each goes through the hub's own operations, as a player's play would.

#include <functional>

class UserManager;

namespace gallery {

// A screen's open that calls `open` with the hub, if there is one.
std::function<void()> WithHub(std::function<void(UserManager&)> open);
// The player's points set to `score` (the hub announces the change, as a vote's would).
void SetScore(UserManager& hub, int score);

void RegisterLoadingScreens();
void RegisterShopScreens();
void RegisterMainScreens();
void RegisterCountryScreens();
void RegisterRaceScreens();
void RegisterRaceMoments();
void RegisterObstacleGallery();
void RegisterGhostGallery();
void RegisterPauseScreens();

} // namespace gallery

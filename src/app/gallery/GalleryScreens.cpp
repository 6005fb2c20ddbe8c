#include "app/gallery/GalleryScreens.h"

#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryParts.h"
#include "profile/UserManager.h"

namespace gallery {

std::function<void()> WithHub(std::function<void(UserManager&)> open) {
    return [open = std::move(open)] {
        if (UserManager::Ins != nullptr) {
            open(*UserManager::Ins);
        }
    };
}

void SetScore(UserManager& hub, int score) {
    hub.ChangeContributionScore(score - hub.contributionScore);
}

} // namespace gallery

void RegisterGalleryScreens() {
    gallery::RegisterLoadingScreens();
    gallery::RegisterShopScreens();
    gallery::RegisterMainScreens();
    gallery::RegisterCountryScreens();
    gallery::RegisterRaceScreens();
    gallery::RegisterRaceMoments();
    gallery::RegisterObstacleGallery();
    gallery::RegisterGhostGallery();
    gallery::RegisterPauseScreens();
    // Its blocks keep their own languages: its pictures are the same in the three.
    RegisterGalleryScreen({"TypeSheet", "TypeSheet", nullptr, 0.2});
    RegisterGalleryScreen({"Sample", "UiSample", nullptr, 0.5});
    // The race a moment after it starts.
    RegisterGalleryScreen(WithAdverts({"Race", "Game", nullptr, 2.0}));
}

#pragma once
// RecoverBox — the revive offer after a crash: the race's rank and progress, the player's country
// ball, a radial countdown of 5 s, and the revive button (free on level 1, for a rewarded advert
// elsewhere). Reviving raises the hub's OnRecoverEvent (the ball comes back) and closes the box;
// declining, or the countdown running out, raises OnShowFailBoxEvent (the HUD opens the fail box)
// and closes it. While the advert it asked for is on screen the countdown waits, so a revive the
// player is paying for is not lost to the clock.

#include <array>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
namespace uikit {
class ProgressBar;
}

class RecoverBox : public engine::Component {
public:
    engine::Handle<engine::Image> countDownImg;
    engine::Handle<uikit::ProgressBar> progressSlider;
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Node> flagBall;
    // [0] shown on level 1 (free revive), [1] elsewhere (revive by advert).
    std::array<engine::Handle<engine::Node>, 2> videoList;
    float countDown = 1.0f;
    float speed = 0.2f;

    void Start() override;
    void Update() override;

    void OnRecoverBtn();
    void OnExitBtn();
    // The revive itself, once paid for: OnRecoverEvent, then the box closes. Tools answer offers
    // through it.
    void Recover();
    bool IsWaitingForAd() const { return waitingForAd_; }
    bool IsClosed() const { return closed_; }

private:
    void Close();
    bool waitingForAd_ = false;
    bool closed_ = false;
};

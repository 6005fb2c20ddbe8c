#pragma once
// What a desktop player sees of the adverts a phone would show: a full-screen advert (rewarded or
// interstitial) as an overlay with a countdown and then a close button, while the game clock stands
// still (its Advert pause on the engine's pause stack); the banner as a strip across the bottom; the native
// slot as a card in the band above it (ui/common/AdvertBands.h). It is the desktop native host's advert view
// in a window; headless runs and tests have none.

#include <functional>
#include <memory>

#include "bridge/DesktopNativeHost.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Text;
} // namespace engine

class AdvertOverlay : public engine::Component, public bridge::AdvertView {
public:
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 3.0f;

    // Builds the overlay canvas on this node and becomes the host's view until destroyed (or until
    // the host goes first).
    void Attach(const std::shared_ptr<bridge::DesktopNativeHost>& host);
    void Update() override;
    void OnDestroy() override;

    // AdvertView
    void ShowFullScreen(FullScreen kind, std::function<void()> closed) override;
    void ShowBanner(bool shown) override;
    void ShowNativeSlot(bool shown) override;

    // The close button's press.
    void Close();
    bool IsShowing() const { return showing_; }
    float remaining() const { return remaining_; }

    engine::Node* screen = nullptr;
    engine::Node* closeButton = nullptr;
    engine::Text* countdownText = nullptr;
    engine::Text* titleText = nullptr;
    engine::Node* banner = nullptr;
    engine::Node* nativeSlot = nullptr;
    // False: the banner and the native slot are never shown (the page's build).
    bool showBands = true;

private:
    std::weak_ptr<bridge::DesktopNativeHost> host_;
    std::function<void()> closed_;
    bool showing_ = false;
    float remaining_ = 0.0f;
};

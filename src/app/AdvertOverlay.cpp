#include "app/AdvertOverlay.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/common/UiKit.h"

namespace {

engine::Text* Caption(engine::Node* parent, const std::string& text, int size) {
    engine::Text* t = uikit::CentredLabel(parent, 0, uikit::style::Number(size, uikit::colour::kNavy), text);
    return t;
}

} // namespace

void AdvertOverlay::Attach(const std::shared_ptr<engine::DesktopNativeHost>& host) {
    engine::Node& root = node();
    root.AddComponent<engine::Canvas>()->sortOrder = 300;
    root.AddComponent<engine::CanvasScaler>(glm::vec2(1080.0f, 1920.0f), 0.0f);

    // The full-screen advert: it takes every press while it is up.
    engine::RectTransform* full = uikit::Element(&root, "FullScreenAdvert", {0, 0});
    full->StretchToParent();
    full->node().AddComponent<engine::Image>()->color = uikit::colour::Hex(0x0b1526, 0.96f);
    screen = &full->node();
    engine::RectTransform* title = uikit::Element(screen, "Title", {900, 120}, {0, 120});
    titleText = Caption(&title->node(), "Advert", 72);
    engine::RectTransform* count = uikit::Element(screen, "Countdown", {600, 200}, {0, -80});
    countdownText = Caption(&count->node(), "5", 160);
    engine::Button* close = uikit::CloseButton(screen);
    uikit::Pin(uikit::RectOf(close), {1, 1}, {-48, -48});
    close->AddListener([this] { Close(); });
    closeButton = &close->node();
    screen->SetActive(false);

    // The banner across the bottom and the native slot at the right, as a phone places them.
    // Neither takes presses: the game's own controls under them stay usable on the desktop.
    engine::RectTransform* strip = uikit::Element(&root, "Banner", {1080, 120});
    uikit::Pin(strip, {0.5f, 0}, {0, 0});
    auto* stripImage = strip->node().AddComponent<engine::Image>();
    stripImage->color = uikit::colour::Hex(0x0b1526, 0.9f);
    stripImage->raycastTarget = false;
    Caption(&strip->node(), "Banner advert", 44);
    banner = &strip->node();
    banner->SetActive(false);
    engine::RectTransform* card = uikit::Element(&root, "NativeSlot", {300, 420});
    uikit::Pin(card, {1, 0.5f}, {-24, 0});
    auto* cardImage = card->node().AddComponent<engine::Image>();
    cardImage->color = uikit::colour::Hex(0x0b1526, 0.9f);
    cardImage->raycastTarget = false;
    Caption(&card->node(), "Native\nadvert", 44);
    nativeSlot = &card->node();
    nativeSlot->SetActive(false);

    host_ = host;
    if (host) {
        host->SetAdvertView(this);
    }
}

void AdvertOverlay::OnDestroy() {
    if (auto host = host_.lock()) {
        host->SetAdvertView(nullptr);
    }
    if (showing_) {
        node().engine().pauses().Pop(engine::PauseReason::Advert);
    }
}

void AdvertOverlay::ShowFullScreen(FullScreen kind, std::function<void()> closed) {
    if (showing_) {
        // One advert at a time: the earlier one is closed as if by the player.
        Close();
    }
    closed_ = std::move(closed);
    showing_ = true;
    remaining_ = kind == FullScreen::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    if (titleText != nullptr) {
        titleText->SetText(kind == FullScreen::Rewarded ? "Rewarded advert" : "Advert");
    }
    node().engine().pauses().Push(engine::PauseReason::Advert);
    if (screen != nullptr) {
        screen->SetActive(true);
    }
    if (closeButton != nullptr) {
        closeButton->SetActive(false);
    }
    Update();
}

void AdvertOverlay::Update() {
    if (!showing_) {
        return;
    }
    remaining_ = std::max(0.0f, remaining_ - engine::Time::UnscaledDeltaTime());
    if (countdownText != nullptr) {
        countdownText->SetText(remaining_ > 0.0f ? std::to_string(static_cast<int>(std::ceil(remaining_)))
                                                 : "");
    }
    if (closeButton != nullptr && remaining_ <= 0.0f && !closeButton->activeSelf()) {
        closeButton->SetActive(true);
    }
}

void AdvertOverlay::Close() {
    if (!showing_) {
        return;
    }
    showing_ = false;
    node().engine().pauses().Pop(engine::PauseReason::Advert);
    if (screen != nullptr) {
        screen->SetActive(false);
    }
    if (auto done = std::move(closed_)) {
        closed_ = nullptr;
        done();
    }
}

void AdvertOverlay::ShowBanner(bool shown) {
    if (banner != nullptr) {
        banner->SetActive(shown);
    }
}

void AdvertOverlay::ShowNativeSlot(bool shown) {
    if (nativeSlot != nullptr) {
        nativeSlot->SetActive(shown);
    }
}

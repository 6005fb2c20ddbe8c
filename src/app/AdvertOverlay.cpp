#include "app/AdvertOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/common/AdvertBands.h"
#include "ui/common/UIWordItem.h"
#include "ui/kit/UiKit.h"

namespace {

// The stand-ins' words, in the language in use like every other text.
constexpr int kBannerWord = 341;
constexpr int kNativeWord = 342;
constexpr int kInterstitialWord = 343;
constexpr int kRewardedWord = 344;

// A word (wordId) or a number (text) on an advert stand-in.
engine::Text* Caption(engine::Node* parent, int wordId, int size, const std::string& text = "") {
    return uikit::CentredLabel(parent, wordId, uikit::style::Number(size, uikit::colour::kNavy), text);
}

} // namespace

void AdvertOverlay::Attach(const std::shared_ptr<bridge::DesktopNativeHost>& host) {
    engine::Node& root = node();
    auto* canvas = root.AddComponent<engine::Canvas>();
    canvas->sortOrder = 300;
    canvas->maxAspect = 1080.0f / 1920.0f; // the game's column on a wider window
    root.AddComponent<engine::CanvasScaler>(glm::vec2(1080.0f, 1920.0f), 0.0f);

    // The banner across the bottom and the native slot in the band right above it, as a phone
    // places them (adbands::): the game keeps its controls and texts out of both. Neither takes
    // presses.
    engine::RectTransform* strip =
        uikit::Element(&root, "Banner", {adbands::kCanvasWidth, adbands::kBannerHeight});
    uikit::Pin(strip, {0.5f, 0}, {0, 0});
    auto* stripImage = strip->node().AddComponent<engine::Image>();
    stripImage->color = uikit::colour::Hex(0x0b1526, 0.9f);
    stripImage->raycastTarget = false;
    Caption(&strip->node(), kBannerWord, 44);
    banner = &strip->node();
    banner->SetActive(false);
    // The slot fills its band less a small margin, so the card reads as a card over the game.
    engine::RectTransform* card =
        uikit::Element(&root, "NativeSlot", {adbands::kCanvasWidth - 48, adbands::kNativeHeight - 24});
    uikit::Pin(card, {0.5f, 0}, {0, adbands::kNativeBottom + 12});
    auto* cardImage = card->node().AddComponent<engine::Image>();
    cardImage->color = uikit::colour::Hex(0x0b1526, 0.9f);
    cardImage->raycastTarget = false;
    Caption(&card->node(), kNativeWord, 44);
    nativeSlot = &card->node();
    nativeSlot->SetActive(false);

    // The full-screen advert, drawn over the banner and the slot as a phone's would be: it takes
    // every press while it is up. Its title and countdown stay clear of the bands all the same.
    engine::RectTransform* full = uikit::Element(&root, "FullScreenAdvert", {0, 0});
    full->StretchToParent();
    full->node().AddComponent<engine::Image>()->color = uikit::colour::Hex(0x0b1526, 0.96f);
    screen = &full->node();
    engine::RectTransform* title = uikit::Element(screen, "Title", {900, 120}, {0, 120});
    titleText = Caption(&title->node(), kInterstitialWord, 72);
    engine::RectTransform* count = uikit::Element(screen, "Countdown", {600, 200}, {0, -80});
    countdownText = Caption(&count->node(), 0, 160, "5");
    engine::Button* close = uikit::CloseButton(screen);
    uikit::Pin(uikit::RectOf(close), {1, 1}, {-48, -48});
    close->AddListener([this] { Close(); });
    closeButton = &close->node();
    screen->SetActive(false);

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
        if (auto* word = titleText->node().GetComponent<UIWordItem>()) {
            word->wordId = kind == FullScreen::Rewarded ? kRewardedWord : kInterstitialWord;
            word->UpdateShow();
        }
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
    // Unscaled time, because the scale is zero while the advert is up and scaled time would never
    // advance.
    remaining_ = std::max(0.0f, remaining_ - engine::Time::UnscaledDeltaTime());
    if (countdownText != nullptr) {
        // Rounded up, so 2.1 seconds left reads 3 and the last second reads 1; at zero the text is
        // blank and the close button takes over.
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
        banner->SetActive(shown && showBands);
    }
}

void AdvertOverlay::ShowNativeSlot(bool shown) {
    if (nativeSlot != nullptr) {
        nativeSlot->SetActive(shown && showBands);
    }
}

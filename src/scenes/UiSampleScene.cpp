#include "scenes/UiSampleScene.h"

#include <string>

#include <glm/glm.hpp>

#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/common/Gallery.h"
#include "ui/common/UiKit.h"

namespace {

// Word ids of the interface table.
enum Word : int {
    kStart = 1,
    kSettings = 3,
    kGold = 4,
    kBack = 12,
    kFree = 33,
    kMusic = 24,
    kSound = 25,
    kVibration = 26,
    kSwipe = 31,
    kProgress = 32,
    kRank = 8,
    kSkins = 5,
};

using uikit::colour::Hex;

// A row of the panel: its label on the left, the returned node's right side for the control.
engine::Node* Row(engine::Node* panel, int wordId, float y) {
    engine::RectTransform* row = uikit::Element(panel, "Row", {760, 110}, {0, y});
    engine::RectTransform* text = uikit::Element(&row->node(), "Name", {400, 110});
    uikit::Pin(text, {0, 0.5f}, {0, 0});
    uikit::Label(&text->node(), wordId, uikit::type::kBody, Hex(uikit::colour::kNavy));
    return &row->node();
}

void BuildUiSample(engine::Scene&) {
    engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Node* root = engine::Node::Create("UIRoot");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.0f);

    engine::Node* sky = engine::Node::Create("Sky", root);
    sky->AddComponent<engine::RectTransform>()->StretchToParent();
    sky->AddComponent<engine::Image>("UI/Common/bg_sky");

    // The top bar: counters on the left, settings with a notice on the right.
    uikit::Pin(uikit::CurrencyCounter(root, uikit::Currency::Coin, 12480), {0, 1}, {72, -48});
    uikit::Pin(uikit::CurrencyCounter(root, uikit::Currency::Gem, 320), {0, 1}, {432, -48});
    engine::Button* gear = uikit::IconButton(root, "UI/Common/icon_gear");
    uikit::Pin(uikit::RectOf(gear), {1, 1}, {-40, -36});
    uikit::Badge(&gear->node(), 3, {50, 48});

    // The pop-up.
    engine::Image* panel = uikit::Panel(root, {920, 1260}, kSettings);
    panel->rectTransform().SetAnchoredPosition({0, 20});
    engine::Node* p = &panel->node();
    uikit::Pin(uikit::RectOf(uikit::CloseButton(p)), {1, 1}, {24, 24});
    uikit::PopIn(p, nullptr);

    const float right = 300.0f; // the controls' middle, from the row's middle
    uikit::Switch(Row(p, kMusic, 430), true, {right, 0});
    uikit::Switch(Row(p, kVibration, 310), false, {right, 0});
    uikit::MakeSlider(Row(p, kSound, 190), 360, 0.7f, {200, 0});

    engine::Node* progress = Row(p, kProgress, 70);
    uikit::MakeProgressBar(progress, 300, 0.65f, {170, 0});
    engine::RectTransform* percent = uikit::Element(progress, "Percent", {120, 80}, {390, 0});
    uikit::Label(&percent->node(), 0, uikit::type::kCaption, Hex(uikit::colour::kMuted), false, "65%");

    engine::Node* rank = Row(p, kRank, -60);
    for (int r = 1; r <= 3; ++r) {
        uikit::RankBadge(rank, r, {60.0f + 120.0f * static_cast<float>(r - 1), 0});
    }
    engine::Node* skins = Row(p, kSkins, -200);
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* ball =
            uikit::Element(skins, "Ball", {120, 120}, {20.0f + 112.0f * static_cast<float>(i), 0});
        ball->node().AddComponent<engine::Image>("UI/Ball/ball_" + std::to_string(101 + i * 5));
    }
    engine::Node* gold = Row(p, kGold, -330);
    uikit::Digits(gold, 1280, 84, {170, 0});
    engine::RectTransform* coin = uikit::Element(gold, "Coin", {80, 80}, {350, 0});
    coin->node().AddComponent<engine::Image>("UI/Common/coin");

    uikit::MakeButton(p, uikit::ButtonStyle::Secondary, kBack, {360, 136}, {-200, -500});
    engine::Button* start =
        uikit::MakeButton(p, uikit::ButtonStyle::Primary, kStart, {360, 136}, {200, -500});

    // Under the pop-up: a reward button and the steering hint with its finger.
    uikit::MakeButton(root, uikit::ButtonStyle::Reward, kFree, {440, 136}, {0, -740});
    engine::RectTransform* swipe = uikit::Element(root, "Swipe", {900, 80}, {0, -880});
    uikit::CentredLabel(&swipe->node(), kSwipe, uikit::type::kBody, Hex(uikit::colour::kNavy), false);
    // The finger taps the start button (drawn last, over everything).
    (void)start;
    uikit::MakeFingerHint(root, {330, -530});
}

} // namespace

void RegisterUiSampleScene() {
    engine::SceneManager::Register("UiSample", BuildUiSample);
    RegisterGalleryScreen({"Sample", "UiSample", nullptr, 0.5});
}

#include "scenes/UiSampleScene.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/kit/UiKit.h"

namespace {

// Word ids of the interface table.
enum Word : int {
    kStart = 1,
    kSettings = 3,
    kGold = 4,
    kBack = 12,
    kMultiplyGold = 37,
    kMusic = 24,
    kSound = 25,
    kVibration = 26,
    kSwipe = 31,
    kProgress = 32,
    kCountryRanking = 201,
    kSkins = 5,
};

using uikit::colour::Hex;

// A row of the panel (760 wide, its right edge the content's): its name on the left in a box
// `nameWidth` wide, ending with "…" where a language's word is longer; the returned node's middle
// is the row's, for the controls, which keep to its right edge.
engine::Node* Row(engine::Node* panel, int wordId, float y, float nameWidth) {
    engine::RectTransform* row = uikit::Element(panel, "Row", {760, 110}, {0, y});
    engine::RectTransform* text = uikit::Element(&row->node(), "Name", {nameWidth, 110});
    uikit::Pin(text, {0, 0.5f}, {0, 0});
    uikit::Label(&text->node(), wordId, uikit::style::Row(Hex(uikit::colour::kNavy)));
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

    // The controls end at the rows' right edge, 380 from their middle.
    constexpr float kRight = 380.0f;
    uikit::Switch(Row(p, kMusic, 430, 560), true, {kRight - 76, 0});
    uikit::Switch(Row(p, kVibration, 310, 560), false, {kRight - 76, 0});
    uikit::MakeSlider(Row(p, kSound, 190, 380), 360, 0.7f, {kRight - 180, 0});

    engine::Node* progress = Row(p, kProgress, 70, 380);
    uikit::MakeProgressBar(progress, 270, 0.65f, {kRight - 90 - 135, 0});
    engine::RectTransform* percent = uikit::Element(progress, "Percent", {90, 80}, {kRight - 45, 0});
    uikit::Label(&percent->node(), 0, uikit::style::Caption(Hex(uikit::colour::kMuted)), "65%")->alignment =
        engine::TextAnchor::MiddleRight;

    // Four badges leave the ranking's name a short box: the longer languages end it with "…".
    engine::Node* rank = Row(p, kCountryRanking, -60, 268);
    for (int r = 1; r <= 4; ++r) {
        uikit::RankBadge(rank, r, {kRight - 56 - 120.0f * static_cast<float>(4 - r), 0});
    }
    // The balls stand in the badges' columns.
    engine::Node* skins = Row(p, kSkins, -200, 268);
    for (int i = 0; i < 4; ++i) {
        engine::RectTransform* ball =
            uikit::Element(skins, "Ball", {112, 112}, {kRight - 56 - 120.0f * static_cast<float>(3 - i), 0});
        ball->node().AddComponent<engine::Image>("UI/Ball/ball_" + std::to_string(101 + i * 5));
    }
    engine::Node* gold = Row(p, kGold, -330, 400);
    engine::RectTransform* digits = uikit::Digits(gold, 1280, 84);
    digits->SetAnchoredPosition({kRight - 100 - digits->sizeDelta().x / 2, 0});
    engine::RectTransform* coin = uikit::Element(gold, "Coin", {80, 80}, {kRight - 40, 0});
    coin->node().AddComponent<engine::Image>("UI/Common/coin");

    uikit::MakeButton(
        p, {.style = uikit::ButtonStyle::Secondary, .word = kBack, .size = {360, 136}, .pos = {-200, -500}});
    uikit::MakeButton(
        p, {.style = uikit::ButtonStyle::Primary, .word = kStart, .size = {360, 136}, .pos = {200, -500}});

    // Under the pop-up: a reward button whose longer words shrink to fit, and the steering hint.
    uikit::MakeButton(
        root,
        {.style = uikit::ButtonStyle::Reward, .word = kMultiplyGold, .size = {360, 136}, .pos = {0, -740}});
    engine::RectTransform* swipe = uikit::Element(root, "Swipe", {900, 80}, {0, -880});
    uikit::CentredLabel(&swipe->node(), kSwipe, uikit::style::Row(Hex(uikit::colour::kNavy)));
    // The finger taps the start button (drawn last, over everything).
    uikit::MakeFingerHint(root, {330, -530});
}

} // namespace

void RegisterUiSampleScene() {
    engine::SceneManager::Register("UiSample", BuildUiSample);
}

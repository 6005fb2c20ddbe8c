/*
 * Builds a static screen that shows the same text layout once per language. The scene builder
 * makes the canvas and backdrop, then passes each sample to BuildBlock, which lays out one panel
 * through Label and Place. Positions are fixed numbers measured from the parent's top-left corner,
 * so a change to one size has to be checked against its neighbours by hand.
 */
#include "scenes/TypeSheetScene.h"

#include <array>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::TextLanguage;

// An element with its top-left corner at (x, y) from its parent's top-left, y downwards.
engine::RectTransform* Place(const char* name, engine::Node* parent, float x, float y, float w, float h) {
    engine::Node* n = engine::Node::Create(name, parent);
    auto* rt = n->AddComponent<engine::RectTransform>();
    // Both anchors and the pivot sit at the top-left corner, where y is 1, so the size delta is
    // the plain size. Y is negated below because anchored positions grow upwards: y = 120 becomes
    // -120.
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, -y});
    return rt;
}

// Puts the text on its own node with a fixed box. Colour, alignment, wrapping and overflow keep
// the component's defaults unless the caller changes them on the returned pointer.
engine::Text* Label(engine::Node* parent, const char* text, TextLanguage language, float x, float y, float w,
                    float h, int size) {
    auto* t = Place("Text", parent, x, y, w, h)->node().AddComponent<engine::Text>(text);
    t->language = language;
    t->fontSize = size;
    t->raycastTarget = false;
    return t;
}

// One language's texts. The pointers are not owned, so they must outlive the build; string
// literals do.
struct Sample {
    TextLanguage language;
    const char* heading;
    const char* paragraph;
    const char* badge;
    const char* longLabel;
};

// Lays out one 1020 by 600 panel: heading across the top, paragraph on the left, glyph sample and
// sticker on the right, and the two narrow boxes along the bottom. Only top differs in position
// between blocks.
void BuildBlock(engine::Node* parent, const Sample& s, float top) {
    auto* panel = Place("Block", parent, 30, top, 1020, 600);
    panel->node().AddComponent<engine::Image>()->color = Color{0.16f, 0.22f, 0.40f, 1.0f};
    engine::Node* p = &panel->node();

    engine::Text* heading = Label(p, s.heading, s.language, 40, 24, 940, 90, 64);
    heading->fontRole = engine::FontRole::Display;
    heading->color = Color{1.0f, 0.85f, 0.25f, 1.0f};

    engine::Text* para = Label(p, s.paragraph, s.language, 40, 120, 600, 300, 34);
    para->lineSpacing = 1.1f;

    // Characters whose forms differ between the scripts, in this language's forms.
    Label(p, "骨角今直", s.language, 680, 120, 300, 130, 64)->alignment = engine::TextAnchor::MiddleCenter;

    // Outlined, shadowed text over a bright picture.
    auto* sticker = Place("Sticker", p, 680, 270, 300, 110);
    sticker->node().AddComponent<engine::Image>()->color = Color{1.0f, 0.62f, 0.15f, 1.0f};
    // Inset so the outline keeps clear of the sticker's edges; a longer word shrinks.
    engine::Text* badge = Label(&sticker->node(), s.badge, s.language, 18, 0, 264, 110, 52);
    badge->fontRole = engine::FontRole::Display;
    badge->wrap = false;
    badge->overflow = engine::TextOverflow::Shrink;
    badge->alignment = engine::TextAnchor::MiddleCenter;
    badge->outlineWidth = 4.0f;
    badge->outlineColor = Color{0.45f, 0.18f, 0.0f, 1.0f};
    badge->shadow = true;
    badge->shadowOffset = {0.0f, -5.0f};

    // The same long label in a narrow box: shrunk to fit, and cut with an ellipsis.
    for (int i = 0; i < 2; ++i) {
        // The boxes start at x = 40 and 510 and are 450 wide, which leaves a gap of 20 and ends
        // the second at 960, inside the panel's 1020.
        auto* box = Place("Box", p, 40.0f + 470.0f * static_cast<float>(i), 450, 450, 110);
        box->node().AddComponent<engine::Image>()->color = Color{0.09f, 0.12f, 0.24f, 1.0f};
        // An inset of 10 on every side: 450 x 110 becomes 430 x 90.
        engine::Text* t = Label(&box->node(), s.longLabel, s.language, 10, 10, 430, 90, 40);
        // The first box wraps and shrinks; the second stays on one line and ends in an ellipsis.
        t->wrap = i == 0;
        t->overflow = i == 0 ? engine::TextOverflow::Shrink : engine::TextOverflow::Ellipsis;
        t->minFontSize = 16;
        t->alignment = engine::TextAnchor::MiddleCenter;
    }
}

} // namespace

// Only hands over the builder under its name; nothing is built here.
void RegisterTypeSheetScene() {
    engine::SceneManager::Register("TypeSheet", BuildTypeSheetScene);
}

void BuildTypeSheetScene(engine::Scene& scene) {
    engine::Node* root = scene.CreateRoot("UIRoot");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.0f);
    auto* back = engine::Node::Create("Back", root)->AddComponent<engine::Image>();
    back->rectTransform().StretchToParent();
    back->color = Color{0.08f, 0.10f, 0.20f, 1.0f};

    const std::array<Sample, 3> samples = {{
        {TextLanguage::English, "Ready, set, roll!",
         "Steer the ball down the bending road, dodge the blocks and collect gold. Finish first to "
         "earn 1,250 coins!",
         "×2 BONUS", "Watch a video to double today's reward"},
        {TextLanguage::Chinese, "准备出发！",
         "沿着弯曲的道路操控小球，躲开障碍物，收集金币。第一名可获得1,250金币！（限时活动）「好运」",
         "金币×2", "观看视频即可让今天的奖励翻倍"},
        {TextLanguage::Japanese, "スタート！",
         "曲がりくねった道でボールを操作して、障害物をよけながらコインを集めよう。１位になると1,"
         "250コインがもら"
         "える！（期間限定）「がんばって」",
         "コイン×2", "動画を見ると今日のごほうびが２倍になります"},
    }};
    for (size_t i = 0; i < samples.size(); ++i) {
        // Tops fall at 30, 660 and 1290. With blocks 600 high, that leaves gaps of 30 and ends the
        // last at 1890, 30 short of the canvas's 1920. A fourth sample would start at 1920, off
        // the screen.
        BuildBlock(root, samples[i], 30.0f + 630.0f * static_cast<float>(i));
    }
}

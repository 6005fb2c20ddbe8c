#include "ui/screens/race/RaceHudLayout.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/AdvertBands.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/race/GameSceneUI.h"

using uikit::colour::Hex;

namespace {

constexpr const char* kGameArt = "UI/Game/";

// A try-out button: the disc, its icon, the count badge ("PopUp" with "Cnt") and the AD tag.
engine::Node* TryOutButton(engine::Node* parent, const char* name, glm::vec2 position,
                           const std::string& icon, const char* iconName, int captionWord) {
    engine::RectTransform* rt = uikit::Element(parent, name, {216, 228}, position);
    rt->node().AddComponent<engine::Image>(std::string(kGameArt) + "tryout_btn");
    rt->node().AddComponent<engine::Button>();
    uikit::Picture(&rt->node(), {.name = iconName, .sprite = icon, .size = {136, 136}, .pos = {-4, 10}});
    engine::RectTransform* pop = uikit::Element(&rt->node(), "PopUp", {96, 64}, {70, 80});
    auto* badge = pop->node().AddComponent<engine::Image>("UI/Common/badge");
    badge->type = engine::Image::Type::Sliced;
    badge->raycastTarget = false;
    engine::RectTransform* cnt = uikit::Element(&pop->node(), "Cnt", {96, 64});
    uikit::CentredLabel(&cnt->node(), 0, uikit::style::Number(uikit::type::kCaption, 0xb3262c), "x0");
    uikit::AdTag(&rt->node(), {62, 84});
    uikit::TextStyle caption = uikit::style::Number(uikit::type::kCaption + 4, uikit::colour::kNavy);
    caption.overflow = engine::TextOverflow::Shrink;
    uikit::TextBox(
        &rt->node(),
        {.name = "Caption", .size = {260, 60}, .pos = {-4, -150}, .style = caption, .word = captionWord});
    return &rt->node();
}

} // namespace

GameSceneUI* BuildRaceHud(engine::Scene& scene) {
    engine::Node* canvas = uiparts::CanvasRoot(scene, "RaceCanvas", 5);
    auto* hud = canvas->AddComponent<GameSceneUI>();
    // The pause screen (the back key, a lost focus) opens over the HUD, its panel on top of it.
    canvas->AddComponent<RacePause>();

    // Top bar: gold on the left, the rank on the right, the level and the progress between.
    engine::RectTransform* gold = uikit::CurrencyCounter(canvas, uikit::Currency::Coin, 0);
    uikit::Pin(gold, {0, 1}, {72, -48});
    for (engine::Image* i : gold->node().GetComponentsInChildren<engine::Image>(true)) {
        i->raycastTarget = false;
    }
    hud->goldCntText = gold->node().Find("Amount/Label")->GetComponent<engine::Text>();

    engine::RectTransform* rank = uikit::Element(canvas, "Rank", {260, 76});
    uikit::Pin(rank, {1, 1}, {-48, -48});
    auto* pill = rank->node().AddComponent<engine::Image>("UI/Common/slider_track");
    pill->type = engine::Image::Type::Sliced;
    pill->color = Hex(uikit::colour::kNavy, 0.55f);
    pill->raycastTarget = false;
    uikit::TextStyle rankWord = uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy);
    rankWord.overflow = engine::TextOverflow::Shrink;
    uikit::TextBox(
        &rank->node(),
        {.name = "Word", .size = {130, 60}, .pos = {-56, 0}, .style = rankWord, .word = uikit::kWordRank});
    hud->rankText = uikit::TextBox(
        &rank->node(), {.name = "Place",
                        .size = {110, 76},
                        .pos = {70, 0},
                        .style = uikit::style::Number(uikit::type::kBody + 8, uikit::colour::kNavy),
                        .text = "1"});

    engine::RectTransform* level = uikit::Element(canvas, "Level", {520, 80});
    uikit::Pin(level, {0.5f, 1}, {0, -150});
    hud->leveText =
        uikit::CentredLabel(&level->node(), 0, uikit::style::Number(60, uikit::colour::kNavy), "LEVEL  1");
    uikit::ProgressBar* bar = uikit::MakeProgressBar(canvas, 760, 0.0f);
    uikit::Pin(uikit::RectOf(bar), {0.5f, 1}, {0, -250});
    for (engine::Image* i : bar->node().GetComponentsInChildren<engine::Image>(true)) {
        i->raycastTarget = false;
    }
    hud->progressSlider = bar;
    // Under a colour-vision setting the fill is a deep blue, dark on the pale groove for every eye
    // (the go green's lightness is close to the groove's for some).
    if (UserManager::Ins != nullptr && UserManager::Ins->colourVision != ColourVision::Standard &&
        bar->fill) {
        if (auto* fill = bar->fill->node().GetComponent<engine::Image>()) {
            fill->SetSprite(std::string(kGameArt) + "progress_fill_safe");
        }
    }

    // Before the first touch: the hint, the finger sweep and the try-out buttons.
    engine::RectTransform* pre = uiparts::Fill(*canvas, "PreRace");
    uikit::TextStyle hint = uikit::style::Number(56, uikit::colour::kNavy);
    hint.overflow = engine::TextOverflow::Shrink;
    // The hint under the progress bar, the finger sweeping below the ball, clear of the buttons; the buttons
    // and their captions well above the banner's band across the bottom (adbands::).
    engine::RectTransform* hintRt = uikit::Element(&pre->node(), "Hint", {900, 90});
    uikit::Pin(hintRt, {0.5f, 1}, {0, -320});
    uikit::CentredLabel(&hintRt->node(), uikit::kWordSwipeToSteer, hint);
    uikit::FingerHint* finger = uikit::MakeFingerHint(&pre->node(), {0, -330});
    hud->fingerObj = &finger->node();

    engine::Node* ball =
        TryOutButton(&pre->node(), "BtnBall", {-300, -600}, "UI/Ball/ball_101", "Ball", uikit::kWordTryIt);
    engine::Node* shield = TryOutButton(&pre->node(), "BtnShield", {0, -600},
                                        std::string(kGameArt) + "icon_shield", "Icon", uikit::kWordShields);
    engine::Node* road = TryOutButton(&pre->node(), "BtnRoad", {300, -600},
                                      std::string(kGameArt) + "icon_road", "Icon", uikit::kWordRoads);
    uikit::Bind(ball->GetComponent<engine::Button>(), hud, &GameSceneUI::OnTryBall, uikit::Click::Silent);
    uikit::Bind(shield->GetComponent<engine::Button>(), hud, &GameSceneUI::OnShieldAD, uikit::Click::Silent);
    uikit::Bind(road->GetComponent<engine::Button>(), hud, &GameSceneUI::OnRoadBtn, uikit::Click::Silent);
    hud->ballSkinBtn = ball;
    hud->shieldSkinBtn = shield;
    hud->roadSkinBtn = road;
    // The gift offer, at the right under the hint (hidden once both offers are owned).
    engine::Button* gift = uikit::IconButton(&pre->node(), std::string(kGameArt) + "icon_gift", {440, 520});
    gift->node().SetName("BtnGift");
    uikit::Bind(gift, hud, &GameSceneUI::ShowPlayGiftPanel, uikit::Click::Silent);
    hud->giftBtn = &gift->node();
    hud->needHideObjList = {&pre->node()};
    return hud;
}

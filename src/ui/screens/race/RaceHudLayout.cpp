#include "ui/screens/race/RaceHudLayout.h"

#include <cstdint>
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
#include "ui/common/CountryLook.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/race/GameSceneUI.h"

using uikit::colour::Hex;

namespace {

constexpr const char* kGameArt = "UI/Game/";
// The gold of the coins' digits and the pale sky of small words on the navy pills.
constexpr std::uint32_t kGold = 0xffd23f;
constexpr std::uint32_t kPaleSky = 0xa8dcff;

// The race screen's solid navy pill behind an element of the top bar: the face fills the element,
// the lip and the soft shadow hang below it.
void HudPill(engine::Node* element) {
    engine::Node* n = engine::Node::Create("Pill", element);
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({8, 24});
    rt->SetAnchoredPosition({0, -12});
    n->SetAsFirstSibling();
    auto* pill = n->AddComponent<engine::Image>(std::string(kGameArt) + "hud_pill");
    pill->type = engine::Image::Type::Sliced;
    pill->raycastTarget = false;
}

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

    // Top bar: gold on the left, the rank on the right, the level and the progress between, each
    // on a solid navy pill so its numbers read over every theme's sky and scenery.
    engine::RectTransform* gold = uikit::CurrencyCounter(canvas, uikit::Currency::Coin, 0);
    uikit::Pin(gold, {0, 1}, {72, -48});
    gold->node().GetComponent<engine::Image>()->SetEnabled(false);
    HudPill(&gold->node());
    for (engine::Image* i : gold->node().GetComponentsInChildren<engine::Image>(true)) {
        i->raycastTarget = false;
    }
    hud->goldCntText = gold->node().Find("Amount/Label")->GetComponent<engine::Text>();
    if (engine::Text* amount = hud->goldCntText.Get()) {
        amount->color = Hex(kGold);
    }

    engine::RectTransform* rank = uikit::Element(canvas, "Rank", {260, 76});
    uikit::Pin(rank, {1, 1}, {-48, -48});
    HudPill(&rank->node());
    uikit::TextStyle rankWord = uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy);
    rankWord.colour = Hex(kPaleSky);
    rankWord.overflow = engine::TextOverflow::Shrink;
    uikit::TextBox(
        &rank->node(),
        {.name = "Word", .size = {130, 60}, .pos = {-56, 0}, .style = rankWord, .word = uikit::kWordRank});
    uikit::TextStyle place = uikit::style::Number(uikit::type::kBody + 8, uikit::colour::kNavy);
    place.colour = Hex(kGold);
    hud->rankText = uikit::TextBox(
        &rank->node(), {.name = "Place", .size = {110, 76}, .pos = {70, 0}, .style = place, .text = "1"});

    engine::RectTransform* level = uikit::Element(canvas, "Level", {380, 76});
    uikit::Pin(level, {0.5f, 1}, {0, -150});
    HudPill(&level->node());
    uikit::TextStyle levelStyle = uikit::style::Number(52, uikit::colour::kNavy);
    levelStyle.overflow = engine::TextOverflow::Shrink;
    engine::RectTransform* levelText = uikit::Element(&level->node(), "Text", {340, 76});
    hud->leveText = uikit::CentredLabel(&levelText->node(), 0, levelStyle, "LEVEL  1");

    // The progress: the bar on a navy pill, the player's flag ball riding the head of its fill and
    // the chequered flag at its end.
    engine::RectTransform* track = uikit::Element(canvas, "ProgressTrack", {840, 76});
    uikit::Pin(track, {0.5f, 1}, {-20, -236});
    HudPill(&track->node());
    uikit::ProgressBar* bar = uikit::MakeProgressBar(canvas, 720, 0.0f);
    uikit::Pin(uikit::RectOf(bar), {0.5f, 1}, {-30, -250});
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
    engine::RectTransform* marker = uikit::Element(&bar->node(), "Marker", {96, 96});
    marker->SetAnchors({0, 0.5f}, {0, 0.5f});
    marker->SetAnchoredPosition({0, -2});
    marker->node().AddComponent<engine::Image>(std::string(kGameArt) + "progress_marker")->raycastTarget =
        false;
    const int country = UserManager::Ins != nullptr ? UserManager::Ins->myCountryID() : 0;
    uikit::Picture(
        &marker->node(),
        {.name = "Flag", .sprite = countrylook::FlagBallPicture(country), .size = {60, 60}, .pos = {-2, 2}});
    hud->progressMarker = marker;
    engine::RectTransform* flag = uikit::Element(canvas, "FinishFlag", {88, 96});
    uikit::Pin(flag, {0.5f, 1}, {420, -214});
    flag->node().AddComponent<engine::Image>(std::string(kGameArt) + "progress_flag")->raycastTarget = false;

    // Before the first touch: the hint, the finger sweep and the try-out buttons.
    engine::RectTransform* pre = uiparts::Fill(*canvas, "PreRace");
    uikit::TextStyle hint = uikit::style::Number(56, uikit::colour::kNavy);
    hint.overflow = engine::TextOverflow::Shrink;
    // The hint under the progress bar, the finger sweeping below the ball, clear of the buttons; the buttons
    // and their captions well above the banner's band across the bottom (adbands::).
    engine::RectTransform* hintRt = uikit::Element(&pre->node(), "Hint", {900, 90});
    uikit::Pin(hintRt, {0.5f, 1}, {0, -320});
    uikit::CentredLabel(&hintRt->node(), uikit::kWordSwipeToSteer, hint);
    uikit::FingerHint* finger = uikit::MakeFingerHint(&pre->node(), {0, -240});
    hud->fingerObj = &finger->node();

    // The try-out buttons and their captions stand on a tray across the lower part of the screen.
    engine::RectTransform* tray = uikit::Element(&pre->node(), "Tray", {1000, 400}, {0, -660});
    auto* trayFace = tray->node().AddComponent<engine::Image>(std::string(kGameArt) + "tryout_tray");
    trayFace->type = engine::Image::Type::Sliced;
    trayFace->raycastTarget = false;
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
    // The finger sweeps over the tray's top edge rather than under it.
    finger->node().SetAsLastSibling();
    hud->needHideObjList = {&pre->node()};
    return hud;
}

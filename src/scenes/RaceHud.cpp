/*
 * Lays out the race HUD and the boxes that open over it. BuildRaceHud makes the canvas at once and
 * stores the texts, bars and buttons that change during a race in GameSceneUI's fields. The boxes
 * are templates instead, built on the root they are handed: each adds its component, takes a card
 * from BoxCard, fills it with the shared helpers and binds its buttons to the component's
 * handlers. Field assignments are the link between layout and behaviour, so a part left unassigned
 * here is one its component cannot reach.
 */
#include "scenes/RaceHud.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "config/UsedWordIds.h"
#include "profile/UserManager.h"
#include "scenes/UiParts.h"
#include "ui/common/AdvertBands.h"
#include "ui/common/UiKit.h"
#include "ui/race/ClockWheel.h"
#include "ui/race/GameSceneUI.h"
#include "ui/race/RacePause.h"
#include "ui/race/RecoverBox.h"
#include "ui/race/ResultBoxes.h"

using uikit::colour::Hex;
using Style = uikit::ButtonStyle;

namespace {

// A plain character pointer, so callers wrap it in std::string before adding a file name; two such
// pointers cannot be added.
constexpr const char* kGameArt = "UI/Game/";

// A button bound to one handler of its screen or box (held weakly).
template <class T> void Bind(engine::Button* button, T* owner, void (T::*handler)()) {
    // Bound by handle and not by raw pointer: a press that comes after the owner is destroyed does
    // nothing.
    button->AddListener([h = engine::Handle<T>(owner), handler] {
        if (T* o = h.Get()) {
            (o->*handler)();
        }
    });
}

engine::Image* Picture(engine::Node* parent, const std::string& name, const std::string& path, glm::vec2 size,
                       glm::vec2 position = {0, 0}) {
    engine::RectTransform* rt = uikit::Element(parent, name, size, position);
    auto* image = rt->node().AddComponent<engine::Image>(path);
    // Pictures often lie on top of a button, such as an icon or the AD tag, and would otherwise
    // take the press meant for it.
    image->raycastTarget = false;
    return image;
}

engine::Text* TextBox(engine::Node* parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                      const uikit::TextStyle& style, int wordId = 0, const std::string& text = "") {
    // Callers pass either a word id, or 0 together with a literal text. Texts such as "0" or "1"
    // are placeholders until the owner writes the real value.
    engine::RectTransform* rt = uikit::Element(parent, name, size, position);
    return uikit::CentredLabel(&rt->node(), wordId, style, text);
}

uikit::TextStyle Heading(int size) {
    uikit::TextStyle s = uikit::style::Number(size, uikit::colour::kNavy);
    // Ranks, scores and hints vary in length by language and value, so they shrink to their area.
    s.overflow = engine::TextOverflow::Shrink;
    return s;
}

uikit::TextStyle Line() {
    uikit::TextStyle s = uikit::style::Row(Hex(uikit::colour::kNavy));
    s.fontSize = 48;
    return s;
}

// The AD tag on a button's top-right corner.
engine::Node* AdTag(engine::Node* parent, glm::vec2 position) {
    // The position is measured from the parent's middle. On the 600 by 150 watch button the corner
    // is at (300, 75); a tag at (250, 56) reaches (306, 88), so it overhangs by 6 and 13.
    return &Picture(parent, "AD", std::string(kGameArt) + "ad_tag", {112, 64}, position)->node();
}

// A box's root: it fills the HUD, dims the race behind it (the dim takes the presses) and carries
// its card, which pops in. Every box sits above the advert bands (the result boxes show the native
// slot; the banner stays up in a race), all on one line, so one box follows another in place.
engine::Node* BoxCard(engine::Node& root, glm::vec2 size, int titleWord) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    engine::Image* dim = uikit::Backdrop(&root);
    engine::Image* card = uikit::Panel(&root, size, titleWord);
    // The card alone is lifted; the root and its dim still cover the whole HUD.
    uikit::RectOf(card)->SetAnchoredPosition({0, adbands::kPopupLift});
    card->node().SetName("Card");
    // A button without a listener, so pressing the card's empty area sets nothing off.
    card->node().AddComponent<engine::Button>();
    uikit::PopIn(&card->node(), dim);
    return &card->node();
}

// A coin and the number beside it, centred on position.
engine::Text* CoinRow(engine::Node* card, glm::vec2 position) {
    engine::RectTransform* row = uikit::Element(card, "Coins", {400, 110}, position);
    // The coin spans -172 to -68 and the number's area -60 to 200, a gap of 8 between them.
    Picture(&row->node(), "Coin", "UI/Common/coin", {104, 104}, {-120, 0});
    engine::Text* t =
        TextBox(&row->node(), "Gold", {260, 110}, {70, 0}, uikit::style::Number(72, 0x7a3e00), 0, "0");
    // Aligned left so that the number starts beside the coin however many digits it has.
    t->alignment = engine::TextAnchor::MiddleLeft;
    t->color = Hex(uikit::colour::kSun);
    return t;
}

// The multiplier dial with its needle (pivot at the dial's hub) and the watch-ad button under it.
void DialAndAdvert(engine::Node* card, ResultBoxBase* box, float y, void (*onPress)(ResultBoxBase&)) {
    // The dial is drawn at 0.9 of its picture: 600 by 352 becomes 540 by 317. The hub is 312 down,
    // 136 below the picture's middle at 176, and 136 times 0.9 gives the needle's offset of 122.4.
    // Changing the dial's size means working out that offset again.
    engine::RectTransform* dialRt = uikit::Element(card, "ClockWheel", {540, 317}, {0, y});
    auto* dial = dialRt->node().AddComponent<engine::Image>(std::string(kGameArt) + "clock_dial");
    dial->raycastTarget = false;
    // The hub sits at (300, 312) of the 600 × 352 picture: 122 below the dial's middle at 0.9.
    engine::RectTransform* needle = uikit::Element(&dialRt->node(), "Needle", {58, 270}, {0, -122.4f});
    // The turning point lies 268 down a picture 300 high, so the pivot is about 0.107 up from the
    // needle's lower end. With any other pivot the needle would swing off the hub.
    needle->SetPivot({0.5f, 1.0f - 268.0f / 300.0f});
    needle->node().AddComponent<engine::Image>(std::string(kGameArt) + "clock_needle")->raycastTarget = false;
    auto* wheel = dialRt->node().AddComponent<ClockWheel>();
    wheel->pointer = &needle->node();
    box->clockWheel = wheel;

    // The dial's lower edge is 158.5 below y and the button's upper edge 195 below it, so they
    // stay 36.5 apart wherever the pair is placed.
    engine::Button* watch = uikit::MakeButton(card, Style::Reward, 37, {600, 150}, {0, y - 270});
    watch->node().SetName("BtnWatchAD");
    AdTag(&watch->node(), {250, 56});
    // The handler takes the base class because the doubling handlers belong to the different box
    // types; each caller passes a small function that casts back to its own type.
    watch->AddListener([h = engine::Handle<ResultBoxBase>(box), onPress] {
        if (ResultBoxBase* b = h.Get()) {
            onPress(*b);
        }
    });
    box->watchADBtn = &watch->node();
}

engine::Button* Named(engine::Button* b, const char* name) {
    // Hands the same button back, so naming can be nested inside a Bind call.
    b->node().SetName(name);
    return b;
}

// A try-out button: the disc, its icon, the count badge ("PopUp" with "Cnt") and the AD tag.
engine::Node* TryOutButton(engine::Node* parent, const char* name, glm::vec2 position,
                           const std::string& icon, const char* iconName, int captionWord) {
    engine::RectTransform* rt = uikit::Element(parent, name, {216, 228}, position);
    rt->node().AddComponent<engine::Image>(std::string(kGameArt) + "tryout_btn");
    // Added without a listener: BuildRaceHud fetches this component from the returned node and
    // binds it there.
    rt->node().AddComponent<engine::Button>();
    Picture(&rt->node(), iconName, icon, {136, 136}, {-4, 10});
    engine::RectTransform* pop = uikit::Element(&rt->node(), "PopUp", {96, 64}, {70, 80});
    auto* badge = pop->node().AddComponent<engine::Image>("UI/Common/badge");
    badge->type = engine::Image::Type::Sliced;
    badge->raycastTarget = false;
    engine::RectTransform* cnt = uikit::Element(&pop->node(), "Cnt", {96, 64});
    // The count starts as "x0", a placeholder. The label sits in "Cnt" under "PopUp", so renaming
    // either node also affects code that finds them by name.
    uikit::CentredLabel(&cnt->node(), 0, uikit::style::Number(uikit::type::kCaption, 0xb3262c), "x0");
    AdTag(&rt->node(), {62, 84});
    uikit::TextStyle caption = uikit::style::Number(uikit::type::kCaption + 4, uikit::colour::kNavy);
    caption.overflow = engine::TextOverflow::Shrink;
    // Captions are 260 wide, wider than the 216 button. The buttons stand 300 apart, which leaves
    // 40 between neighbouring captions.
    TextBox(&rt->node(), "Caption", {260, 60}, {-4, -150}, caption, captionWord);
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
    // The counter is for display, so its pictures let a press through to what lies behind them.
    // The progress bar below is treated the same way.
    for (engine::Image* i : gold->node().GetComponentsInChildren<engine::Image>(true)) {
        i->raycastTarget = false;
    }
    // Relies on the node names inside CurrencyCounter: renaming "Amount" or "Label" there would
    // break this lookup, whose result is used without a check.
    hud->goldCntText = gold->node().Find("Amount/Label")->GetComponent<engine::Text>();

    engine::RectTransform* rank = uikit::Element(canvas, "Rank", {260, 76});
    uikit::Pin(rank, {1, 1}, {-48, -48});
    auto* pill = rank->node().AddComponent<engine::Image>("UI/Common/slider_track");
    pill->type = engine::Image::Type::Sliced;
    pill->color = Hex(uikit::colour::kNavy, 0.55f);
    pill->raycastTarget = false;
    uikit::TextStyle rankWord = uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy);
    rankWord.overflow = engine::TextOverflow::Shrink;
    // The word spans -121 to 9 and the place number 15 to 125, both within the pill's 130 either
    // side.
    TextBox(&rank->node(), "Word", {130, 60}, {-56, 0}, rankWord, 8);
    hud->rankText = TextBox(&rank->node(), "Place", {110, 76}, {70, 0},
                            uikit::style::Number(uikit::type::kBody + 8, uikit::colour::kNavy), 0, "1");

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

    // Before the first touch: the hint, the finger sweep and the try-out buttons.
    engine::RectTransform* pre = uiparts::Fill(*canvas, "PreRace");
    uikit::TextStyle hint = uikit::style::Number(56, uikit::colour::kNavy);
    hint.overflow = engine::TextOverflow::Shrink;
    // The hint under the progress bar, the finger sweeping below the ball, clear of the buttons; the buttons
    // and their captions well above the banner's band across the bottom (adbands::).
    engine::RectTransform* hintRt = uikit::Element(&pre->node(), "Hint", {900, 90});
    uikit::Pin(hintRt, {0.5f, 1}, {0, -320});
    uikit::CentredLabel(&hintRt->node(), 31, hint);
    uikit::FingerHint* finger = uikit::MakeFingerHint(&pre->node(), {0, -330});
    hud->fingerObj = &finger->node();

    engine::Node* ball = TryOutButton(&pre->node(), "BtnBall", {-300, -600}, "UI/Ball/ball_101", "Ball", 35);
    engine::Node* shield = TryOutButton(&pre->node(), "BtnShield", {0, -600},
                                        std::string(kGameArt) + "icon_shield", "Icon", 309);
    engine::Node* road =
        TryOutButton(&pre->node(), "BtnRoad", {300, -600}, std::string(kGameArt) + "icon_road", "Icon", 7);
    // The components fetched here were added by TryOutButton, so they are present.
    Bind(ball->GetComponent<engine::Button>(), hud, &GameSceneUI::OnTryBall);
    Bind(shield->GetComponent<engine::Button>(), hud, &GameSceneUI::OnShieldAD);
    Bind(road->GetComponent<engine::Button>(), hud, &GameSceneUI::OnRoadBtn);
    hud->ballSkinBtn = ball;
    hud->shieldSkinBtn = shield;
    hud->roadSkinBtn = road;
    // The gift offer, at the right under the hint (hidden once both offers are owned).
    engine::Button* gift = uikit::IconButton(&pre->node(), std::string(kGameArt) + "icon_gift", {440, 520});
    gift->node().SetName("BtnGift");
    Bind(gift, hud, &GameSceneUI::ShowPlayGiftPanel);
    hud->giftBtn = &gift->node();
    // One entry is enough, because the hint, the finger, the try-out buttons and the gift are all
    // children of this node. Something that should stay visible during the race must not be put
    // under it.
    hud->needHideObjList = {&pre->node()};
    return hud;
}

void BuildRecoverBox(engine::Node& root) {
    auto* box = root.AddComponent<RecoverBox>();
    engine::Node* card = BoxCard(root, {920, 1240}, kReviveTitleWord);

    Picture(card, "Groove", std::string(kGameArt) + "countdown_groove", {360, 360}, {0, 300});
    engine::Image* ring =
        Picture(card, "CountDown", std::string(kGameArt) + "countdown_ring", {360, 360}, {0, 300});
    // The ring has the groove's size and place, so the groove shows through wherever the sweep has
    // left the ring undrawn.
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillClockwise = true;
    box->countDownImg = ring;
    // Shows the ball the player is using: skin 104 would give "UI/Ball/ball_104". Without a hub it
    // falls back to 101.
    const int skin = UserManager::Ins != nullptr ? UserManager::Ins->usingBallSkinID : 101;
    box->flagBall =
        &Picture(card, "FlagBall", "UI/Ball/ball_" + std::to_string(skin), {220, 220}, {0, 300})->node();

    box->rankText = TextBox(card, "Rank", {700, 90}, {0, 40}, Heading(64), 0, "");
    engine::Node* progress = &uikit::Element(card, "Progress", {700, 100}, {0, -80})->node();
    uikit::TextStyle caption = uikit::style::Caption(Hex(uikit::colour::kMuted));
    TextBox(progress, "Word", {700, 44}, {0, 30}, caption, 32);
    box->progressSlider = uikit::MakeProgressBar(progress, 640, 0.0f, {0, -24});

    // The free and the advert button share one place and size, so one has to be hidden while the
    // other shows. Both call the same handler, and videoList lists them with the free one first.
    engine::Button* free =
        Named(uikit::MakeButton(card, Style::Primary, 13, {560, 150}, {0, -280}), "BtnRevive");
    engine::RectTransform* freeTag = uikit::Element(&free->node(), "Free", {120, 56}, {250, 60});
    auto* tagPic = freeTag->node().AddComponent<engine::Image>("UI/Common/badge");
    tagPic->type = engine::Image::Type::Sliced;
    tagPic->raycastTarget = false;
    uikit::TextStyle freeStyle = uikit::style::Number(30, 0xb3262c);
    freeStyle.overflow = engine::TextOverflow::Shrink;
    uikit::CentredLabel(&uikit::Element(&freeTag->node(), "Text", {108, 56})->node(), 33, freeStyle);
    engine::Button* byAd =
        Named(uikit::MakeButton(card, Style::Reward, 13, {560, 150}, {0, -280}), "BtnReviveAD");
    AdTag(&byAd->node(), {250, 56});
    Bind(free, box, &RecoverBox::OnRecoverBtn);
    Bind(byAd, box, &RecoverBox::OnRecoverBtn);
    box->videoList = {&free->node(), &byAd->node()};
    Bind(Named(uikit::MakeButton(card, Style::Secondary, 14, {400, 120}, {0, -470}), "BtnExit"), box,
         &RecoverBox::OnExitBtn);
}

void BuildFailBox(engine::Node& root) {
    auto* box = root.AddComponent<FailBoxPanel>();
    engine::Node* card = BoxCard(root, {920, 1320}, 15);

    // The try-out disc again, smaller: 130 by 137 keeps nearly the same proportions as 216 by 228.
    engine::Image* disc =
        Picture(card, "LevelDisc", std::string(kGameArt) + "tryout_btn", {130, 137}, {-300, 470});
    box->levelText = TextBox(&disc->node(), "Level", {120, 100}, {-4, 8},
                             uikit::style::Number(56, uikit::colour::kNavy), 0, "1");
    // The label is made in the HUD's number style; here it gets a plain navy fill, and its outline
    // and shadow are taken off.
    box->levelText->color = Hex(uikit::colour::kNavy);
    box->levelText->outlineWidth = 0.0f;
    box->levelText->shadow = false;
    box->levelNameText = TextBox(card, "LevelName", {560, 90}, {60, 470}, Line());
    box->levelNameText->alignment = engine::TextAnchor::MiddleLeft;
    box->progressBar = uikit::MakeProgressBar(card, 700, 0.0f, {0, 340});
    box->canGetScoreText = CoinRow(card, {0, 220});
    // The cast holds because the box passed along is the FailBoxPanel made above. Handing over
    // another type with this function would be undefined behaviour.
    DialAndAdvert(card, box, -10, [](ResultBoxBase& b) { static_cast<FailBoxPanel&>(b).OnDoubleGoldBtn(); });

    engine::Button* back =
        Named(uikit::MakeButton(card, Style::Secondary, 12, {360, 136}, {-200, -500}), "BtnBack");
    Bind(back, box, &FailBoxPanel::OnBackBtn);
    // The way back is also kept as a field, so the box can reach this button as well as be called
    // by it.
    box->exitBtn = &back->node();
    Bind(Named(uikit::MakeButton(card, Style::Primary, 11, {360, 136}, {200, -500}), "BtnPlayAgain"), box,
         &FailBoxPanel::OnPlayAgainBtn);
}

void BuildSuccessBox(engine::Node& root) {
    auto* box = root.AddComponent<SuccessBoxPanel>();
    // As tall as a box above the advert bands can be: the rows sit close.
    engine::Node* card = BoxCard(root, {920, adbands::kPopupMaxHeight}, 16);

    // The rows have fixed offsets although the card's height comes from adbands. The lowest
    // buttons, 120 high at -575, end at -635, so a card height under 1270 would leave them hanging
    // over its edge.
    box->levelNameText = TextBox(card, "LevelName", {760, 80}, {0, 560}, Line());
    box->rankText = TextBox(card, "Rank", {760, 80}, {0, 475}, Heading(56));
    box->scoreText = TextBox(card, "Score", {760, 80}, {0, 395}, Heading(56));
    box->goldText = CoinRow(card, {0, 285});
    // With the dial at 50, the watch button is centred at -220 and ends at -295, 50 above the top
    // of BtnNextLevel at -345.
    DialAndAdvert(card, box, 50,
                  [](ResultBoxBase& b) { static_cast<SuccessBoxPanel&>(b).OnDoubleGoldBtn(); });

    Bind(Named(uikit::MakeButton(card, Style::Primary, 10, {600, 140}, {0, -415}), "BtnNextLevel"), box,
         &SuccessBoxPanel::OnNextLevelBtn);
    Bind(Named(uikit::MakeButton(card, Style::Secondary, 12, {360, 120}, {-200, -575}), "BtnBack"), box,
         &SuccessBoxPanel::OnBackBtn);
    Bind(Named(uikit::MakeButton(card, Style::Secondary, 18, {360, 120}, {200, -575}), "BtnVote"), box,
         &SuccessBoxPanel::OnVoteBtn);
}

void BuildFirstSuccessBox(engine::Node& root) {
    auto* box = root.AddComponent<FirstSuccessBoxPanel>();
    engine::Node* card = BoxCard(root, {920, 1280}, 16);

    // Fewer rows than the ordinary success box: no score, next level or vote, so besides the
    // advert button BtnBack is the one button to press.
    box->levelNameText = TextBox(card, "LevelName", {760, 80}, {0, 500}, Line());
    box->rankText = TextBox(card, "Rank", {760, 80}, {0, 400}, Heading(56));
    box->goldText = CoinRow(card, {0, 280});
    DialAndAdvert(card, box, 40,
                  [](ResultBoxBase& b) { static_cast<FirstSuccessBoxPanel&>(b).OnDoubleGoldBtn(); });
    Bind(Named(uikit::MakeButton(card, Style::Primary, 12, {600, 150}, {0, -440}), "BtnBack"), box,
         &FirstSuccessBoxPanel::OnBackBtn);
}

void BuildCongratulationBox(engine::Node& root) {
    // Nothing is stored from this component or from the card, as the box shows its title and has
    // no buttons or changing texts.
    root.AddComponent<CongratulationBoxPanel>();
    BoxCard(root, {920, 520}, 16);
}

void RegisterRaceBoxTemplates() {
    // Registered under GameSceneUI's own path constants, so a changed path reaches both the HUD
    // and its templates. A box can be built from its path once this has run.
    engine::Templates::Register(GameSceneUI::kRecoverBoxPath, BuildRecoverBox);
    engine::Templates::Register(GameSceneUI::kFailBoxPath, BuildFailBox);
    engine::Templates::Register(GameSceneUI::kSuccessBoxPath, BuildSuccessBox);
    engine::Templates::Register(GameSceneUI::kFirstSuccessBoxPath, BuildFirstSuccessBox);
    engine::Templates::Register(GameSceneUI::kCongratulationBoxPath, BuildCongratulationBox);
}

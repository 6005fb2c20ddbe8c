/*
 * Builds the node trees of the race's end boxes and the revive offer in code. Each builder adds
 * its panel component to the root, makes a dimmed card through BoxCard, places the pieces on it
 * and stores handles to them in the component. The builders write only placeholder texts and empty
 * bars; the component's Start fills in the race's values. Button presses go straight to the
 * component's handlers. RegisterRaceBoxTemplates ties each builder to the path that GameSceneUI
 * names for it, so a box is made by asking for its path.
 */
#include "ui/screens/results/ResultBoxesLayout.h"

#include <string>

#include "config/UsedWordIds.h"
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
#include "ui/kit/Prize.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/race/GameSceneUI.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/CongratulationBoxPanel.h"
#include "ui/screens/results/FailBoxPanel.h"
#include "ui/screens/results/FirstSuccessBoxPanel.h"
#include "ui/screens/results/RecoverBox.h"
#include "ui/screens/results/ResultBoxBase.h"
#include "ui/screens/results/SuccessBoxPanel.h"

using uikit::colour::Hex;
using Style = uikit::ButtonStyle;

namespace {

constexpr const char* kGameArt = "UI/Game/";
// The tallest race box: the HUD's gold counter ends 836 above the middle, the title plate stands
// 44 above the card, and the card sits adbands::kPopupLift above the middle: 16 units clear.
constexpr float kBoxHeight = 1200.0f;

// Shrink makes a line that is too long for its box smaller instead of letting it run over, which
// matters as the words change with the language.
uikit::TextStyle Heading(int size) {
    uikit::TextStyle s = uikit::style::OnLight(size);
    s.overflow = engine::TextOverflow::Shrink;
    return s;
}

uikit::TextStyle Line() {
    uikit::TextStyle s = uikit::style::Row(Hex(uikit::colour::kNavy));
    s.fontSize = 48;
    return s;
}

// A box's root: it fills the HUD, dims the race behind it (the dim takes the presses) and carries
// its card, which pops in. Every box sits above the advert bands (the result boxes show the native
// slot; the banner stays up in a race), all on one line, so one box follows another in place.
// The cards are at most kBoxHeight tall, so their title plates stay below the HUD's gold counter.
engine::Node* BoxCard(engine::Node& root, glm::vec2 size, int titleWord) {
    return &uikit::Card(root, {.size = size, .title = titleWord, .dim = true, .lift = adbands::kPopupLift})
                ->node();
}

// A coin and the number beside it, centred together on position (the kit's price row) as it counts.
engine::Text* CoinRow(engine::Node* card, glm::vec2 position) {
    // The row is a fixed 400 × 110 area around position. PriceRow needs both the coin's rectangle
    // and the text to centre them as a pair, so both are handed to it below.
    engine::RectTransform* row = uikit::Element(card, "Coins", {400, 110}, position);
    auto* pair = row->node().AddComponent<uikit::PriceRow>();
    pair->icon =
        &uikit::Picture(&row->node(), {.name = "Coin", .sprite = "UI/Common/coin", .size = {104, 104}})
             ->rectTransform();
    engine::Text* t = uikit::TextBox(
        &row->node(),
        {.name = "Gold", .size = {260, 110}, .style = uikit::style::RewardAmount(76), .text = "0"});
    pair->text = t;
    return t;
}

// The multiplier dial with its needle (pivot at the dial's hub) and the watch-ad button under it.
void DialAndAdvert(engine::Node* card, ResultBoxBase* box, float y, void (*onPress)(ResultBoxBase&)) {
    // y is the middle of the dial, and everything else here is placed from it. The size is the 600
    // × 352 picture at 0.9, that is 540 × 317.
    engine::RectTransform* dialRt = uikit::Element(card, "ClockWheel", {540, 317}, {0, y});
    auto* dial = dialRt->node().AddComponent<engine::Image>(std::string(kGameArt) + "clock_dial");
    dial->raycastTarget = false;
    // The hub sits at (300, 312) of the 600 × 352 picture: 122 below the dial's middle at 0.9.
    engine::RectTransform* needle = uikit::Element(&dialRt->node(), "Needle", {58, 270}, {0, -122.4f});
    // The pivot is the point the needle turns about: 268 down a picture 300 tall, counted here
    // from the bottom, gives 1 − 268/300 ≈ 0.107. On the 270-unit needle that is about 29 units
    // above its lower end, which must lie on the dial's hub or the needle would swing off centre.
    needle->SetPivot({0.5f, 1.0f - 268.0f / 300.0f});
    needle->node().AddComponent<engine::Image>(std::string(kGameArt) + "clock_needle")->raycastTarget = false;
    auto* wheel = dialRt->node().AddComponent<ClockWheel>();
    wheel->pointer = &needle->node();
    box->clockWheel = wheel;

    // The button's middle is 270 below the dial's. With y = −30 the dial ends near −188 and the
    // button, 150 tall around −300, starts at −225, which leaves about 36 units between them.
    engine::Button* watch = uikit::MakeButton(card, {.style = Style::Reward,
                                                     .word = uikit::kWordMultiplyGold,
                                                     .size = {600, 150},
                                                     .pos = {0, y - 270},
                                                     .name = "BtnWatchAD"});
    uikit::AdTag(&watch->node(), {250, 56});
    // onPress is a plain function pointer, so it can carry no state; the box comes from the handle
    // at the moment of the press, and a press after the box is gone does nothing.
    watch->AddListener([h = engine::Handle<ResultBoxBase>(box), onPress] {
        if (ResultBoxBase* b = h.Get()) {
            onPress(*b);
        }
    });
    // OfferMultiply hides this node when there is no gold, and GrantMultipliedGold greys it out
    // after a granted advert.
    box->watchADBtn = &watch->node();
}

} // namespace

// The revive offer. Both revive buttons are built and lie on the same spot; RecoverBox::Start then
// leaves just one of them active, according to the level.
void BuildRecoverBox(engine::Node& root) {
    auto* box = root.AddComponent<RecoverBox>();
    engine::Node* card = BoxCard(root, {uikit::kPopupWidth, kBoxHeight}, kReviveTitleWord);

    uikit::Picture(card, {.name = "Groove",
                          .sprite = std::string(kGameArt) + "countdown_groove",
                          .size = {360, 360},
                          .pos = {0, 300}});
    // Same size and place as the groove, so the ring drains inside it. The 220-unit ball below
    // shares the centre and is small enough to leave the ring visible around it.
    engine::Image* ring = uikit::Picture(card, {.name = "CountDown",
                                                .sprite = std::string(kGameArt) + "countdown_ring",
                                                .size = {360, 360},
                                                .pos = {0, 300}});
    // Only a filled image follows SetFillAmount, which is how RecoverBox shows the time left: a
    // value of 0.6 leaves three fifths of the circle.
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->fillClockwise = true;
    box->countDownImg = ring;
    // The player's own ball skin is the starting picture, with 101 used when there is no hub.
    // Start swaps in the country's ball if its picture exists, keeps this one if it doesn't, and
    // hides the ball when no country is set.
    const int skin = UserManager::Ins != nullptr ? UserManager::Ins->usingBallSkinID : 101;
    box->flagBall = &uikit::Picture(card, {.name = "FlagBall",
                                           .sprite = "UI/Ball/ball_" + std::to_string(skin),
                                           .size = {220, 220},
                                           .pos = {0, 300}})
                         ->node();

    box->rankText = uikit::TextBox(
        card, {.name = "Rank", .size = {700, 90}, .pos = {0, 40}, .style = Heading(64), .text = ""});
    engine::Node* progress = &uikit::Element(card, "Progress", {700, 100}, {0, -80})->node();
    uikit::TextStyle caption = uikit::style::Caption(Hex(uikit::colour::kMuted));
    uikit::TextBox(
        progress,
        {.name = "Word", .size = {700, 44}, .pos = {0, 30}, .style = caption, .word = uikit::kWordProgress});
    box->progressSlider = uikit::MakeProgressBar(progress, 640, 0.0f, {0, -24});

    engine::Button* free = uikit::MakeButton(card, {.style = Style::Primary,
                                                    .word = uikit::kWordRevive,
                                                    .size = {560, 150},
                                                    .pos = {0, -280},
                                                    .name = "BtnRevive"});
    engine::RectTransform* freeTag = uikit::Element(&free->node(), "Free", {120, 56}, {250, 60});
    auto* tagPic = freeTag->node().AddComponent<engine::Image>("UI/Common/badge");
    tagPic->type = engine::Image::Type::Sliced;
    // The badge lies over part of the button, so it must not take presses meant for the button
    // beneath.
    tagPic->raycastTarget = false;
    uikit::TextStyle freeStyle = uikit::style::Number(30, 0xb3262c);
    freeStyle.overflow = engine::TextOverflow::Shrink;
    uikit::CentredLabel(&uikit::Element(&freeTag->node(), "Text", {108, 56})->node(), uikit::kWordFree,
                        freeStyle);
    engine::Button* byAd = uikit::MakeButton(card, {.style = Style::Reward,
                                                    .word = uikit::kWordRevive,
                                                    .size = {560, 150},
                                                    .pos = {0, -280},
                                                    .name = "BtnReviveAD"});
    uikit::AdTag(&byAd->node(), {250, 56});
    // Both buttons share one handler. OnRecoverBtn decides by level whether the revive is free or
    // needs an advert, not by which button was pressed.
    uikit::Bind(free, box, &RecoverBox::OnRecoverBtn, uikit::Click::Silent);
    uikit::Bind(byAd, box, &RecoverBox::OnRecoverBtn, uikit::Click::Silent);
    // The order matters: Start shows the first entry on level 1 and the second on other levels, so
    // swapping them would put the advert tag on the free revive.
    box->videoList = {&free->node(), &byAd->node()};
    // The same handler runs when the countdown ends, so declining and waiting lead to the same
    // result.
    uikit::Bind(uikit::MakeButton(card, {.style = Style::Secondary,
                                         .word = uikit::kWordNoThanks,
                                         .size = {400, 120},
                                         .pos = {0, -470},
                                         .name = "BtnExit"}),
                box, &RecoverBox::OnExitBtn, uikit::Click::Silent);
}

void BuildFailBox(engine::Node& root) {
    auto* box = root.AddComponent<FailBoxPanel>();
    engine::Node* card = BoxCard(root, {uikit::kPopupWidth, kBoxHeight}, uikit::kWordLevelFailed);

    engine::Image* disc = uikit::Picture(card, {.name = "LevelDisc",
                                                .sprite = std::string(kGameArt) + "tryout_btn",
                                                .size = {130, 137},
                                                .pos = {-300, 425}});
    box->levelText = uikit::TextBox(&disc->node(), {.name = "Level",
                                                    .size = {120, 100},
                                                    .pos = {-4, 8},
                                                    .style = uikit::style::OnLight(56),
                                                    .text = "1"});
    // The name is 560 wide around x = 60, so it starts at −220. The disc ends at −300 + 65 = −235,
    // and left alignment keeps the name 15 units beside it whatever its length.
    box->levelNameText =
        uikit::TextBox(card, {.name = "LevelName", .size = {560, 90}, .pos = {60, 425}, .style = Line()});
    box->levelNameText->alignment = engine::TextAnchor::MiddleLeft;
    box->progressBar = uikit::MakeProgressBar(card, 700, 0.0f, {0, 305});
    box->canGetScoreText = CoinRow(card, {0, 195});
    // The cast holds because box, a FailBoxPanel, is the very object passed in as the base
    // pointer. The lambda captures nothing, as it must to become the function pointer
    // DialAndAdvert takes.
    DialAndAdvert(card, box, -30, [](ResultBoxBase& b) { static_cast<FailBoxPanel&>(b).OnDoubleGoldBtn(); });

    engine::Button* back = uikit::MakeButton(card, {.style = Style::Secondary,
                                                    .word = uikit::kWordBack,
                                                    .size = {360, 136},
                                                    .pos = {-200, -480},
                                                    .name = "BtnBack"});
    // Silent, because OnBackBtn plays the click itself; a second one from the binding would double
    // it.
    uikit::Bind(back, box, &FailBoxPanel::OnBackBtn, uikit::Click::Silent);
    // Start hides this button on level 1.
    box->exitBtn = &back->node();
    uikit::Bind(uikit::MakeButton(card, {.style = Style::Primary,
                                         .word = uikit::kWordPlayAgain,
                                         .size = {360, 136},
                                         .pos = {200, -480},
                                         .name = "BtnPlayAgain"}),
                box, &FailBoxPanel::OnPlayAgainBtn, uikit::Click::Silent);
}

// The fullest of the cards: name, rank, score, coins, dial, advert and three more buttons share
// the 1200 units, so moving one piece usually means moving its neighbours.
void BuildSuccessBox(engine::Node& root) {
    auto* box = root.AddComponent<SuccessBoxPanel>();
    // The rows sit close.
    engine::Node* card = BoxCard(root, {uikit::kPopupWidth, kBoxHeight}, uikit::kWordLevelComplete);

    // The text rows are 80 tall but only 70 to 73 apart, so their boxes overlap slightly; the 48
    // and 56 point texts inside are small enough to stay apart.
    box->levelNameText =
        uikit::TextBox(card, {.name = "LevelName", .size = {760, 80}, .pos = {0, 495}, .style = Line()});
    box->rankText =
        uikit::TextBox(card, {.name = "Rank", .size = {760, 80}, .pos = {0, 422}, .style = Heading(56)});
    box->scoreText =
        uikit::TextBox(card, {.name = "Score", .size = {760, 80}, .pos = {0, 352}, .style = Heading(56)});
    box->goldText = CoinRow(card, {0, 258});
    DialAndAdvert(card, box, 40,
                  [](ResultBoxBase& b) { static_cast<SuccessBoxPanel&>(b).OnDoubleGoldBtn(); });

    uikit::Bind(uikit::MakeButton(card, {.style = Style::Primary,
                                         .word = uikit::kWordNextLevel,
                                         .size = {600, 130},
                                         .pos = {0, -390},
                                         .name = "BtnNextLevel"}),
                box, &SuccessBoxPanel::OnNextLevelBtn, uikit::Click::Silent);
    // The lower pair is 110 tall around −518, from −463 down to −573. That is 8 units under the
    // next-level button, which ends at −455, and 27 above the card's edge at −600.
    uikit::Bind(uikit::MakeButton(card, {.style = Style::Secondary,
                                         .word = uikit::kWordBack,
                                         .size = {360, 110},
                                         .pos = {-200, -518},
                                         .name = "BtnBack"}),
                box, &SuccessBoxPanel::OnBackBtn, uikit::Click::Silent);
    uikit::Bind(uikit::MakeButton(card, {.style = Style::Secondary,
                                         .word = uikit::kWordVote,
                                         .size = {360, 110},
                                         .pos = {200, -518},
                                         .name = "BtnVote"}),
                box, &SuccessBoxPanel::OnVoteBtn, uikit::Click::Silent);
}

// The first win has no score row, vote or next-level button. Its only way on is back to the main
// screen, where OnBackBtn has the country selection opened.
void BuildFirstSuccessBox(engine::Node& root) {
    auto* box = root.AddComponent<FirstSuccessBoxPanel>();
    engine::Node* card = BoxCard(root, {uikit::kPopupWidth, kBoxHeight}, uikit::kWordLevelComplete);

    box->levelNameText =
        uikit::TextBox(card, {.name = "LevelName", .size = {760, 80}, .pos = {0, 490}, .style = Line()});
    box->rankText =
        uikit::TextBox(card, {.name = "Rank", .size = {760, 80}, .pos = {0, 405}, .style = Heading(56)});
    box->goldText = CoinRow(card, {0, 290});
    DialAndAdvert(card, box, 50,
                  [](ResultBoxBase& b) { static_cast<FirstSuccessBoxPanel&>(b).OnDoubleGoldBtn(); });
    uikit::Bind(uikit::MakeButton(card, {.style = Style::Primary,
                                         .word = uikit::kWordBack,
                                         .size = {600, 150},
                                         .pos = {0, -430},
                                         .name = "BtnBack"}),
                box, &FirstSuccessBoxPanel::OnBackBtn, uikit::Click::Silent);
}

// A short card with a title and no buttons. The player can't close it, and its dim takes the
// presses until the component replaces it with the success box.
void BuildCongratulationBox(engine::Node& root) {
    root.AddComponent<CongratulationBoxPanel>();
    BoxCard(root, {uikit::kPopupWidth, 520}, uikit::kWordLevelComplete);
}

// Has to run before a box is first asked for by path. A new race box needs its builder registered
// here under the path that GameSceneUI uses.
void RegisterRaceBoxTemplates() {
    engine::Templates::Register(GameSceneUI::kRecoverBoxPath, BuildRecoverBox);
    engine::Templates::Register(GameSceneUI::kFailBoxPath, BuildFailBox);
    engine::Templates::Register(GameSceneUI::kSuccessBoxPath, BuildSuccessBox);
    engine::Templates::Register(GameSceneUI::kFirstSuccessBoxPath, BuildFirstSuccessBox);
    engine::Templates::Register(GameSceneUI::kCongratulationBoxPath, BuildCongratulationBox);
}

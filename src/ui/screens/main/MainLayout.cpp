/*
 * Builds the main screen's canvas from kit parts and wires it to the MainScene component placed on
 * that canvas. The component is created first, because each later step stores a text, image or
 * badge in its members or binds a button to one of its handlers. The ball is not part of the
 * canvas: the layout only reserves a rect for it and hands that to BuildBallStage, which draws it
 * in 3D behind. Values that depend on the profile have a fallback for when there is no
 * UserManager.
 */
#include "ui/screens/main/MainLayout.h"

#include <fmt/format.h>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/BtnClickAudio.h"
#include "ui/common/CountryLook.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/main/BallStage.h"
#include "ui/screens/main/MainScene.h"

using namespace uiparts;

namespace {

using Style = uikit::ButtonStyle;

// Sets one size on every text under node, inactive ones included. It runs after a button is built,
// to replace the size the kit gave its label.
void FontSize(engine::Node& node, int size) {
    for (engine::Text* t : node.GetComponentsInChildren<engine::Text>(true)) {
        t->fontSize = size;
    }
}

// A translucent navy pill across the top bar (the kit's counter look).
engine::RectTransform* Pill(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                            glm::vec2 size) {
    engine::RectTransform* rt = Rect(parent, name, anchor, pos, size, anchor);
    auto* back = rt->node().AddComponent<engine::Image>("UI/Common/slider_track");
    back->type = engine::Image::Type::Sliced;
    // Just over half opaque, so the sky shows through while the white text on top keeps its
    // contrast.
    back->color = uikit::colour::Hex(uikit::colour::kNavy, 0.55f);
    // The pill is decoration and must not catch presses.
    back->raycastTarget = false;
    return rt;
}

// A side button: the round white face with a coloured icon, its word under it in white on the sky,
// and a notice badge on its shoulder (hidden until the screen has news for it).
struct SideDef {
    const char* name;
    const char* icon;
    // Id of the interface word shown under the icon.
    int word;
    glm::vec2 pos;
    // Called on a press. BuildMainScreenLayout also compares it to tell which buttons carry a
    // badge.
    void (MainScene::*handler)();
};
// Builds one side button on canvas and binds it to def.handler on screen. badge is an optional
// output: pass null for a button that never shows news, and no badge is made; otherwise it
// receives the badge's text.
engine::Button* SideButton(engine::Node* canvas, MainScene* screen, const SideDef& def,
                           engine::Text** badge) {
    engine::RectTransform* rt = uikit::Element(canvas, def.name, {200, 240}, def.pos);
    // The whole column (face and word) takes the press; the face pulses.
    auto* hit = rt->node().AddComponent<engine::Image>();
    // Fully transparent: this image is there for its 200 by 240 area, not to be seen.
    hit->color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f};
    uikit::Picture(&rt->node(),
                   {.name = "Face", .sprite = "UI/Common/btn_icon", .size = {164, 168}, .pos = {0, 30}});
    // Placed 8 units higher than the face, and added after it so that it is drawn on top.
    uikit::Picture(&rt->node(), {.name = "Icon", .sprite = def.icon, .size = {104, 104}, .pos = {0, 38}});
    uikit::TextStyle caption =
        uikit::Shrinking(uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy));
    // The box is wider than the 200-unit column, which gives long translations more room before
    // the text has to shrink.
    uikit::TextBox(&rt->node(),
                   {.name = "Word", .size = {250, 60}, .pos = {0, -86}, .style = caption, .word = def.word});
    if (badge != nullptr) {
        *badge = uikit::Badge(&rt->node(), 1, {58, 100});
        // Only the node is switched off; the text handed out through badge stays valid, so the
        // screen can fill it in and show it later.
        rt->node().Find("Badge")->SetActive(false);
    }
    auto* button = rt->node().AddComponent<engine::Button>();
    uikit::Bind(button, screen, def.handler);
    return button;
}

} // namespace

MainScene* BuildMainScreenLayout(engine::Scene& scene) {
    using uikit::colour::Hex;
    engine::Node* canvas = CanvasRoot(scene, "MainCanvas");
    // Needed from here on: the code below fills its members and binds its handlers.
    auto* screen = canvas->AddComponent<MainScene>();

    // ---- Top bar: the level on the left, the gold on the right ----
    engine::RectTransform* level = Pill(*canvas, "HighestLevel", {0.0f, 1.0f}, {40, -44}, {470, 84});
    uikit::Picture(&level->node(),
                   {.name = "Star", .sprite = "UI/Country/star", .size = {76, 76}, .pos = {-195, 2}});
    engine::RectTransform* levelText = uikit::Element(&level->node(), "Text", {370, 84}, {40, 0});
    // No text is given here; the label is kept in highestLevelText for the screen to fill in.
    screen->highestLevelText =
        uikit::Label(&levelText->node(), 0,
                     uikit::Shrinking(uikit::style::Number(uikit::type::kCaption + 4, uikit::colour::kNavy)));
    // Starts with the profile's gold, or 0 without a profile.
    engine::RectTransform* gold = uikit::CurrencyCounter(
        canvas, uikit::Currency::Coin, UserManager::Ins != nullptr ? UserManager::Ins->goldCnt : 0);
    gold->node().SetName("Gold");
    uikit::Pin(gold, {1.0f, 1.0f}, {-44, -48});
    // The counter is built by the kit, so its number is found by searching for the first text
    // under it.
    screen->goldText = gold->node().GetComponentInChildren<engine::Text>();

    // ---- The country card: flag ball, its place in gold digits, the votes cast, ranking and vote ----
    engine::Image* card = uikit::Panel(canvas, {900, 420}, uikit::kWordRank);
    card->node().SetName("RankCard");
    card->rectTransform().SetAnchoredPosition({0, 500});
    // The index in the list is the digit itself, so entry 7 is the picture of 7. The list must be
    // complete before the slots below take entry 9 from it.
    for (int d = 0; d <= 9; ++d) {
        screen->rankNumberSprList.push_back(fmt::format("UI/Common/Digits/{}", d));
    }
    const char* slotNames[3] = {"Hundreds", "Tens", "Ones"};
    // The slots sit at x = -120, -40 and 40. The step of 80 is less than their width of 96, so
    // neighbouring slots overlap by 16 units.
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform* slot = uikit::Element(&card->node(), slotNames[i], {96, 126},
                                                     {-40.0f + 80.0f * static_cast<float>(i - 1), 50});
        // Until a ranking is there the slots show 999, the place of a country that is not in it.
        auto* image = slot->node().AddComponent<engine::Image>(screen->rankNumberSprList[9]);
        image->raycastTarget = false;
        // Stored in reading order: 0 is the hundreds, 1 the tens, 2 the ones. Code that sets the
        // place has to split the number the same way.
        screen->rankNumberObjList[static_cast<size_t>(i)] = image;
    }
    // The player's country's flag ball, left of its place; a press opens the country choice.
    engine::RectTransform* flag = uikit::Element(&card->node(), "BtnCountry", {170, 170}, {-310, 50});
    // Without a profile, the flag ball of country 101 is shown.
    flag->node().AddComponent<engine::Image>(
        countrylook::FlagBallPicture(UserManager::Ins != nullptr ? UserManager::Ins->myCountryID() : 101));
    flag->node().AddComponent<BtnClickAudio>();
    // The listener captures nothing and looks the profile up at the moment of the press, so it
    // does not depend on one existing while the layout is built.
    flag->node().AddComponent<engine::Button>()->AddListener([] {
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSelectedCountryBox();
        }
    });
    // The votes the player has cast, right of the place.
    engine::RectTransform* votes = uikit::Element(&card->node(), "Votes", {240, 150}, {290, 50});
    uikit::TextBox(&votes->node(),
                   {.name = "Word",
                    .size = {240, 50},
                    .pos = {0, 42},
                    .style = uikit::Shrinking(uikit::style::Caption(Hex(uikit::colour::kMuted))),
                    .word = uikit::kWordVotesCast});
    // Shows "0" until the screen writes the real count into voteText.
    screen->voteText = uikit::TextBox(&votes->node(), {.name = "Count",
                                                       .size = {240, 90},
                                                       .pos = {0, -20},
                                                       .style = uikit::style::OnLight(60),
                                                       .text = "0"});
    engine::Button* rankBtn = uikit::MakeButton(&card->node(), {.style = Style::Secondary,
                                                                .word = uikit::kWordCountryRanking,
                                                                .size = {460, 124},
                                                                .pos = {-150, -122},
                                                                .name = "BtnRank"});
    // A little larger than caption size, chosen for this button alone; the vote button beside it
    // keeps the kit's size.
    FontSize(rankBtn->node(), uikit::type::kCaption + 6);
    uikit::Bind(rankBtn, screen, &MainScene::OnRankBtn);
    uikit::Bind(uikit::MakeButton(&card->node(), {.style = Style::Reward,
                                                  .word = uikit::kWordVote,
                                                  .size = {280, 124},
                                                  .pos = {250, -122},
                                                  .name = "BtnVote"}),
                screen, &MainScene::OnVoteBtn);

    // ---- The ball on its podium, drawn by the 3D stage behind the canvas ----
    engine::RectTransform* spot = uikit::Element(canvas, "BallSpot", {400, 400}, {0, -20});
    // The stage keeps a handle to spot and reads its rect every frame, so moving or resizing this
    // element moves the ball with it. The call also sets the menu sky and turns off the fog and
    // the world bend.
    BuildBallStage(scene, spot);

    // ---- Side buttons, three each side of the ball ----
    const SideDef sides[] = {
        {"BtnSetting", "UI/Main/icon_settings", uikit::kWordSettings, {-385, 170}, &MainScene::OnSettingBtn},
        {"BtnShare", "UI/Main/icon_share", uikit::kWordShare, {-385, -80}, &MainScene::OnShareBtn},
        {"BtnContribution",
         "UI/Main/icon_trophy",
         uikit::kWordContribution,
         {-385, -330},
         &MainScene::OnShowContributionBtn},
        {"BtnMall", "UI/Main/icon_shop", uikit::kWordShop, {385, 170}, &MainScene::OnMallBtn},
        {"BtnGift", "UI/Main/icon_gift", uikit::kWordGifts, {385, -80}, &MainScene::OnGiftBtn},
        {"BtnWheel", "UI/Main/icon_wheel", uikit::kWordLuckyWheel, {385, -330}, &MainScene::OnWheelBtn},
    };
    // The rows are 250 units apart and each button is 240 high, which leaves 10 units between the
    // press areas in a column.
    for (const SideDef& side : sides) {
        engine::Text* badge = nullptr;
        // Only the gift and wheel buttons ask for a badge; the other four pass null.
        const bool news = side.handler == &MainScene::OnGiftBtn || side.handler == &MainScene::OnWheelBtn;
        SideButton(canvas, screen, side, news ? &badge : nullptr);
        if (side.handler == &MainScene::OnGiftBtn) {
            // Handed to the screen, which needs it to show the notice; badge itself is local to
            // this pass of the loop.
            screen->giftBadge = badge;
        } else if (side.handler == &MainScene::OnWheelBtn) {
            screen->wheelBadge = badge;
        }
    }

    engine::Button* start = uikit::MakeButton(canvas, {.style = Style::Primary,
                                                       .word = uikit::kWordStart,
                                                       .size = {620, 200},
                                                       .pos = {0, -610},
                                                       .name = "BtnStart"});
    // The largest label set in this layout, for the screen's main action.
    FontSize(start->node(), uikit::type::kTitle + 8);
    uikit::Bind(start, screen, &MainScene::OnStartGameBtn);
    // The canvas node owns the component; the caller gets a plain pointer to it.
    return screen;
}

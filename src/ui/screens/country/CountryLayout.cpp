/*
 * Builds the country screens' node trees in code. A builder takes an empty root, adds the screen's
 * component to it, stores handles to the created children in that component's fields and binds the
 * buttons to its methods, so the screen classes find their parts through those fields and not by
 * searching the tree. RegisterCountryTemplates ties the pop-up builders to their paths. The list
 * entry is reached through a template held by the selection panel, and the continent board is
 * built by a direct call that returns its component.
 */
#include "ui/screens/country/CountryLayout.h"

#include <string>

#include "config/CfgMgr.h"
#include "config/CountryNameCfg.h"
#include "config/UsedWordIds.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/BtnClickAudio.h"
#include "ui/common/AdvertBands.h"
#include "ui/common/CountryLook.h"
#include "ui/common/FlagBall.h"
#include "ui/common/UIWordItem.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/country/ContributionLayout.h"
#include "ui/screens/country/CountryGroup.h"
#include "ui/screens/country/CountryItem.h"
#include "ui/screens/country/JoinCountryBoxPanel.h"
#include "ui/screens/country/RankItem.h"
#include "ui/screens/country/RankPanel.h"
#include "ui/screens/country/SelectedCountryBox.h"
#include "ui/screens/country/SelectedCountryPanel.h"
#include "ui/screens/country/VoteBoxPanel.h"

using namespace uiparts;
using uikit::colour::Hex;

namespace {

using Style = uikit::ButtonStyle;

// Declared ahead because the selection panel takes this builder as its sureBoxTemplate, while the
// definition comes after that panel's.
void BuildSelectedCountryBox(engine::Node& root);

// ---- Country selection ----

void BuildCountryItem(engine::Node& root) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({250, 290});
    auto* back = root.AddComponent<engine::Image>("UI/Country/item_normal");
    back->type = engine::Image::Type::Sliced;
    auto* item = root.AddComponent<CountryItem>();
    // The order is what ClickCountryItem relies on: it reads slot 1 for the chosen country and
    // slot 0 otherwise. Slot 0 repeats the background's starting picture, so an entry looks the
    // same before its first choice and after it loses it.
    item->boxSprList = {"UI/Country/item_normal", "UI/Country/item_chosen"};
    // The neutral ball is a placeholder. CountryItem::InitInfo sets the country's own picture and
    // then its native size, so 160 by 160 holds only until then.
    item->flagBall = uikit::Picture(
        &root,
        {.name = "FlagBall", .sprite = "UI/FlagBall/flagball-neutral", .size = {160, 160}, .pos = {0, 50}});
    // Names vary in length, so the text may shrink from 34 to fit its box. The box is 226 wide in
    // an entry of 250, which leaves 12 on either side.
    uikit::TextStyle name = uikit::Shrinking(uikit::style::Body(Hex(uikit::colour::kNavy)));
    name.fontSize = 34;
    item->countryName =
        uikit::TextBox(&root, {.name = "Name", .size = {226, 90}, .pos = {0, -82}, .style = name});
    // The button sits on the entry's root, beside CountryItem, so the entry as a whole is what
    // gets pressed and not a smaller part of it.
    uikit::Bind(root.AddComponent<engine::Button>(), item, [](CountryItem& i) { i.OnBtnClick(); });
}

void BuildSelectCountryPanel(engine::Node& root) {
    // Two cards share this root: the continent list, visible at first, and the country grid, built
    // inactive. The panel component is added before both because their buttons are bound to it and
    // their nodes are stored in it.
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* panel = root.AddComponent<SelectedCountryPanel>();
    panel->countryItemTemplate = {"CountryItem", BuildCountryItem};
    panel->sureBoxTemplate = {"SelectedCountryBox", BuildSelectedCountryBox};

    // The continents, in the order of their labels: Europe, the Americas, Asia, Africa, Oceania.
    engine::Image* states = uikit::Card(
        root, {.size = {uikit::kPopupWidth, 1320}, .title = uikit::kWordChooseCountry, .fillRoot = false});
    states->node().SetName("StateBox");
    panel->selectedStateBox = &states->node();
    // Maps a button's place to a continent id; kNames then maps the id to its label. Place 0 gives
    // id 4, and kNames[4] is Europe. Ids start at 1, so slot 0 of kNames is only filler.
    static constexpr int kContinents[5] = {4, 2, 1, 5, 3};
    // By continent id: 1 Asia, 2 the Americas, 3 Oceania, 4 Europe, 5 Africa.
    static constexpr int kNames[6] = {0,
                                      uikit::kWordAsia,
                                      uikit::kWordAmericas,
                                      uikit::kWordOceania,
                                      uikit::kWordEurope,
                                      uikit::kWordAfrica};
    // The buttons sit at y 400, 200, 0, -200 and -400; with a height of 180 that leaves 20 between
    // neighbours. Even places take the secondary style and odd ones the primary, so the colours
    // alternate whatever the continent ids are.
    for (int i = 0; i < 5; ++i) {
        const int continent = kContinents[i];
        engine::Button* b =
            uikit::MakeButton(&states->node(), {.style = i % 2 == 0 ? Style::Secondary : Style::Primary,
                                                .word = kNames[continent],
                                                .size = {760, 180},
                                                .pos = {0, 400 - 200.0f * i},
                                                .name = "State" + std::to_string(continent)});
        // The label moves up by 34 to make room for the country count, which goes below the middle
        // at -28. The lookup relies on the button's label node being named "Text"; without such a
        // node the label stays where it is.
        if (engine::Node* label = b->node().Find("Text")) {
            label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 34});
        }
        uikit::TextStyle count = uikit::style::Caption(engine::Color::White());
        count.shadow = true;
        // Appended in button order, not by continent id: index 0 is Europe's count and index 4 is
        // Oceania's. A change to kContinents therefore also changes which continent each index
        // stands for.
        panel->countryNumberTextList.emplace_back(uikit::TextBox(
            &b->node(), {.name = "Count", .size = {600, 50}, .pos = {0, -28}, .style = count}));
        // The id is captured by value because the press comes long after this loop has ended; a
        // reference to the loop's local would no longer be valid by then.
        uikit::Bind(b, panel, [continent](SelectedCountryPanel& p) { p.OnStateBtn(continent); });
    }
    // Kept inside the list card's width, which covers this card while a continent is open.
    engine::Button* close = uikit::CloseButton(&states->node());
    uikit::Pin(uikit::RectOf(close), {1, 1}, {-20, 24});
    close->node().AddComponent<BtnClickAudio>();
    // The listener keeps a handle to the root and looks it up at the press, so a root that is
    // already gone makes the press do nothing. Destroying the root removes both cards with it, not
    // just the continent list this button belongs to.
    close->AddListener([h = engine::Handle<engine::Node>(&root)] {
        if (engine::Node* n = h.Get()) {
            n->engine().Destroy(*n);
        }
    });

    // One continent's countries: a scrolling grid of entries, back and confirm.
    engine::Image* list = uikit::Panel(&root, {1000, 1640}, uikit::kWordChooseCountry);
    list->node().SetName("CountryBox");
    list->node().AddComponent<engine::Button>();
    panel->selectedCountryBox = &list->node();
    // The view spans y -565 to 685 inside the card. The buttons below reach up to -612, so a gap
    // of 47 keeps the scrolling entries clear of them.
    engine::RectTransform* view = uikit::Element(&list->node(), "Viewport", {880, 1250}, {0, 60});
    view->node().AddComponent<engine::RectMask>();
    // The tint has alpha 0, so the track picture stays invisible while the viewport still has an
    // Image on it.
    view->node().AddComponent<engine::Image>("UI/Common/slider_track")->color = Hex(0xffffff, 0.0f);
    // Three columns of 270 with 15 between, centred in the view.
    engine::RectTransform* content = uikit::Element(&view->node(), "Content", {840, 1250});
    // Pinned at the top centre, so the first row starts at the view's upper edge and further rows
    // go below it.
    uikit::Pin(content, {0.5f, 1.0f}, {0, 0});
    auto* grid = content->node().AddComponent<engine::GridLayoutGroup>();
    // The content width follows from these numbers: 3 * 270 + 2 * 15 = 840, which leaves 20 on
    // either side of the 880 view. Four full rows take 4 * 290 + 3 * 20 = 1220 of the 1250
    // visible. Change a cell, a gap or the column count and the content width has to change with
    // it.
    grid->cellSize = {270, 290};
    grid->spacing = {15, 20};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    content->node().AddComponent<engine::ContentSizeFitter>();
    auto* scroll = view->node().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    // The content is narrower than the view, so there is nothing to reach by scrolling sideways.
    scroll->horizontal = false;
    // The grid is left empty here. The panel holds both this node and countryItemTemplate, the two
    // things it takes to fill the grid with entries.
    panel->scrollviewContent = &content->node();
    // Back and confirm are 360 wide at x -200 and 200, so their inner edges are at -20 and 20 and
    // 40 separates them.
    uikit::Bind(uikit::MakeButton(&list->node(), {.style = Style::Secondary,
                                                  .word = uikit::kWordBack,
                                                  .size = {360, 136},
                                                  .pos = {-200, -680},
                                                  .name = "BtnBack"}),
                panel, [](SelectedCountryPanel& p) { p.OnExitBtn(); });
    uikit::Bind(uikit::MakeButton(&list->node(), {.style = Style::Primary,
                                                  .word = uikit::kWordConfirm,
                                                  .size = {360, 136},
                                                  .pos = {200, -680},
                                                  .name = "BtnSure"}),
                panel, [](SelectedCountryPanel& p) { p.OnSureBtn(); });
    // Hidden last, once its contents are built and bound, so that only the continent list shows at
    // first. The panel can switch it on through selectedCountryBox.
    list->node().SetActive(false);
}

// ---- The confirmation box ----

void BuildSelectedCountryBox(engine::Node& root) {
    // Used in two ways: as the selection panel's sureBoxTemplate and under its own registered
    // path. It must not depend on the selection panel being its parent.
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* box = root.AddComponent<SelectedCountryBox>();
    engine::Image* card =
        uikit::Card(root, {.size = {uikit::kPopupWidth, 760}, .title = kJoinTitleWord, .fillRoot = false});
    // Fetched after uikit::Card has made the title, because the box rewrites that text and needs a
    // handle to it.
    box->titleWord = uikit::PanelTitle(&card->node());
    // The title asks the question with the country's name ("Join France?").
    box->flag = uikit::Picture(
        &card->node(),
        {.name = "Flag", .sprite = "UI/FlagBall/flagball-neutral", .size = {160, 160}, .pos = {0, 110}});
    box->countryName = uikit::TextBox(
        &card->node(), {.name = "Name",
                        .size = {700, 80},
                        .pos = {0, -40},
                        .style = uikit::Shrinking(uikit::style::OnLight(uikit::type::kTitle - 8))});
    uikit::Bind(uikit::MakeButton(&card->node(), {.style = Style::Secondary,
                                                  .word = uikit::kWordBack,
                                                  .size = {330, 136},
                                                  .pos = {-190, -260},
                                                  .name = "BtnNo"}),
                box, [](SelectedCountryBox& b) { b.OnNoBtn(); });
    uikit::Bind(uikit::MakeButton(&card->node(), {.style = Style::Primary,
                                                  .word = uikit::kWordConfirm,
                                                  .size = {330, 136},
                                                  .pos = {190, -260},
                                                  .name = "BtnYes"}),
                box, [](SelectedCountryBox& b) { b.OnYesBtn(); });
    // The corner close runs the same OnNoBtn as the back button, so both ways of declining behave
    // alike.
    uikit::CornerClose(&card->node(), box, [](SelectedCountryBox& b) { b.OnNoBtn(); });
}

// ---- The join announcement ----

void BuildJoinCountryBox(engine::Node& root) {
    // This builder makes no button: the announcement moves on by the delay that
    // JoinCountryBoxPanel::Start sets.
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* panel = root.AddComponent<JoinCountryBoxPanel>();
    engine::Image* card = uikit::Card(
        root, {.size = {uikit::kPopupWidth, 720}, .title = uikit::kWordWelcomeToTeam, .fillRoot = false});
    // Five stars in an arc over the flag ball; they fly in from above.
    const glm::vec2 stars[5] = {{-280, 120}, {-150, 200}, {0, 235}, {150, 200}, {280, 120}};
    for (int i = 0; i < 5; ++i) {
        engine::Image* star =
            uikit::Picture(&card->node(), {.name = "Star" + std::to_string(i),
                                           .sprite = "UI/Country/star",
                                           .size = i == 2 ? glm::vec2(112, 112) : glm::vec2(88, 88),
                                           .pos = stars[i]});
        // Inactive until StarAnimation has put the star at its starting height; shown earlier, it
        // would appear at its resting place and then jump away.
        star->node().SetActive(false);
        panel->starList.emplace_back(&star->node());
    }
    engine::Image* flag = uikit::Picture(
        &card->node(),
        {.name = "Flag", .sprite = "UI/FlagBall/flagball-neutral", .size = {220, 220}, .pos = {0, 20}});
    panel->flag = flag;
    panel->countryName = uikit::TextBox(
        &card->node(), {.name = "Name",
                        .size = {700, 90},
                        .pos = {0, -190},
                        .style = uikit::Shrinking(uikit::style::OnLight(uikit::type::kTitle))});
}

// ---- The vote box ----

void BuildVoteBox(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* box = root.AddComponent<VoteBoxPanel>();
    engine::Image* card =
        uikit::Card(root, {.size = {uikit::kPopupWidth, 980}, .title = kVoteTitleWord, .fillRoot = false});
    box->titleWord = uikit::PanelTitle(&card->node());
    // It opens over a result box, which shows the native slot: it sits on the boxes' line, above
    // the advert bands (adbands::).
    uikit::RectOf(card)->SetAnchoredPosition({0, adbands::kPopupLift});
    // Everything below is placed relative to the card, so the lift carries the whole box along and
    // the offsets need no correction for it.
    engine::Node* c = &card->node();
    box->flagObj = uikit::Picture(
        c, {.name = "Flag", .sprite = "UI/FlagBall/flagball-neutral", .size = {160, 160}, .pos = {0, 300}});
    box->nameText =
        uikit::TextBox(c, {.name = "Name",
                           .size = {720, 80},
                           .pos = {0, 170},
                           .style = uikit::Shrinking(uikit::style::OnLight(uikit::type::kTitle - 8))});
    box->countryScoreText = uikit::TextBox(c, {.name = "CountryScore",
                                               .size = {720, 60},
                                               .pos = {0, 80},
                                               .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
    box->myScoreText = uikit::TextBox(c, {.name = "MyScore",
                                          .size = {720, 60},
                                          .pos = {0, 10},
                                          .style = uikit::style::Row(Hex(uikit::colour::kMuted))});
    // The amount: minus, the votes in a sunshine pill, plus.
    engine::RectTransform* pill = uikit::Element(c, "Vote", {380, 110}, {0, -120});
    pill->node().AddComponent<engine::Image>("UI/Common/slider_track")->type = engine::Image::Type::Sliced;
    box->voteScoreText = uikit::CentredLabel(&pill->node(), 0, uikit::style::OnLight(uikit::type::kBody + 4));
    // Minus and plus call the same method and differ only in the argument, -1 or 1. No limit is
    // applied here; the range of the amount is a matter for VoteBoxPanel. Neither button is given
    // a word, since its sign is added below.
    uikit::Bind(
        uikit::MakeButton(
            c, {.style = Style::Secondary, .size = {136, 136}, .pos = {-290, -120}, .name = "BtnMinus"}),
        box, [](VoteBoxPanel& b) { b.OnChangeScoreBtn(-1); });
    uikit::Bind(
        uikit::MakeButton(
            c, {.style = Style::Secondary, .size = {136, 136}, .pos = {290, -120}, .name = "BtnPlus"}),
        box, [](VoteBoxPanel& b) { b.OnChangeScoreBtn(1); });
    // The names must match those given to the two buttons above, as that is how they are found. A
    // button that is not found simply gets no sign, with no error to point at the mismatch.
    for (const auto& [name, sign] : {std::pair{"BtnMinus", "-"}, std::pair{"BtnPlus", "+"}}) {
        if (engine::Node* b = c->Find(name)) {
            uikit::TextBox(b, {.name = "Sign",
                               .size = {136, 120},
                               .pos = {0, 8},
                               .style = uikit::style::Number(80, 0x2253b8)})
                ->SetText(sign);
        }
    }
    uikit::Bind(uikit::MakeButton(c, {.style = Style::Reward,
                                      .word = uikit::kWordVote,
                                      .size = {440, 136},
                                      .pos = {0, -330},
                                      .name = "BtnSure"}),
                box, [](VoteBoxPanel& b) { b.OnSureBtn(); });
    uikit::CornerClose(c, box, [](VoteBoxPanel& b) { b.OnExitBtn(); });
}

// ---- The ranking ----

constexpr int kRankRows = 8;

RankItem* BuildRankRow(engine::Node* parent, int index) {
    // Rows are 124 apart and 110 high, leaving 14 between them. Row 0 is centred at y 300 and row
    // 7 at 300 - 868 = -568, so its lower edge, -623, is still inside the card, which ends at
    // -750.
    engine::RectTransform* rt = uikit::Element(parent, "Row" + std::to_string(index), {800, 110},
                                               {0, 300 - 124.0f * static_cast<float>(index)});
    // The row takes its picture's size when it is drawn.
    rt->node().AddComponent<engine::Image>("UI/Country/rank_row");
    auto* row = rt->node().AddComponent<RankItem>();
    engine::Node* n = &rt->node();
    // The badge comes from the row's position, so row 0 shows 1, and RankItem::RefreshInfo does
    // not change it. It agrees with an entry's own rank only while the ranking list is ordered by
    // rank from 1. With eight rows, every row passes this test.
    if (index < 9) {
        uikit::RankBadge(n, index + 1, {-330, 0})
            ->node()
            .GetComponent<engine::RectTransform>()
            ->SetSizeDelta({92, 92});
    }
    row->flageObj =
        uikit::Picture(n, {.name = "Flag", .sprite = "UI/Flag/neutral", .size = {112, 84}, .pos = {-200, 0}});
    engine::RectTransform* name = uikit::Element(n, "Name", {330, 90}, {35, 0});
    row->nameText = uikit::Label(&name->node(), 0, uikit::style::Row(Hex(uikit::colour::kNavy)));
    engine::RectTransform* score = uikit::Element(n, "Score", {170, 90}, {290, 0});
    row->scoreText = uikit::Label(&score->node(), 0, uikit::style::OnLight(uikit::type::kBody));
    // Right alignment keeps the last digits of all totals in one column, whatever their length.
    row->scoreText->alignment = engine::TextAnchor::MiddleRight;
    // The rank change and the arrow share space with their neighbours: this text spans x 160 to
    // 240, while the name box ends at 200 and the score box begins at 205. RefreshInfo hides both,
    // so they do not cover the name or the total.
    row->changeRankText = uikit::TextBox(n, {.name = "ChangeRank",
                                             .size = {80, 50},
                                             .pos = {200, 0},
                                             .style = uikit::style::Caption(Hex(uikit::colour::kGo))});
    row->arrowObj =
        &uikit::Picture(n, {.name = "Arrow", .sprite = "UI/Country/star", .size = {40, 40}, .pos = {150, 0}})
             ->node();
    uikit::Bind(rt->node().AddComponent<engine::Button>(), row, [](RankItem& r) { r.OnBtnClick(); });
    return row;
}

void BuildRankPanel(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    engine::Image* card = uikit::Card(
        root, {.size = {uikit::kPopupWidth, 1500}, .title = uikit::kWordCountryRanking, .fillRoot = false});
    engine::Node* c = &card->node();
    engine::RectTransform* header = uikit::Element(c, "Header", {800, 200}, {0, 500});
    auto* plate = header->node().AddComponent<engine::Image>("UI/Country/item_chosen");
    plate->type = engine::Image::Type::Sliced;
    auto* panel = root.AddComponent<RankPanel>();
    // The rows are added from top to bottom, and RankPanel::RefreshItemInfo puts ranking entry i
    // into itemList[i], so this order is the order on screen.
    for (int i = 0; i < kRankRows; ++i) {
        panel->itemList.emplace_back(BuildRankRow(c, i));
    }
    panel->flag = uikit::Picture(
        &header->node(), {.name = "Flag", .sprite = "UI/Flag/neutral", .size = {160, 120}, .pos = {-280, 6}});
    // Name and total are stacked: the name box ends at y -5, exactly where the score box below it
    // begins.
    engine::RectTransform* name = uikit::Element(&header->node(), "Name", {330, 90}, {-10, 40});
    panel->namtText =
        uikit::Label(&name->node(), 0, uikit::Shrinking(uikit::style::OnLight(uikit::type::kBody)));
    engine::RectTransform* score = uikit::Element(&header->node(), "Score", {330, 70}, {-10, -40});
    panel->scoreText = uikit::Label(&score->node(), 0, uikit::style::Caption(Hex(uikit::colour::kNavy)));
    // This text holds either a number or the word for not being ranked, so it may shrink to fit a
    // word into the 190 wide box.
    uikit::TextStyle rank = uikit::Shrinking(uikit::style::OnLight(uikit::type::kTitle, 0x7a3e00));
    panel->rankText =
        uikit::TextBox(&header->node(), {.name = "Rank", .size = {190, 150}, .pos = {290, 6}, .style = rank});
    uikit::CornerClose(c, panel, [](RankPanel& p) { p.OnExitBtn(); });
}

} // namespace

CountryGroup* BuildCountryGroup(engine::Node& parent) {
    engine::RectTransform* rt = uikit::Element(&parent, "CountryGroup", {1000, 1000});
    auto* group = rt->node().AddComponent<CountryGroup>();
    auto* board = rt->node().AddComponent<engine::Image>("UI/Common/panel");
    board->type = engine::Image::Type::Sliced;
    // The board is only a background; as it is no raycast target, presses pass through it to what
    // lies behind.
    board->raycastTarget = false;
    // Filled before the light is made, because the light takes its first picture from slot 0.
    group->lightSprList = {"UI/Country/light_0", "UI/Country/light_1"};
    group->lightImg = uikit::Picture(
        &rt->node(),
        {.name = "Light", .sprite = group->lightSprList[0], .size = {1000, 1000}, .pos = {0, 0}});
    engine::RectTransform* title = uikit::Element(&rt->node(), "GameNameBox", {600, 112}, {0, 500});
    title->node().AddComponent<engine::Image>("UI/Common/panel_title")->type = engine::Image::Type::Sliced;
    group->gameNameBox = &title->node();
    group->continentNameText = uikit::CentredLabel(&title->node(), 0, uikit::style::Title());
    engine::RectTransform* names = uikit::Element(&rt->node(), "CountryNameBox", {900, 900}, {0, -20});
    group->countryNameBox = &names->node();
    // The country name box and the rank box further down both start hidden; the group holds their
    // nodes and can show them later.
    names->node().SetActive(false);
    // Six rows of six balls.
    for (int i = 0; i < CountryGroup::kBallsPerPage; ++i) {
        // The remainder gives the column and the integer division the row. Ball 0 is at (-375,
        // 375), ball 7 at (-225, 225) and ball 35 at (375, -375). Steps of 150 leave 10 between
        // balls of 140.
        const glm::vec2 pos{-375 + 150.0f * static_cast<float>(i % 6),
                            375 - 150.0f * static_cast<float>(i / 6)};
        engine::RectTransform* slot =
            uikit::Element(&rt->node(), "Ball" + std::to_string(i), {140, 140}, pos);
        // The FlagBall component goes on the slot and its picture on a child, so the picture can
        // be moved or scaled without disturbing the slot's place in the grid.
        auto* ball = slot->node().AddComponent<FlagBall>();
        // The flag ball pictures carry their own shadow.
        ball->ball = uikit::Picture(
            &slot->node(),
            {.name = "Ball", .sprite = "UI/FlagBall/flagball-neutral", .size = {140, 140}, .pos = {0, 0}});
        group->ballItemList.emplace_back(ball);
    }
    engine::RectTransform* rank = uikit::Element(&rt->node(), "RankNameBox", {800, 140}, {0, -560});
    rank->node().AddComponent<engine::Image>("UI/Common/panel_title")->type = engine::Image::Type::Sliced;
    group->rankNameBox = &rank->node();
    rank->node().SetActive(false);
    // Rank, name and score span x -380 to -160, -150 to 150 and 160 to 380, with 10 between them.
    // Widening one means moving the others.
    group->rankText = uikit::TextBox(
        &rank->node(),
        {.name = "Rank", .size = {220, 100}, .pos = {-270, 0}, .style = uikit::style::Title()});
    group->nameText = uikit::TextBox(&rank->node(), {.name = "Name",
                                                     .size = {300, 100},
                                                     .pos = {0, 0},
                                                     .style = uikit::Shrinking(uikit::style::Title())});
    group->scoreText = uikit::TextBox(
        &rank->node(),
        {.name = "Score", .size = {220, 100}, .pos = {270, 0}, .style = uikit::style::Title()});
    return group;
}

void RegisterCountryTemplates() {
    // The first two paths differ by two letters: "SelectCountryBox" is the continent and country
    // choice, "SelectedCountryBox" the confirmation.
    engine::Templates::Register("UI/Panel/SelectCountryBox", BuildSelectCountryPanel);
    engine::Templates::Register("UI/Panel/SelectedCountryBox", BuildSelectedCountryBox);
    engine::Templates::Register("UI/Panel/JoinCountryBoxPanel", BuildJoinCountryBox);
    engine::Templates::Register("UI/Panel/VoteBoxPanel", BuildVoteBox);
    engine::Templates::Register("UI/Panel/RankPanel", BuildRankPanel);
    RegisterContributionTemplate();
}

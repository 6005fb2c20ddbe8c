/*
 * Builds the country screens' node trees in code: the selection panel, its confirmation box, the
 * join announcement, the vote box, the ranking and the continent board. A builder fills the node
 * it is given, adds the component that runs the screen and stores the pictures and labels it makes
 * in that component's fields. Presses come back to the component through Bind.
 * RegisterCountryScreens first has RegisterCountryTemplates file the panel builders under their
 * paths, then registers two scenes and the gallery entries. The gallery entries for the pop-ups
 * reach UserManager through Hub, which skips the call when there is no instance.
 */
#include "scenes/CountryTemplates.h"

#include <string>

#include "config/CfgMgr.h"
#include "config/CountryNameCfg.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/BtnClickAudio.h"
#include "scenes/UiParts.h"
#include "ui/common/AdvertBands.h"
#include "ui/common/CountryLook.h"
#include "ui/common/FlagBall.h"
#include "ui/common/Gallery.h"
#include "ui/common/UiKit.h"
#include "ui/country/CountryGroup.h"
#include "ui/country/CountryItem.h"
#include "ui/country/JoinCountryBoxPanel.h"
#include "ui/country/RankItem.h"
#include "ui/country/RankPanel.h"
#include "ui/country/SelectedCountryBox.h"
#include "ui/country/SelectedCountryPanel.h"
#include "ui/country/VoteBoxPanel.h"

using namespace uiparts;
using uikit::colour::Hex;

namespace {

using Style = uikit::ButtonStyle;

// A press of button calls fn on the component while it lives.
template <class T, class Fn> void Bind(engine::Button* button, T* target, Fn fn) {
    // Each call adds a click sound and a listener, so bind a button once: a second call would add
    // both again.
    button->node().AddComponent<BtnClickAudio>();
    // The closure keeps a handle, not a raw pointer, so a press that arrives after the target is
    // destroyed finds null and does nothing. fn is copied in, so what it captures must be held by
    // value.
    button->AddListener([h = engine::Handle<T>(target), fn] {
        if (T* t = h.Get()) {
            fn(*t);
        }
    });
}

// Hands the same button back, so a button can be made, named and passed to Bind in one expression.
engine::Button* Named(engine::Button* b, const char* name) {
    b->node().SetName(name);
    return b;
}

// A picture element that does not take presses.
engine::Image* Picture(engine::Node* parent, const std::string& name, const std::string& sprite,
                       glm::vec2 size, glm::vec2 pos) {
    engine::RectTransform* rt = uikit::Element(parent, name, size, pos);
    auto* image = rt->node().AddComponent<engine::Image>(sprite);
    // Flags and stars often lie on top of a button, as in CountryItem, where the whole entry is
    // the button. Left as a target, the picture could take the press meant for it.
    image->raycastTarget = false;
    return image;
}

// A centred text in a box of its own.
engine::Text* Text(engine::Node* parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                   const uikit::TextStyle& style, int wordId = 0) {
    engine::RectTransform* rt = uikit::Element(parent, name, size, pos);
    return uikit::CentredLabel(&rt->node(), wordId, style);
}

// Takes the style by value and returns the changed copy, so the style passed in stays as it was.
// Used for country names and other words whose length varies while their box does not.
uikit::TextStyle Shrinking(uikit::TextStyle style) {
    style.overflow = engine::TextOverflow::Shrink;
    return style;
}

// The pop-up's card: a press on it stays on it, and it pops in.
engine::Image* Card(engine::Node& root, glm::vec2 size, int titleWordId) {
    engine::Image* card = uikit::Panel(&root, size, titleWordId);
    // Callers may rename the node: BuildSelectCountryPanel turns it into "StateBox".
    card->node().SetName("Card");
    // This button has no listener. It is there to take the press itself, so that the press does
    // not go on to what lies behind the card.
    card->node().AddComponent<engine::Button>();
    uikit::PopIn(&card->node(), nullptr);
    return card;
}

// Declared ahead of its definition because BuildSelectCountryPanel hands it over as the builder of
// sureBoxTemplate.
void BuildSelectedCountryBox(engine::Node& root);

// ---- Country selection ----

void BuildCountryItem(engine::Node& root) {
    auto* rt = root.AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({250, 290});
    auto* back = root.AddComponent<engine::Image>("UI/Country/item_normal");
    back->type = engine::Image::Type::Sliced;
    auto* item = root.AddComponent<CountryItem>();
    // Index 0 is the normal box and index 1 the chosen one. The background above starts with the
    // same sprite as index 0, so a new entry looks unchosen; keep the two in step.
    item->boxSprList = {"UI/Country/item_normal", "UI/Country/item_chosen"};
    item->flagBall = Picture(&root, "FlagBall", "UI/FlagBall/flagball-neutral", {160, 160}, {0, 50});
    uikit::TextStyle name = Shrinking(uikit::style::Body(Hex(uikit::colour::kNavy)));
    name.fontSize = 34;
    // The name box is 226 wide in an entry of 250, which leaves 12 on each side. It reaches up to
    // y = -37 and the flag ball down to y = -30, so a taller box would run into the ball.
    item->countryName = Text(&root, "Name", {226, 90}, {0, -82}, name);
    Bind(root.AddComponent<engine::Button>(), item, [](CountryItem& i) { i.OnBtnClick(); });
}

// Builds two cards under one root: the continents, shown first, and the list of one continent's
// countries, hidden until it is wanted. Both belong to one SelectedCountryPanel, which gets the
// nodes to switch between and the templates for the entries and the confirmation box.
void BuildSelectCountryPanel(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* panel = root.AddComponent<SelectedCountryPanel>();
    panel->countryItemTemplate = {"CountryItem", BuildCountryItem};
    panel->sureBoxTemplate = {"SelectedCountryBox", BuildSelectedCountryBox};

    // The continents, in the order of their labels: Europe, the Americas, Asia, Africa, Oceania.
    engine::Image* states = Card(root, {920, 1320}, 101);
    states->node().SetName("StateBox");
    panel->selectedStateBox = &states->node();
    // Continent numbers from the top button down. They are not in numeric order, so the button's
    // place i and its continent must be kept apart.
    static constexpr int kContinents[5] = {4, 2, 1, 5, 3};
    // Word ids indexed by continent number; index 0 only fills the gap, since the numbers start at
    // 1. The top button has i = 0, continent 4 and so word 103; the next has continent 2 and word
    // 104, and so on down to 107.
    static constexpr int kNames[6] = {0, 105, 104, 107, 103, 106};
    for (int i = 0; i < 5; ++i) {
        const int continent = kContinents[i];
        // The buttons are centred on the card: y runs 400, 200, 0, -200, -400, and a height of 180
        // leaves 20 between neighbours. The two styles alternate, beginning with Secondary.
        engine::Button* b = uikit::MakeButton(&states->node(), i % 2 == 0 ? Style::Secondary : Style::Primary,
                                              kNames[continent], {760, 180}, {0, 400 - 200.0f * i});
        b->node().SetName("State" + std::to_string(continent));
        // Moves the button's own label up by 34 to make room for the count, which is placed at y =
        // -28. The label is found by its node name "Text"; if there is no such node, it is left
        // where it was.
        if (engine::Node* label = b->node().Find("Text")) {
            label->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 34});
        }
        uikit::TextStyle count = uikit::style::Caption(engine::Color::White());
        count.shadow = true;
        // Appended in screen order, not by continent number: entry 0 is the count for continent 4,
        // entry 1 the one for continent 2. Code that fills the counts has to follow the order of
        // kContinents.
        panel->countryNumberTextList.emplace_back(Text(&b->node(), "Count", {600, 50}, {0, -28}, count));
        // The continent number is captured by value, as the loop variable is gone by the time the
        // button is pressed.
        Bind(b, panel, [continent](SelectedCountryPanel& p) { p.OnStateBtn(continent); });
    }
    // Kept inside the list card's width, which covers this card while a continent is open.
    engine::Button* close = uikit::CloseButton(&states->node());
    uikit::Pin(uikit::RectOf(close), {1, 1}, {-20, 24});
    close->node().AddComponent<BtnClickAudio>();
    // Closing destroys the whole root, list card included, not just the card the button sits on.
    // The handle is to the root node itself, so a press after that finds null and is ignored.
    close->AddListener([h = engine::Handle<engine::Node>(&root)] {
        if (engine::Node* n = h.Get()) {
            n->engine().Destroy(*n);
        }
    });

    // One continent's countries: a scrolling grid of entries, back and confirm.
    engine::Image* list = uikit::Panel(&root, {1000, 1640}, 101);
    list->node().SetName("CountryBox");
    // The same press catcher that Card adds. This card comes from uikit::Panel directly, so it has
    // neither Card's node name nor its pop-in.
    list->node().AddComponent<engine::Button>();
    panel->selectedCountryBox = &list->node();
    engine::RectTransform* view = uikit::Element(&list->node(), "Viewport", {880, 1250}, {0, 60});
    view->node().AddComponent<engine::RectMask>();
    // Alpha 0 keeps the image invisible over the card. Unlike the images made by Picture, it does
    // not have raycastTarget turned off.
    view->node().AddComponent<engine::Image>("UI/Common/slider_track")->color = Hex(0xffffff, 0.0f);
    // Three columns of 270 with 15 between, centred in the view.
    engine::RectTransform* content = uikit::Element(&view->node(), "Content", {840, 1250});
    // Held at the middle of the viewport's top edge, so the rows start at the top of the view.
    uikit::Pin(content, {0.5f, 1.0f}, {0, 0});
    auto* grid = content->node().AddComponent<engine::GridLayoutGroup>();
    // Three cells and two gaps come to 3 * 270 + 2 * 15 = 840, exactly the content's width. A
    // change to the cell width, the spacing or the column count has to be matched there.
    grid->cellSize = {270, 290};
    grid->spacing = {15, 20};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    content->node().AddComponent<engine::ContentSizeFitter>();
    auto* scroll = view->node().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // This is the node that the ScrollRect moves and the grid lays out. Entries belong under it,
    // not under the viewport, or they would be neither arranged nor scrolled.
    panel->scrollviewContent = &content->node();
    Bind(Named(uikit::MakeButton(&list->node(), Style::Secondary, 12, {360, 136}, {-200, -680}), "BtnBack"),
         panel, [](SelectedCountryPanel& p) { p.OnExitBtn(); });
    Bind(Named(uikit::MakeButton(&list->node(), Style::Primary, 102, {360, 136}, {200, -680}), "BtnSure"),
         panel, [](SelectedCountryPanel& p) { p.OnSureBtn(); });
    // Hidden last, once everything in it is wired, so the panel opens on the continents.
    list->node().SetActive(false);
}

// ---- The confirmation box ----

void BuildSelectedCountryBox(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* box = root.AddComponent<SelectedCountryBox>();
    engine::Image* card = Card(root, {860, 760}, 102);
    Text(&card->node(), "Question", {700, 80}, {0, 230},
         Shrinking(uikit::style::Row(Hex(uikit::colour::kNavy))), 108);
    box->flag = Picture(&card->node(), "Flag", "UI/FlagBall/flagball-neutral", {160, 160}, {0, 70});
    box->countryName = Text(&card->node(), "Name", {700, 80}, {0, -70},
                            Shrinking(uikit::style::Number(uikit::type::kTitle - 8, uikit::colour::kNavy)));
    // The two answers mirror each other about the card's middle: centres at -190 and 190 with a
    // width of 330 leave 50 between them.
    Bind(Named(uikit::MakeButton(&card->node(), Style::Secondary, 12, {330, 136}, {-190, -260}), "BtnNo"),
         box, [](SelectedCountryBox& b) { b.OnNoBtn(); });
    Bind(Named(uikit::MakeButton(&card->node(), Style::Primary, 102, {330, 136}, {190, -260}), "BtnYes"), box,
         [](SelectedCountryBox& b) { b.OnYesBtn(); });
}

// ---- The join announcement ----

void BuildJoinCountryBox(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* panel = root.AddComponent<JoinCountryBoxPanel>();
    engine::Image* card = Card(root, {860, 720}, 110);
    // Five stars in an arc over the flag ball; they fly in from above.
    const glm::vec2 stars[5] = {{-280, 120}, {-150, 200}, {0, 235}, {150, 200}, {280, 120}};
    // The stars are stored from left to right, and the middle one (i = 2) is larger, 112 against
    // 88. They start inactive, so none shows in its final place before its turn.
    for (int i = 0; i < 5; ++i) {
        engine::Image* star = Picture(&card->node(), "Star" + std::to_string(i), "UI/Country/star",
                                      i == 2 ? glm::vec2(112, 112) : glm::vec2(88, 88), stars[i]);
        star->node().SetActive(false);
        panel->starList.emplace_back(&star->node());
    }
    engine::Image* flag = Picture(&card->node(), "Flag", "UI/FlagBall/flagball-neutral", {220, 220}, {0, 20});
    panel->flag = flag;
    panel->countryName = Text(&card->node(), "Name", {700, 90}, {0, -190},
                              Shrinking(uikit::style::Number(uikit::type::kTitle, uikit::colour::kNavy)));
}

// ---- The vote box ----

void BuildVoteBox(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    uikit::Backdrop(&root);
    auto* box = root.AddComponent<VoteBoxPanel>();
    engine::Image* card = Card(root, {900, 980}, 18);
    // It opens over a result box, which shows the native slot: it sits on the boxes' line, above
    // the advert bands (adbands::).
    uikit::RectOf(card)->SetAnchoredPosition({0, adbands::kPopupLift});
    engine::Node* c = &card->node();
    box->flagObj = Picture(c, "Flag", "UI/FlagBall/flagball-neutral", {160, 160}, {0, 300});
    box->nameText = Text(c, "Name", {720, 80}, {0, 170},
                         Shrinking(uikit::style::Number(uikit::type::kTitle - 8, uikit::colour::kNavy)));
    box->countryScoreText =
        Text(c, "CountryScore", {720, 60}, {0, 80}, uikit::style::Row(Hex(uikit::colour::kNavy)));
    box->myScoreText = Text(c, "MyScore", {720, 60}, {0, 10}, uikit::style::Row(Hex(uikit::colour::kMuted)));
    // The amount: minus, the votes in a sunshine pill, plus.
    engine::RectTransform* pill = uikit::Element(c, "Vote", {380, 110}, {0, -120});
    pill->node().AddComponent<engine::Image>("UI/Common/slider_track")->type = engine::Image::Type::Sliced;
    // The amount's label is a child of the pill, not of the card, so it moves with the pill.
    box->voteScoreText = uikit::CentredLabel(
        &pill->node(), 0, uikit::style::Number(uikit::type::kBody + 4, uikit::colour::kNavy));
    // Minus and plus share one handler and differ only in the sign of the step they pass. The
    // buttons are made with word id 0, and their signs are added separately below.
    Bind(Named(uikit::MakeButton(c, Style::Secondary, 0, {136, 136}, {-290, -120}), "BtnMinus"), box,
         [](VoteBoxPanel& b) { b.OnChangeScoreBtn(-1); });
    Bind(Named(uikit::MakeButton(c, Style::Secondary, 0, {136, 136}, {290, -120}), "BtnPlus"), box,
         [](VoteBoxPanel& b) { b.OnChangeScoreBtn(1); });
    // Finds the two buttons by the names given to them just above. If a name is changed in one
    // place only, Find returns null and that button is left without its sign.
    for (const auto& [name, sign] : {std::pair{"BtnMinus", "-"}, std::pair{"BtnPlus", "+"}}) {
        if (engine::Node* b = c->Find(name)) {
            Text(b, "Sign", {136, 120}, {0, 8}, uikit::style::Number(80, 0x2253b8))->SetText(sign);
        }
    }
    Bind(Named(uikit::MakeButton(c, Style::Reward, 18, {440, 136}, {0, -330}), "BtnSure"), box,
         [](VoteBoxPanel& b) { b.OnSureBtn(); });
    engine::Button* close = uikit::CloseButton(c);
    close->node().SetName("BtnClose");
    uikit::Pin(uikit::RectOf(close), {1, 1}, {24, 24});
    Bind(close, box, [](VoteBoxPanel& b) { b.OnExitBtn(); });
}

// ---- The ranking ----

constexpr int kRankRows = 8;

// Lays out one line of the ranking and returns its RankItem, with the labels left for others to
// fill. Rows are 110 high and 124 apart, so 14 stays free between them: index 0 is at y = 300,
// index 7 at 300 - 868 = -568.
RankItem* BuildRankRow(engine::Node* parent, int index) {
    engine::RectTransform* rt = uikit::Element(parent, "Row" + std::to_string(index), {800, 110},
                                               {0, 300 - 124.0f * static_cast<float>(index)});
    // The row takes its picture's size when it is drawn.
    rt->node().AddComponent<engine::Image>("UI/Country/rank_row");
    auto* row = rt->node().AddComponent<RankItem>();
    engine::Node* n = &rt->node();
    // Only places 1 to 9 get a badge. With kRankRows at 8 the test holds for each row; it begins
    // to matter if the panel grows past nine rows.
    if (index < 9) {
        uikit::RankBadge(n, index + 1, {-330, 0})
            ->node()
            .GetComponent<engine::RectTransform>()
            ->SetSizeDelta({92, 92});
    }
    row->flageObj = Picture(n, "Flag", "UI/Flag/neutral", {112, 84}, {-200, 0});
    engine::RectTransform* name = uikit::Element(n, "Name", {330, 90}, {35, 0});
    row->nameText = uikit::Label(&name->node(), 0, uikit::style::Row(Hex(uikit::colour::kNavy)));
    engine::RectTransform* score = uikit::Element(n, "Score", {170, 90}, {290, 0});
    row->scoreText =
        uikit::Label(&score->node(), 0, uikit::style::Number(uikit::type::kBody, uikit::colour::kNavy));
    // Right-aligned, so scores of different lengths line up on their last digit down the column.
    row->scoreText->alignment = engine::TextAnchor::MiddleRight;
    row->changeRankText =
        Text(n, "ChangeRank", {80, 50}, {200, 0}, uikit::style::Caption(Hex(uikit::colour::kGo)));
    row->arrowObj = &Picture(n, "Arrow", "UI/Country/star", {40, 40}, {150, 0})->node();
    // The button is on the row's own node, so the whole row is the press area and the pictures on
    // it are not targets themselves.
    Bind(rt->node().AddComponent<engine::Button>(), row, [](RankItem& r) { r.OnBtnClick(); });
    return row;
}

// Builds the ranking card: a header with one country's flag, name, score and rank, and the fixed
// set of rows beneath it. The header covers y 400 to 600 and the first row reaches up to 355, so a
// taller header has only 45 to grow into.
void BuildRankPanel(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    engine::Image* card = Card(root, {920, 1500}, 201);
    engine::Node* c = &card->node();
    engine::RectTransform* header = uikit::Element(c, "Header", {800, 200}, {0, 500});
    auto* plate = header->node().AddComponent<engine::Image>("UI/Country/item_chosen");
    plate->type = engine::Image::Type::Sliced;
    auto* panel = root.AddComponent<RankPanel>();
    // Entry i of itemList is the row with badge i + 1. All the rows are made here, whatever the
    // length of the ranking to be shown.
    for (int i = 0; i < kRankRows; ++i) {
        panel->itemList.emplace_back(BuildRankRow(c, i));
    }
    panel->flag = Picture(&header->node(), "Flag", "UI/Flag/neutral", {160, 120}, {-280, 6});
    engine::RectTransform* name = uikit::Element(&header->node(), "Name", {330, 90}, {-10, 40});
    panel->namtText = uikit::Label(&name->node(), 0,
                                   Shrinking(uikit::style::Number(uikit::type::kBody, uikit::colour::kNavy)));
    engine::RectTransform* score = uikit::Element(&header->node(), "Score", {330, 70}, {-10, -40});
    panel->scoreText = uikit::Label(&score->node(), 0, uikit::style::Caption(Hex(uikit::colour::kNavy)));
    uikit::TextStyle rank = Shrinking(uikit::style::Number(uikit::type::kTitle, 0x7a3e00));
    panel->rankText = Text(&header->node(), "Rank", {190, 150}, {290, 6}, rank);
    engine::Button* close = uikit::CloseButton(c);
    close->node().SetName("BtnClose");
    uikit::Pin(uikit::RectOf(close), {1, 1}, {24, 24});
    Bind(close, panel, [](RankPanel& p) { p.OnExitBtn(); });
}

} // namespace

// Builds the continent board under parent and returns its component: the lit frame, a title plate,
// a grid of flag balls and a plate for a ranking line. It is outside the unnamed namespace so that
// other files can call it as well.
CountryGroup* BuildCountryGroup(engine::Node& parent) {
    engine::RectTransform* rt = uikit::Element(&parent, "CountryGroup", {1000, 1000});
    auto* group = rt->node().AddComponent<CountryGroup>();
    auto* board = rt->node().AddComponent<engine::Image>("UI/Common/panel");
    board->type = engine::Image::Type::Sliced;
    board->raycastTarget = false;
    // Filled before the light picture is made, because the next line reads entry 0 from it.
    group->lightSprList = {"UI/Country/light_0", "UI/Country/light_1"};
    group->lightImg = Picture(&rt->node(), "Light", group->lightSprList[0], {1000, 1000}, {0, 0});
    engine::RectTransform* title = uikit::Element(&rt->node(), "GameNameBox", {600, 112}, {0, 500});
    title->node().AddComponent<engine::Image>("UI/Common/panel_title")->type = engine::Image::Type::Sliced;
    group->gameNameBox = &title->node();
    group->continentNameText = uikit::CentredLabel(&title->node(), 0, uikit::style::Title());
    engine::RectTransform* names = uikit::Element(&rt->node(), "CountryNameBox", {900, 900}, {0, -20});
    group->countryNameBox = &names->node();
    // The name box and, further down, the ranking plate both start hidden, so a fresh board shows
    // just the title and the balls.
    names->node().SetActive(false);
    // Six rows of six balls.
    for (int i = 0; i < CountryGroup::kBallsPerPage; ++i) {
        // Columns and rows are 150 apart and centred, from -375 to 375. Ball 8 is in column 2 of
        // row 1, at (-75, 225). A ball of 140 leaves 10 to its neighbour.
        const glm::vec2 pos{-375 + 150.0f * static_cast<float>(i % 6),
                            375 - 150.0f * static_cast<float>(i / 6)};
        engine::RectTransform* slot =
            uikit::Element(&rt->node(), "Ball" + std::to_string(i), {140, 140}, pos);
        auto* ball = slot->node().AddComponent<FlagBall>();
        // The flag ball pictures carry their own shadow.
        ball->ball = Picture(&slot->node(), "Ball", "UI/FlagBall/flagball-neutral", {140, 140}, {0, 0});
        // Stored row by row from the top left, the order in which the positions are computed.
        group->ballItemList.emplace_back(ball);
    }
    engine::RectTransform* rank = uikit::Element(&rt->node(), "RankNameBox", {800, 140}, {0, -560});
    rank->node().AddComponent<engine::Image>("UI/Common/panel_title")->type = engine::Image::Type::Sliced;
    group->rankNameBox = &rank->node();
    rank->node().SetActive(false);
    group->rankText = Text(&rank->node(), "Rank", {220, 100}, {-270, 0}, uikit::style::Title());
    group->nameText = Text(&rank->node(), "Name", {300, 100}, {0, 0}, Shrinking(uikit::style::Title()));
    group->scoreText = Text(&rank->node(), "Score", {220, 100}, {270, 0}, uikit::style::Title());
    return group;
}

namespace {

// Every country's flag ball on the sky, in table order: the contact sheet of the gallery.
void BuildFlagBallsScene(engine::Scene& scene) {
    EventSystemRoot(scene);
    engine::Node* canvas = CanvasRoot(scene, "FlagBallsCanvas");
    Fill(*canvas, "Sky")->node().AddComponent<engine::Image>("UI/Common/bg_sky");
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    // With no config loaded there is no table to walk, and the scene is left with the sky alone.
    if (cfg == nullptr) {
        return;
    }
    int i = 0;
    for (const auto& [id, row] : cfg->countryNameCfgDic) {
        // Position comes from the running count i, not from the country id, so gaps between ids
        // leave no holes in the sheet. Entry 30 is in column 2 of row 2, at (-337.5, 520).
        const glm::vec2 pos{-487.5f + 75.0f * static_cast<float>(i % 14),
                            700.0f - 90.0f * static_cast<float>(i / 14)};
        Picture(canvas, "Ball" + std::to_string(id), countrylook::FlagBallPicture(id), {72, 72}, pos);
        ++i;
    }
}

// A continent's board on the sky.
void BuildCountryBoardScene(engine::Scene& scene) {
    EventSystemRoot(scene);
    engine::Node* canvas = CanvasRoot(scene, "CountryBoardCanvas");
    Fill(*canvas, "Sky")->node().AddComponent<engine::Image>("UI/Common/bg_sky");
    BuildCountryGroup(*canvas)->node().SetName("CountryGroup");
}

template <class T> T* Find() {
    return engine::FindObjectOfType<T>();
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything; values such as
// country ids are written inside them. With no UserManager the call is skipped and the screen
// stays as it was.
void Hub(void (*call)(UserManager&)) {
    if (UserManager::Ins != nullptr) {
        call(*UserManager::Ins);
    }
}

} // namespace

void RegisterCountryScreens() {
    // Templates go in first, so their paths are known by the time a gallery entry below opens a
    // panel.
    RegisterCountryTemplates();
    engine::SceneManager::Register("FlagBalls", BuildFlagBallsScene);
    engine::SceneManager::Register("CountryBoard", BuildCountryBoardScene);
    RegisterGalleryScreen(
        {"CountrySelect", "MainScene", [] { Hub([](UserManager& h) { h.ShowSelectedCountryBox(); }); }, 0.5});
    RegisterGalleryScreen({"CountryList", "MainScene",
                           [] {
                               Hub([](UserManager& h) { h.ShowSelectedCountryBox(); });
                               // Repeats the presses that lead to this picture: the box is opened
                               // first, then continent 4, the top button, then the second entry of
                               // its list. The panel is looked up only after the box has been
                               // asked for, and if none is found the presses are skipped.
                               if (auto* panel = Find<SelectedCountryPanel>()) {
                                   panel->OnStateBtn(4);
                                   if (!panel->itemList.empty() && panel->itemList[1]) {
                                       panel->itemList[1]->OnBtnClick();
                                   }
                               }
                           },
                           0.5});
    RegisterGalleryScreen({"CountryConfirm", "MainScene",
                           [] { Hub([](UserManager& h) { h.SelectedCountryBall(204); }); }, 0.5});
    RegisterGalleryScreen(
        {"CountryJoined", "MainScene", [] { Hub([](UserManager& h) { h.ShowJoinCountryBox(101); }); }, 0.6});
    // The gallery's profile has no points and no ranking yet: the pictures show some.
    RegisterGalleryScreen(WithAdverts({"VoteBox", "MainScene",
                                       [] {
                                           Hub([](UserManager& h) {
                                               // Set before the box is opened, so the points are
                                               // already there when it first shows. This writes to
                                               // the live UserManager, and the value stays after
                                               // the picture is taken.
                                               h.contributionScore = 120;
                                               h.ShowVoteBox(102);
                                           });
                                       },
                                       0.5}));
    RegisterGalleryScreen({"Ranking", "MainScene",
                           [] {
                               Hub([](UserManager& h) {
                                   RankList list = UserManager::DefaultRankList(12);
                                   for (size_t i = 0; i < list.Ranks.size(); ++i) {
                                       // Gives falling scores: 5000, 4630, 4260 and so on, with
                                       // 930 at i = 11. As i is a size_t the subtraction is
                                       // unsigned; it stays above zero up to i = 13, which gives
                                       // 190, so a longer list needs a smaller step.
                                       list.Ranks[i].Integral = static_cast<int>(5000 - 370 * i);
                                   }
                                   // The edits above touch only the local list, so it has to be
                                   // handed back, and before the panel is opened.
                                   h.SetRankList(list);
                                   h.ShowRankPanel();
                               });
                           },
                           0.5});
    RegisterGalleryScreen({"CountryBoard", "CountryBoard",
                           [] {
                               if (auto* group = Find<CountryGroup>()) {
                                   group->InitInfo(5);
                               }
                           },
                           1.5});
    // No callback is needed here, as the scene's builder already places everything the picture
    // shows.
    RegisterGalleryScreen({"FlagBalls", "FlagBalls", nullptr, 0.2});
}

// Ties each panel's path to the function that fills its root. The paths are lookup keys, so a
// change here must be made wherever a panel is asked for by path. BuildSelectedCountryBox is also
// reached through sureBoxTemplate, so a change to it shows in both uses.
void RegisterCountryTemplates() {
    engine::Templates::Register("UI/Panel/SelectCountryBox", BuildSelectCountryPanel);
    engine::Templates::Register("UI/Panel/SelectedCountryBox", BuildSelectedCountryBox);
    engine::Templates::Register("UI/Panel/JoinCountryBoxPanel", BuildJoinCountryBox);
    engine::Templates::Register("UI/Panel/VoteBoxPanel", BuildVoteBox);
    engine::Templates::Register("UI/Panel/RankPanel", BuildRankPanel);
}

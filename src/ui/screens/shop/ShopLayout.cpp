/*
 * Builds the node trees of the shop's boxes and cells and hands the nodes to the components that
 * drive them. A builder adds its component to the root, then creates the children, storing those
 * the component works with in its handles and binding the buttons to its methods. Texts and
 * pictures that depend on an item are left empty for the component to fill. MallBox gets its two
 * cell builders as templates, while the three boxes are registered by path, so registration has to
 * come before a box is asked for by that path.
 */
#include "ui/screens/shop/ShopLayout.h"

#include "config/UsedWordIds.h"
#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/common/AdvertBands.h"
#include "ui/common/UIWordItem.h"
#include "ui/kit/Pieces.h"
#include "ui/kit/Prize.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/UiParts.h"
#include "ui/kit/Words.h"
#include "ui/screens/shop/BuySkinBox.h"
#include "ui/screens/shop/GoldItemPanel.h"
#include "ui/screens/shop/MallBox.h"
#include "ui/screens/shop/NotEnoughGoldBox.h"
#include "ui/screens/shop/RoadItem.h"
#include "ui/screens/shop/SkinItem.h"

using namespace uiparts;
using uikit::colour::Hex;

namespace {

// An unlock-way mark: icon and its count text "Cnt" ("2/3"), on a cell's bottom.
engine::Node* Mark(engine::Node* parent, const std::string& name, const std::string& icon, glm::vec2 pos) {
    engine::RectTransform* mark = uikit::Element(parent, name, {220, 64}, pos);
    uikit::Picture(&mark->node(), {.name = "Icon", .sprite = icon, .size = {64, 64}, .pos = {-72, 0}});
    // The name "Cnt" is what mall::SetCount looks up. Icon and text fit side by side in the 220
    // width: the icon spans -104 to -40 and the text -34 to 106.
    uikit::TextBox(&mark->node(), {.name = "Cnt",
                                   .size = {140, 64},
                                   .pos = {36, 0},
                                   .style = uikit::style::OnLight(uikit::type::kCaption)});
    return &mark->node();
}

// ---- Shop ----

constexpr glm::vec2 kSkinCell{272, 336};
// One per row: 820 fits the scroll area's 880, as do three skin cells with their gaps, 3 * 272 + 2
// * 16 = 848.
constexpr glm::vec2 kRoadCell{820, 260};

void BuildSkinItem(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta(kSkinCell);
    auto* item = root.AddComponent<SkinItem>();
    auto* bg = root.AddComponent<engine::Image>("UI/Mall/item_card");
    bg->type = engine::Image::Type::Sliced;
    // The button sits on the root, so the whole cell is the tap area and the one callback decides
    // between using and unlocking. The item component has to exist before this, as the binding
    // needs it.
    uikit::Bind(root.AddComponent<engine::Button>(), item, &SkinItem::OnBtnCallback);
    item->skinImg = uikit::Picture(&root, {.name = "Skin", .size = {176, 176}, .pos = {0, 44}});
    item->curUseLabl =
        &uikit::Picture(&root,
                        {.name = "InUse", .sprite = "UI/Mall/in_use", .size = {84, 84}, .pos = {92, 122}})
             ->node();
    // goldBg, adLabel and shareLabel share the spot at y -110; this works because
    // SkinItem::Refresh shows at most one of them, by itemType.
    engine::Node* gold = &uikit::Element(&root, "GoldBg", {240, 64}, {0, -110})->node();
    item->goldBg = gold;
    item->priceText = uikit::PriceTag(
        gold, {.size = {240, 64}, .coinSize = 60, .style = uikit::style::OnLight(uikit::type::kCaption + 4)});
    item->adLabel = Mark(&root, "AdLabel", "UI/Mall/icon_ad", {0, -110});
    item->shareLabel = Mark(&root, "ShareLabel", "UI/Mall/icon_share", {0, -110});
}

void BuildRoadItem(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta(kRoadCell);
    auto* item = root.AddComponent<RoadItem>();
    auto* bg = root.AddComponent<engine::Image>("UI/Mall/item_card");
    bg->type = engine::Image::Type::Sliced;
    // A tap on the row itself just uses an owned road; buying has its own button below, which
    // Refresh hides once the road is owned.
    uikit::Bind(root.AddComponent<engine::Button>(), item, &RoadItem::OnUseBtn);
    // A starting size: RoadItem::Refresh calls SetNativeSize after it sets the sprite.
    item->image = uikit::Picture(&root, {.name = "Road", .size = {320, 200}, .pos = {-220, 0}});
    item->nameText = uikit::TextBox(&root, {.name = "Name",
                                            .size = {400, 80},
                                            .pos = {190, 60},
                                            .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
    item->nameText->alignment = engine::TextAnchor::MiddleLeft;
    item->isUsingLabel =
        &uikit::Picture(&root,
                        {.name = "InUse", .sprite = "UI/Mall/in_use", .size = {84, 84}, .pos = {356, 76}})
             ->node();
    engine::Button* buy = uikit::MakeButton(
        &root,
        {.style = uikit::ButtonStyle::Primary, .size = {300, 112}, .pos = {170, -46}, .name = "BuyBtn"});
    uikit::Bind(buy, item, &RoadItem::OnBuyBtn);
    item->buyBtn = &buy->node();
    // Coin, advert icon and price hang under goldBg inside the button, so hiding the button hides
    // them too. The two icons share one place left of the price, and Refresh picks one by
    // itemType.
    engine::Node* gold = &uikit::Element(&buy->node(), "GoldBg", {240, 80}, {0, 8})->node();
    item->goldBg = gold;
    item->goldLabel =
        &uikit::Picture(gold, {.name = "Coin", .sprite = "UI/Common/coin", .size = {60, 60}, .pos = {-84, 0}})
             ->node();
    item->adLabel =
        &uikit::Picture(gold, {.name = "Ad", .sprite = "UI/Mall/icon_ad", .size = {60, 60}, .pos = {-84, 0}})
             ->node();
    item->priceText = uikit::TextBox(gold, {.name = "Price",
                                            .size = {160, 80},
                                            .pos = {30, 0},
                                            .style = uikit::style::ButtonLabel(uikit::ButtonStyle::Primary)});
    // The advert count sits right of the buy button.
    engine::Node* cnt = &uikit::Element(item->adLabel.Get(), "Cnt", {90, 50}, {279, -8})->node();
    // Under adLabel the count hides with it, and mall::SetCount finds it by name. Its x adds up
    // over the parents to 170 - 84 + 279 = 365, so its 90 width runs from the button's right edge
    // at 320 to the cell's edge at 410.
    uikit::CentredLabel(cnt, 0, uikit::style::Caption(Hex(uikit::colour::kNavy)));
}

} // namespace

void BuildMallBox(engine::Node& root) {
    auto* box = root.AddComponent<MallBox>();
    engine::Node* card = uikit::ClosingCard(
        root, {.size = {uikit::kPopupWidth, 1560}, .title = uikit::kWordShop}, box, &MallBox::OnExitBtn);
    // Tabs: the kit's secondary face, the primary face over the chosen one and a sunshine bar under it.
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 pos{i == 0 ? -200.0f : 200.0f, 580};
        const int word = i == 0 ? uikit::kWordSkins : uikit::kWordRoads;
        engine::Button* tab = uikit::MakeButton(card, {.style = uikit::ButtonStyle::Secondary,
                                                       .word = word,
                                                       .size = {360, 120},
                                                       .pos = pos,
                                                       .name = i == 0 ? "TabSkins" : "TabRoads"});
        // i is captured by value, since the click comes after the loop variable is gone.
        uikit::Bind(tab, box, [i](MallBox& b) { b.OnBtnClick(i); });
        // The chosen look covers the whole 360 by 120 tab, its word included, which is why the
        // word is set a second time on top in the primary style.
        engine::Image* on = uikit::Picture(
            &tab->node(),
            {.name = "Selected", .sprite = "UI/Common/btn_primary", .size = {360, 120}, .sliced = true});
        engine::RectTransform* face = uikit::Element(&on->node(), "Label", {288, 100}, {0, 8});
        uikit::CentredLabel(&face->node(), word, uikit::style::ButtonLabel(uikit::ButtonStyle::Primary));
        box->selectedBtnList.push_back(&on->node());
    }
    // A second loop, so that selectedBtnList holds both faces first and then both bars: tab i owns
    // entries i and i + 2. The bar's 16 height at y 508 spans 500 to 516, just under the tab,
    // which ends at 580 - 60 = 520.
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 pos{i == 0 ? -200.0f : 200.0f, 508};
        engine::Image* bar = uikit::Picture(card, {.name = i == 0 ? "BarSkins" : "BarRoads",
                                                   .sprite = "UI/Common/progress_fill",
                                                   .size = {200, 16},
                                                   .pos = pos,
                                                   .sliced = true});
        box->selectedBtnList.push_back(&bar->node());
    }
    for (int i = 0; i < 2; ++i) {
        // Both pages lie in the same place, with their top at -120 + 620 = 500, the lower edge of
        // the bars, so one is to be active at a time.
        engine::RectTransform* page =
            uikit::Element(card, i == 0 ? "SkinPage" : "RoadPage", {880, 1240}, {0, -120});
        box->boxList.push_back(&page->node());
        engine::Text* title =
            uikit::TextBox(&page->node(), {.name = "Title",
                                           .size = {800, 60},
                                           .pos = {0, 590},
                                           .style = uikit::style::Caption(Hex(uikit::colour::kMuted)),
                                           .word = i == 0 ? uikit::kWordSkins : uikit::kWordRoads});
        box->titleList.push_back(&title->node());
        // The grid's cell size has to match the size the cell's builder gives its root, so both
        // take the same constant. The area's top, -30 + 580 = 550, leaves room for the title,
        // which starts at 560.
        engine::Node* content = i == 0 ? uikit::ScrollGrid(&page->node(), {.name = "Scroll",
                                                                           .size = {880, 1160},
                                                                           .pos = {0, -30},
                                                                           .cell = kSkinCell,
                                                                           .columns = 3,
                                                                           .gap = 16})
                                       : uikit::ScrollGrid(&page->node(), {.name = "Scroll",
                                                                           .size = {880, 1160},
                                                                           .pos = {0, -30},
                                                                           .cell = kRoadCell,
                                                                           .columns = 1,
                                                                           .gap = 20});
        (i == 0 ? box->skinContent : box->roadContent) = content;
    }
    // No cells exist yet: a template pairs a name with the builder that fills a cell's root.
    box->skinItemTemplate = {"SkinItem", BuildSkinItem};
    box->roadItemTemplate = {"RoadItem", BuildRoadItem};
    // Tab 0 at start.
    box->selectedBtnList[1]->SetActive(false);
    box->selectedBtnList[3]->SetActive(false);
    box->boxList[1]->SetActive(false);
    // The gold counter on the card's top-left.
    engine::RectTransform* counter = uikit::CurrencyCounter(card, uikit::Currency::Coin, 0, {-250, 700});
    auto* gold = counter->node().AddComponent<GoldItemPanel>();
    // The counter is built with 0 and its text is found by node path; were the kit to rename these
    // nodes, goldText would stay unset.
    if (engine::Node* label = counter->node().Find("Amount/Label")) {
        gold->goldText = label->GetComponent<engine::Text>();
    }
}

void BuildBuySkinBox(engine::Node& root) {
    auto* box = root.AddComponent<BuySkinBox>();
    engine::Node* card = uikit::ClosingCard(
        root, {.size = {uikit::kPopupWidth, 880}, .title = kUnlockTitleWord}, box, &BuySkinBox::OnExitBtn);
    box->titleWord = uikit::PanelTitle(card);
    // Both pictures are built around the same centre, since one box serves both kinds of item;
    // neither is hidden here.
    box->skinObj = uikit::Picture(card, {.name = "Skin", .size = {240, 240}, .pos = {0, 150}});
    box->roadObj = uikit::Picture(card, {.name = "Road", .size = {400, 250}, .pos = {0, 150}});
    box->nameText = uikit::TextBox(card, {.name = "Name",
                                          .size = {700, 80},
                                          .pos = {0, -30},
                                          .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
    box->priceText = uikit::PriceTag(card, {.size = {400, 80}, .pos = {0, -120}});
    engine::Button* buy = uikit::MakeButton(card, {.style = uikit::ButtonStyle::Primary,
                                                   .word = uikit::kWordBuy,
                                                   .size = {360, 136},
                                                   .pos = {0, -300},
                                                   .name = "BtnBuy"});
    uikit::Bind(buy, box, &BuySkinBox::OnBuyBtn);
}

void BuildNotEnoughGoldBox(engine::Node& root) {
    auto* box = root.AddComponent<NotEnoughGoldBox>();
    engine::Node* card =
        uikit::ClosingCard(root, {.size = {uikit::kPopupWidth, 780}, .title = uikit::kWordNotEnoughGold}, box,
                           &NotEnoughGoldBox::OnExitBtn);
    // The gold an advert brings, as the reward card shows gold: the coins and the amount in gold.
    uikit::Picture(card,
                   {.name = "Coin", .sprite = "UI/Wheel/Gold_1", .size = {240, 240}, .pos = {-110, 50}});
    // Built without a text: NotEnoughGoldBox::Start writes the amount, so the handle has to be set
    // before Start runs.
    box->addGoldText = uikit::TextBox(
        card,
        {.name = "AddGold", .size = {260, 130}, .pos = {140, 50}, .style = uikit::style::RewardAmount(104)});
    engine::Button* watch = uikit::MakeButton(card, {.style = uikit::ButtonStyle::Reward,
                                                     .word = uikit::kWordWatchAd,
                                                     .size = {440, 136},
                                                     .pos = {0, -250},
                                                     .name = "BtnWatchAD"});
    uikit::Bind(watch, box, &NotEnoughGoldBox::OnWatchADBtn);
}
void RegisterShopTemplates() {
    engine::Templates::Register("UI/Panel/MallBox", BuildMallBox);
    engine::Templates::Register("UI/Panel/BuySkinBox", BuildBuySkinBox);
    engine::Templates::Register("UI/Panel/NotEnoughGoldBox", BuildNotEnoughGoldBox);
}

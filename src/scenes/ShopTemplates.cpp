/*
 * Builds the shop, purchase, gift and wheel pop-ups in code and registers them as templates. Each
 * pop-up builder adds its component to the root, makes a card, and hands the pictures, labels and
 * nodes it creates to that component's fields and lists; the component then works on those. The
 * order in which lists are filled matters, since entries are found by index. List items have
 * builders of their own, carried by their panel as a template instead of being registered by path.
 * The gallery entries open the same pop-ups over the main scene with fixed sample content.
 */
#include "scenes/ShopTemplates.h"

#include <cmath>

#include "config/CfgMgr.h"
#include "platform/core/Node.h"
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
#include "ui/common/Gallery.h"
#include "ui/common/UiKit.h"
#include "ui/panels/HintPanel.h"
#include "ui/panels/gift/Gifts.h"
#include "ui/panels/mall/MallBox.h"
#include "ui/panels/wheel/WheelPanel.h"

using namespace uiparts;
using uikit::colour::Hex;

namespace {

// Binds a button to a member of a component on the same pop-up (nothing once it is gone).
template <class C> void Bind(engine::Button* button, C* target, void (C::*handler)()) {
    // The click sound is added here, so a button passed to Bind needs no BtnClickAudio of its own.
    // Handlers take no arguments; the shop's tabs, which pass an index, add their listener by
    // hand.
    button->node().AddComponent<BtnClickAudio>();
    button->AddListener([h = engine::Handle<C>(target), handler] {
        if (h) {
            (h.Get()->*handler)();
        }
    });
}

engine::Image* Picture(engine::Node* parent, const std::string& name, const std::string& path, glm::vec2 size,
                       glm::vec2 pos = {0, 0}) {
    engine::RectTransform* rt = uikit::Element(parent, name, size, pos);
    auto* image = rt->node().AddComponent<engine::Image>(path);
    // Pictures never take presses. They lie on top of buttons in many places here, and a press on
    // them has to reach the button underneath.
    image->raycastTarget = false;
    return image;
}

engine::Image* Sliced(engine::Node* parent, const std::string& name, const std::string& path, glm::vec2 size,
                      glm::vec2 pos = {0, 0}) {
    engine::Image* image = Picture(parent, name, path, size, pos);
    // Sliced drawing keeps the sprite's corners at their own size while the middle stretches, so
    // one sprite serves boxes of different proportions.
    image->type = engine::Image::Type::Sliced;
    return image;
}

// Makes a box of the given size and centres a label in it. Callers that need another alignment set
// it on the returned text afterwards. Labels whose content is filled in by a component leave
// wordId and text at their defaults.
engine::Text* TextIn(engine::Node* parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                     const uikit::TextStyle& style, int wordId = 0, const std::string& text = "") {
    engine::RectTransform* rt = uikit::Element(parent, name, size, pos);
    return uikit::CentredLabel(&rt->node(), wordId, style, text);
}

// The pop-up's card: a kit panel (with a title plate), which keeps presses on itself, and the
// round close button on its top-right corner.
template <class C>
engine::Node* Card(engine::Node& root, glm::vec2 size, int titleWord, C* target, void (C::*onClose)()) {
    // The target component must exist before this call, as the close button is bound to it; that
    // is why the builders add their component first and make the card second.
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    engine::Image* card = uikit::Panel(&root, size, titleWord);
    card->node().SetName("Card");
    card->node().AddComponent<engine::Button>();
    uikit::PopIn(&card->node(), nullptr);
    // Positions count from the card's centre, so half the size less 28 is just inside the corner:
    // a 960 × 1560 card puts the button at (452, 752).
    engine::Button* close = uikit::CloseButton(&card->node(), {size.x / 2 - 28, size.y / 2 - 28});
    close->node().SetName("BtnClose");
    Bind(close, target, onClose);
    return &card->node();
}

// A vertical scroll list of cells, `columns` wide; returns the content the items go under.
engine::Node* ScrollGrid(engine::Node* parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                         glm::vec2 cell, int columns, float gap) {
    // The nesting is view, viewport, content: the view takes the drag, the viewport clips, and the
    // content moves. Callers get the content, because items put under the view or the viewport
    // would neither scroll nor join the grid.
    engine::RectTransform* view = uikit::Element(parent, name, size, pos);
    // The drag target.
    view->node().AddComponent<engine::Image>("UI/Common/panel")->SetAlpha(0.0f);
    engine::RectTransform* viewport = Fill(view->node(), "Viewport");
    viewport->node().AddComponent<engine::RectMask>();
    engine::RectTransform* content = uikit::Element(&viewport->node(), "Content", size);
    // Pinned by its top edge, so the list starts at the first row and extra rows extend it
    // downwards.
    uikit::Pin(content, {0.5f, 1.0f}, {0, 0});
    auto* grid = content->node().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = cell;
    grid->spacing = {gap, gap};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
    grid->childAlignment = engine::TextAnchor::UpperCenter;
    // Half a gap above the first row and below the last keeps the cells off the clipping edge at
    // both ends of the scroll.
    grid->padding.top = gap / 2;
    grid->padding.bottom = gap / 2;
    content->node().AddComponent<engine::ContentSizeFitter>();
    // The ScrollRect sits on the same node as the transparent image, which is what receives the
    // drag for it.
    auto* scroll = view->node().AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    return &content->node();
}

// An unlock-way mark: icon and its count text "Cnt" ("2/3"), on a cell's bottom.
engine::Node* Mark(engine::Node* parent, const std::string& name, const std::string& icon, glm::vec2 pos) {
    engine::RectTransform* mark = uikit::Element(parent, name, {220, 64}, pos);
    // The icon covers x -104 to -40 and the count box -34 to 106, so the two stay apart inside the
    // mark's 220 units (-110 to 110).
    Picture(&mark->node(), "Icon", icon, {64, 64}, {-72, 0});
    TextIn(&mark->node(), "Cnt", {140, 64}, {36, 0},
           uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy));
    return &mark->node();
}

// ---- Shop ----

constexpr glm::vec2 kSkinCell{272, 336};
// Cell widths must fit the 880 wide scroll view of their page: three skin cells with two gaps of
// 16 take 3 × 272 + 2 × 16 = 848, and a single road cell takes 820.
constexpr glm::vec2 kRoadCell{820, 260};

void BuildSkinItem(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta(kSkinCell);
    auto* item = root.AddComponent<SkinItem>();
    auto* bg = root.AddComponent<engine::Image>("UI/Mall/item_card");
    bg->type = engine::Image::Type::Sliced;
    // The whole cell is the button; the pictures above it let the press through.
    Bind(root.AddComponent<engine::Button>(), item, &SkinItem::OnBtnCallback);
    item->skinImg = Picture(&root, "Skin", "", {176, 176}, {0, 44});
    // Tucked into the top-right corner: the badge ends at x 92 + 42 = 134 and y 122 + 42 = 164,
    // just inside the cell's half size of 136 × 168.
    item->curUseLabl = &Picture(&root, "InUse", "UI/Mall/in_use", {84, 84}, {92, 122})->node();
    // The gold price, the advert mark and the share mark all stand at (0, -110). They are
    // alternatives, and two of them active at once would be drawn over each other.
    engine::Node* gold = &uikit::Element(&root, "GoldBg", {220, 64}, {0, -110})->node();
    Picture(gold, "Coin", "UI/Common/coin", {60, 60}, {-76, 0});
    item->goldBg = gold;
    item->priceText = TextIn(gold, "Price", {150, 64}, {30, 0},
                             uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy));
    item->adLabel = Mark(&root, "AdLabel", "UI/Mall/icon_ad", {0, -110});
    item->shareLabel = Mark(&root, "ShareLabel", "UI/Mall/icon_share", {0, -110});
}

void BuildRoadItem(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->SetSizeDelta(kRoadCell);
    auto* item = root.AddComponent<RoadItem>();
    auto* bg = root.AddComponent<engine::Image>("UI/Mall/item_card");
    bg->type = engine::Image::Type::Sliced;
    // A road cell has two buttons: the card itself uses the road, and the smaller button on top of
    // it buys. Keep the buy button a child of the card so that it lies above it and gets its own
    // press first.
    Bind(root.AddComponent<engine::Button>(), item, &RoadItem::OnUseBtn);
    item->image = Picture(&root, "Road", "", {320, 200}, {-220, 0});
    item->nameText =
        TextIn(&root, "Name", {400, 80}, {190, 60}, uikit::style::Row(Hex(uikit::colour::kNavy)));
    // TextIn centres its label; the name is set to the left so that long and short names start at
    // the same x beside the picture.
    item->nameText->alignment = engine::TextAnchor::MiddleLeft;
    item->isUsingLabel = &Picture(&root, "InUse", "UI/Mall/in_use", {84, 84}, {356, 76})->node();
    engine::Button* buy = uikit::MakeButton(&root, uikit::ButtonStyle::Primary, 0, {300, 112}, {170, -46});
    buy->node().SetName("BuyBtn");
    Bind(buy, item, &RoadItem::OnBuyBtn);
    item->buyBtn = &buy->node();
    // The price group lies inside the buy button, so hiding the button hides the price, the coin
    // and the advert icon with it.
    engine::Node* gold = &uikit::Element(&buy->node(), "GoldBg", {240, 80}, {0, 8})->node();
    item->goldBg = gold;
    item->goldLabel = &Picture(gold, "Coin", "UI/Common/coin", {60, 60}, {-84, 0})->node();
    // The advert icon takes the coin's place at x -84, so one of the two is meant to show at a
    // time. The count is a child of this icon and disappears together with it.
    item->adLabel = &Picture(gold, "Ad", "UI/Mall/icon_ad", {60, 60}, {-84, 0})->node();
    item->priceText =
        TextIn(gold, "Price", {160, 80}, {30, 0}, uikit::style::ButtonLabel(uikit::ButtonStyle::Primary));
    // The advert count sits right of the buy button.
    engine::Node* cnt = &uikit::Element(item->adLabel.Get(), "Cnt", {90, 50}, {279, -8})->node();
    // The count's offset of 279 is measured from the advert icon: in the cell it lands at 170 - 84
    // + 279 = 365. With a width of 90 it covers 320 to 410, from the buy button's right edge to
    // the edge of the cell. Moving the button, the price group or the icon moves the count too.
    uikit::CentredLabel(cnt, 0, uikit::style::Caption(Hex(uikit::colour::kNavy)));
}

// The gallery's pictures of these pop-ups over the main screen.
void RegisterGalleryPopups() {
    // Wraps an action on the UserManager into one without arguments. Ins is read when the screen
    // is opened, not when it is registered, so registering needs no UserManager, and opening
    // without one does nothing.
    const auto hub = [](const std::function<void(UserManager&)>& open) {
        return [open] {
            if (UserManager::Ins != nullptr) {
                open(*UserManager::Ins);
            }
        };
    };
    // Looks the row up at opening time as well, and gives null when there is no config; callers
    // test the result and open nothing in that case.
    const auto mallRow = [](int id) {
        const CfgMgr* cfg = CfgMgr::Instance.Get();
        return cfg != nullptr ? cfg->mallItemCfgDic.Get(id) : nullptr;
    };
    RegisterGalleryScreen({"Shop", "MainScene", hub([](UserManager& h) { h.ShowMallBox(); }), 0.5});
    RegisterGalleryScreen({"ShopRoads", "MainScene", hub([](UserManager& h) {
                               h.ShowMallBox();
                               // The box can be found only after ShowMallBox has made it, so the
                               // order matters. The tab changes a moment later through an Invoke
                               // on the box; index 1 is the roads tab, as in BuildMallBox.
                               if (auto* box = engine::FindObjectOfType<MallBox>()) {
                                   box->Invoke("GalleryTab", 0.05f, [box] { box->OnBtnClick(1); });
                               }
                           }),
                           0.5});
    RegisterGalleryScreen({"BuySkin", "MainScene", hub([mallRow](UserManager& h) {
                               if (auto row = mallRow(102)) {
                                   h.ShowMallItemBox(*row);
                               }
                           }),
                           0.5});
    RegisterGalleryScreen({"BuyRoad", "MainScene", hub([mallRow](UserManager& h) {
                               if (auto row = mallRow(4)) {
                                   h.ShowMallItemBox(*row);
                               }
                           }),
                           0.5});
    RegisterGalleryScreen(
        {"NotEnoughGold", "MainScene", hub([](UserManager& h) { h.ShowNoGoldBox(); }), 0.5});
    RegisterGalleryScreen({"GetGold", "MainScene", hub([](UserManager& h) { h.ShowGetItem(2, 25); }), 0.5});
    RegisterGalleryScreen({"GetSkin", "MainScene", hub([mallRow](UserManager& h) {
                               // Goes straight to the success handler with a row from the config,
                               // so the result pop-up can be pictured without passing through
                               // BuySkinBox.
                               if (auto row = mallRow(105)) {
                                   h.OnBuyItemSuccessEvent(*row);
                               }
                           }),
                           0.5});
    // Gives two entries, GetGift1001 and GetGift2003. The pack is captured by value because the
    // loop variable is gone by the time the screen opens.
    for (int pack : {1001, 2003}) {
        RegisterGalleryScreen({"GetGift" + std::to_string(pack), "MainScene", hub([pack](UserManager& h) {
                                   const CfgMgr* cfg = CfgMgr::Instance.Get();
                                   if (auto row = cfg != nullptr ? cfg->giftItemCfgDic.Get(pack) : nullptr) {
                                       h.ShowBuyGiftSuccess(*row);
                                   }
                               }),
                               0.5});
    }
    RegisterGalleryScreen({"GiftBox", "MainScene", hub([](UserManager& h) { h.ShowGiftBoxPanel(); }), 0.5});
    RegisterGalleryScreen(WithAdverts({"PlayGift", "MainScene",
                                       [] {
                                           // This pop-up is created through HintPanel and not
                                           // through the UserManager, so it tests for its own host
                                           // instead of using hub.
                                           if (auto* host = engine::FindObjectOfType<HintPanel>()) {
                                               host->CreateBoxWithTemplate(host->playGiftPanel,
                                                                           host->bg.Get());
                                           }
                                       },
                                       0.5}));
    RegisterGalleryScreen(
        WithAdverts({"Wheel", "MainScene", hub([](UserManager& h) { h.ShowWheelPanel(); }), 0.5}));
    // Stopped on sector 1 (rotation 60°, inside its range 30-90): its prize under the pointer, marked.
    RegisterGalleryScreen({"WheelWon", "MainScene", hub([](UserManager& h) {
                               h.ShowWheelPanel();
                               // Puts the wheel into its stopped state by hand, with no spin: the
                               // disc is turned, then sector 1's mark, prize tint and second light
                               // picture are set. It relies on BuildWheelPanel having filled the
                               // lists, and so comes after ShowWheelPanel.
                               if (auto* wheel = engine::FindObjectOfType<WheelPanel>()) {
                                   wheel->wheel->SetLocalEulerAngles({0, 0, 60});
                                   wheel->selectedImgList[1]->SetActive(true);
                                   wheel->itemNameImgList[1]->SetColor(wheel->selectedColor);
                                   wheel->lightObj->SetSprite(wheel->lightSprList[1]);
                               }
                           }),
                           0.5});
}

} // namespace

void BuildMallBox(engine::Node& root) {
    auto* box = root.AddComponent<MallBox>();
    engine::Node* card = Card(root, {960, 1560}, 2, box, &MallBox::OnExitBtn);
    // Tabs: the kit's secondary face, the primary face over the chosen one and a sunshine bar under it.
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 pos{i == 0 ? -200.0f : 200.0f, 580};
        const int word = i == 0 ? 5 : 7;
        engine::Button* tab = uikit::MakeButton(card, uikit::ButtonStyle::Secondary, word, {360, 120}, pos);
        tab->node().SetName(i == 0 ? "TabSkins" : "TabRoads");
        tab->node().AddComponent<BtnClickAudio>();
        // The index is captured by value and is the same one used for the pages: 0 for skins, 1
        // for roads.
        tab->AddListener([h = engine::Handle<MallBox>(box), i] {
            if (h) {
                h->OnBtnClick(i);
            }
        });
        // The chosen look is a full-size cover over the tab, so it needs a label of its own with
        // the same word; the tab's own label is hidden beneath it. Being a Picture, the cover
        // leaves presses to the tab.
        engine::Image* on = Sliced(&tab->node(), "Selected", "UI/Common/btn_primary", {360, 120});
        engine::RectTransform* face = uikit::Element(&on->node(), "Label", {288, 100}, {0, 8});
        uikit::CentredLabel(&face->node(), word, uikit::style::ButtonLabel(uikit::ButtonStyle::Primary));
        box->selectedBtnList.push_back(&on->node());
    }
    for (int i = 0; i < 2; ++i) {
        const glm::vec2 pos{i == 0 ? -200.0f : 200.0f, 508};
        engine::Image* bar =
            Sliced(card, i == 0 ? "BarSkins" : "BarRoads", "UI/Common/progress_fill", {200, 16}, pos);
        // The bars go into the same list after both covers, so the order is skins cover, roads
        // cover, skins bar, roads bar. Tab i owns entries i and i + 2, and adding anything between
        // them would break that pairing.
        box->selectedBtnList.push_back(&bar->node());
    }
    for (int i = 0; i < 2; ++i) {
        // The page is centred at y -120 and 1240 high, so its top is at 500, exactly where the
        // bars (508 less half of 16) end.
        engine::RectTransform* page =
            uikit::Element(card, i == 0 ? "SkinPage" : "RoadPage", {880, 1240}, {0, -120});
        box->boxList.push_back(&page->node());
        engine::Text* title = TextIn(&page->node(), "Title", {800, 60}, {0, 590},
                                     uikit::style::Caption(Hex(uikit::colour::kMuted)), i == 0 ? 5 : 7);
        box->titleList.push_back(&title->node());
        // The scroll view reaches from -610 to 550 inside the page, which leaves the title, at 560
        // to 620, clear above it.
        engine::Node* content =
            i == 0 ? ScrollGrid(&page->node(), "Scroll", {880, 1160}, {0, -30}, kSkinCell, 3, 16)
                   : ScrollGrid(&page->node(), "Scroll", {880, 1160}, {0, -30}, kRoadCell, 1, 20);
        (i == 0 ? box->skinContent : box->roadContent) = content;
    }
    // Only the item builders are handed over here. The pages start with empty content nodes, and
    // items made from these templates belong under skinContent and roadContent.
    box->skinItemTemplate = {"SkinItem", BuildSkinItem};
    box->roadItemTemplate = {"RoadItem", BuildRoadItem};
    // Tab 0 at start.
    box->selectedBtnList[1]->SetActive(false);
    // Entry 3 is the bar of the roads tab; it has to be hidden along with cover 1, or both bars
    // would show at the start.
    box->selectedBtnList[3]->SetActive(false);
    box->boxList[1]->SetActive(false);
    // The gold counter on the card's top-left.
    engine::RectTransform* counter = uikit::CurrencyCounter(card, uikit::Currency::Coin, 0, {-250, 700});
    auto* gold = counter->node().AddComponent<GoldItemPanel>();
    // The path follows the child names that CurrencyCounter gives its nodes. If they change, Find
    // returns null and goldText is simply left unset, so the counter would stop following the gold
    // without any error.
    if (engine::Node* label = counter->node().Find("Amount/Label")) {
        gold->goldText = label->GetComponent<engine::Text>();
    }
}

void BuildBuySkinBox(engine::Node& root) {
    auto* box = root.AddComponent<BuySkinBox>();
    engine::Node* card = Card(root, {860, 880}, 19, box, &BuySkinBox::OnExitBtn);
    // One pop-up serves both kinds of goods: the skin and the road picture share the same centre
    // with different shapes, square and wide, so only the one that fits the item should be
    // visible.
    box->skinObj = Picture(card, "Skin", "", {240, 240}, {0, 150});
    box->roadObj = Picture(card, "Road", "", {400, 250}, {0, 150});
    box->nameText = TextIn(card, "Name", {700, 80}, {0, -30}, uikit::style::Row(Hex(uikit::colour::kNavy)));
    engine::RectTransform* price = uikit::Element(card, "Price", {400, 80}, {0, -120});
    Picture(&price->node(), "Coin", "UI/Common/coin", {64, 64}, {-80, 0});
    box->priceText = TextIn(&price->node(), "Amount", {180, 80}, {30, 0},
                            uikit::style::Number(uikit::type::kBody, uikit::colour::kNavy));
    engine::Button* buy = uikit::MakeButton(card, uikit::ButtonStyle::Primary, 19, {360, 136}, {0, -300});
    buy->node().SetName("BtnBuy");
    Bind(buy, box, &BuySkinBox::OnBuyBtn);
}

void BuildNotEnoughGoldBox(engine::Node& root) {
    auto* box = root.AddComponent<NotEnoughGoldBox>();
    engine::Node* card = Card(root, {860, 780}, 22, box, &NotEnoughGoldBox::OnExitBtn);
    Picture(card, "Coin", "UI/Wheel/Gold_1", {240, 240}, {-80, 60});
    // The amount beside the coin is made without a word or text; it is handed to the box, which
    // holds the label through addGoldText.
    box->addGoldText = TextIn(card, "AddGold", {240, 100}, {130, 60},
                              uikit::style::Number(uikit::type::kTitle, uikit::colour::kNavy));
    engine::Button* watch = uikit::MakeButton(card, uikit::ButtonStyle::Reward, 17, {440, 136}, {0, -250});
    watch->node().SetName("BtnWatchAD");
    // This is the only action besides closing, and it leads to the advert, not to a purchase.
    Bind(watch, box, &NotEnoughGoldBox::OnWatchADBtn);
}

// Does the steps of Card by hand, since this pop-up has neither a title nor a close button. The
// card still gets a Button, and GetItemBox sits on the same node.
void BuildGetItemPanel(engine::Node& root) {
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* panel = root.AddComponent<GetItemPanel>();
    engine::Image* card = uikit::Panel(&root, {900, 640}, 0);
    card->node().SetName("Card");
    card->node().AddComponent<engine::Button>();
    card->node().AddComponent<GetItemBox>();
    uikit::PopIn(&card->node(), nullptr);
    // Slot 0 alone in the middle; 1-2 a pair; 3-5 a row of three.
    const glm::vec2 places[6] = {{0, 70}, {-190, 70}, {190, 70}, {-270, 70}, {0, 70}, {270, 70}};
    // Six slots cover the three layouts: 1 + 2 + 3. Slots 0 and 4 both stand at (0, 70), and the
    // pair overlaps the row of three, so only the slots of one layout can be active together. For
    // two prizes those are slots 1 and 2.
    for (int i = 0; i < 6; ++i) {
        engine::Node* slot =
            &uikit::Element(&card->node(), "Item" + std::to_string(i), {240, 240}, places[i])->node();
        // A sunshine glow behind what was won.
        Picture(slot, "Glow", "UI/Wheel/win", {i == 0 ? 340.0f : 260.0f, i == 0 ? 340.0f : 260.0f});
        // Added after the glow, so that it is drawn over it.
        Picture(slot, "Pic", "", {200, 200});
        // The lone slot has room for a name 780 wide. In the row of three the slots are 270 apart,
        // so 260 keeps neighbouring names from touching.
        engine::Text* label = TextIn(slot, "Name", {i == 0 ? 780.0f : 260.0f, 120}, {0, -180},
                                     uikit::style::Row(Hex(uikit::colour::kNavy)));
        label->alignment = engine::TextAnchor::MiddleCenter;
        // A name too long for its box runs past the edge rather than being cut off.
        label->overflow = engine::TextOverflow::Overflow;
        // itemList and itemNameList grow together, so the same index gives a slot and its name.
        panel->itemList.push_back(slot);
        panel->itemNameList.push_back(label);
    }
}

void BuildGiftBoxPanel(engine::Node& root) {
    auto* panel = root.AddComponent<GiftBoxPanel>();
    engine::Node* card = Card(root, {960, 1400}, 30, panel, &GiftBoxPanel::OnExitBtn);
    // The cell size here and the size set in the item template below are the same 820 × 360;
    // change both together, or the item's contents no longer fit its cell.
    panel->scrollviewContent = ScrollGrid(card, "Scroll", {860, 1180}, {0, -40}, {820, 360}, 1, 24);
    panel->giftItemTemplate = {
        "GiftItem", [](engine::Node& item) {
            item.AddComponent<engine::RectTransform>()->SetSizeDelta({820, 360});
            auto* gift = item.AddComponent<GiftItem>();
            item.AddComponent<engine::Image>("UI/Mall/item_card")->type = engine::Image::Type::Sliced;
            gift->giftNameText =
                TextIn(&item, "Name", {740, 70}, {0, 130}, uikit::style::Row(Hex(uikit::colour::kNavy)));
            // Room for two goods, centred at x -280 and -80, with each count at the lower right of
            // its picture. itemImgList and itemCntTextList share the index.
            for (int i = 0; i < 2; ++i) {
                const float x = i == 0 ? -280.0f : -80.0f;
                gift->itemImgList.push_back(
                    Picture(&item, "Item" + std::to_string(i), "", {150, 150}, {x, -20}));
                engine::RectTransform* holder =
                    uikit::Element(&item, "Cnt" + std::to_string(i), {120, 56}, {x + 40, -90});
                gift->itemCntTextList.push_back(uikit::CentredLabel(
                    &holder->node(), 0, uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy)));
            }
            gift->giftCnt = TextIn(&item, "GiftCnt", {200, 70}, {-180, -130},
                                   uikit::style::Number(uikit::type::kCaption, 0x7a3e00));
            // Hidden from the start, so an item shows this count only if something switches it on.
            gift->giftCnt->node().SetActive(false);
            gift->itemSprList = {"UI/Gift/Item/shield", "UI/Gift/Item/recover", "UI/Gift/Item/NoAD",
                                 "UI/Gift/Item/gold", "UI/Gift/Item/Card"};
            engine::Button* buy =
                uikit::MakeButton(&item, uikit::ButtonStyle::Reward, 0, {280, 120}, {230, -40});
            buy->node().SetName("BtnBuy");
            Bind(buy, gift, &GiftItem::OnBuyBtn);
            // The button is made without a word, and this label inside it serves as its face, so
            // the price can be changed without touching the button.
            gift->priceText =
                uikit::CentredLabel(&uikit::Element(&buy->node(), "Price", {220, 90}, {0, 8})->node(), 0,
                                    uikit::style::ButtonLabel(uikit::ButtonStyle::Reward));
        }};
}

void BuildPlayGiftPanel(engine::Node& root) {
    auto* panel = root.AddComponent<PlayGiftPanel>();
    engine::Node* card = Card(root, {900, 1100}, 310, panel, &PlayGiftPanel::OnExitBtn);
    // The second offer shows the native slot: the card sits above the advert bands (adbands::).
    card->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, adbands::kPopupLift});
    const char* pictures[3] = {"UI/Gift/Item/Card", "UI/Gift/Item/NoAD", "UI/Gift/Item/recoverUnless"};
    // Row k takes its picture from the array, and its name and amount go to entry k of both text
    // lists. The centres are at y 260, 90 and -80; with rows 150 high, that leaves 20 between
    // them.
    for (int k = 0; k < 3; ++k) {
        const float y = 260.0f - 170.0f * static_cast<float>(k);
        engine::RectTransform* row = uikit::Element(card, "Row" + std::to_string(k), {740, 150}, {0, y});
        Picture(&row->node(), "Icon", pictures[k], {130, 130}, {-300, 0});
        engine::Text* name =
            TextIn(&row->node(), "Name", {400, 70}, {0, 0}, uikit::style::Row(Hex(uikit::colour::kNavy)));
        name->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* amount = TextIn(&row->node(), "Amount", {180, 70}, {280, 0},
                                      uikit::style::Number(uikit::type::kBody, uikit::colour::kNavy));
        // Set to the right so that amounts of different lengths line up at x 370, the row's right
        // edge.
        amount->alignment = engine::TextAnchor::MiddleRight;
        panel->itemNameTextList.push_back(name);
        panel->itemIntroduceTextList.push_back(amount);
    }
    engine::Button* buy = uikit::MakeButton(card, uikit::ButtonStyle::Reward, 0, {400, 140}, {0, -380});
    buy->node().SetName("BtnBuy");
    Bind(buy, panel, &PlayGiftPanel::OnBuyBtn);
    panel->priceText = uikit::CentredLabel(&uikit::Element(&buy->node(), "Price", {320, 100}, {0, 8})->node(),
                                           0, uikit::style::ButtonLabel(uikit::ButtonStyle::Reward));
}

void BuildWheelPanel(engine::Node& root) {
    auto* wheel = root.AddComponent<WheelPanel>();
    // The wheel shows the native slot: its card sits above the advert bands (adbands::).
    engine::Node* card = Card(root, {960, adbands::kPopupMaxHeight}, 28, wheel, &WheelPanel::OnExitBtn);
    card->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, adbands::kPopupLift});
    engine::RectTransform* counter = uikit::CurrencyCounter(card, uikit::Currency::Coin, 0, {-250, 565});
    if (engine::Node* label = counter->node().Find("Amount/Label")) {
        wheel->goldText = label->GetComponent<engine::Text>();
    }
    // Made before the disc and so drawn behind it. Both are centred at (0, 60), and the 860 wide
    // light shows as a rim of 50 around the 760 wide disc.
    wheel->lightObj = Picture(card, "Light", "UI/Wheel/light_0", {860, 860}, {0, 60});
    wheel->lightSprList = {"UI/Wheel/light_0", "UI/Wheel/light_1"};
    // The disc turns; sector i's middle is at i × 60° clockwise from the top, so a turn of the
    // disc by i × 60° (anticlockwise reading, 0-360) brings it under the pointer.
    engine::Image* disc = Picture(card, "Wheel", "UI/Wheel/wheel", {760, 760}, {0, 60});
    wheel->wheel = &disc->node();
    for (int i = 0; i < WheelPanel::kSectors; ++i) {
        // Sine gives x and cosine gives y, so the angle starts at the top and runs clockwise.
        // Sector 1 at 60° lands at about (217, 125), to the upper right.
        const float a = glm::radians(60.0f * static_cast<float>(i));
        const glm::vec2 at{250.0f * std::sin(a), 250.0f * std::cos(a)};
        // Mark and prize are children of the disc and turn with it. The mark is made first, so
        // that it lies behind the prize.
        engine::Image* mark = Picture(&disc->node(), "Win" + std::to_string(i), "UI/Wheel/win", {300, 300},
                                      {at.x * 0.9f, at.y * 0.9f});
        // Tilts the mark by the sector's own angle so that it points outwards. Sector 2 is tilted
        // by -120°, and when the disc turns by 120° to bring it to the top, the two cancel out and
        // it stands upright.
        mark->node().SetLocalEulerAngles({0, 0, -60.0f * static_cast<float>(i)});
        mark->node().SetActive(false);
        wheel->selectedImgList.push_back(&mark->node());
        engine::Image* name = Picture(&disc->node(), "Prize" + std::to_string(i),
                                      "UI/Wheel/prize_" + std::to_string(i), {180, 120}, at);
        name->node().SetLocalEulerAngles({0, 0, -60.0f * static_cast<float>(i)});
        // Entry i of this list and of selectedImgList belong to the same sector, so both must get
        // exactly one entry per turn of the loop.
        wheel->itemNameImgList.push_back(name);
    }
    // A child of the card, not of the disc, so it stays at the top while the disc turns. It is
    // made last of the wheel's pictures to lie over the rim: it reaches down to 395, and the
    // disc's top is at 440.
    Picture(card, "Pointer", "UI/Wheel/pointer", {120, 150}, {0, 470});
    wheel->normalColor = engine::Color::White();
    // The tint for the prize that was won; normalColor is the plain white it can be set back to.
    wheel->selectedColor = Hex(uikit::colour::kSun);
    engine::Text* price =
        TextIn(card, "PriceOnce", {600, 70}, {0, -410}, uikit::style::Row(Hex(uikit::colour::kNavy)));
    wheel->priceOnceText = price;
    engine::Button* spin = uikit::MakeButton(card, uikit::ButtonStyle::Reward, 29, {440, 150}, {0, -550});
    spin->node().SetName("BtnSpin");
    Bind(spin, wheel, &WheelPanel::OnBuyBtn);
}

// The paths are the keys under which these pop-ups are requested, so renaming one means changing
// its users too. Registering only stores the builders; no nodes are made until a pop-up is
// created.
void RegisterShopTemplates() {
    engine::Templates::Register("UI/Panel/MallBox", BuildMallBox);
    engine::Templates::Register("UI/Panel/BuySkinBox", BuildBuySkinBox);
    engine::Templates::Register("UI/Panel/NotEnoughGoldBox", BuildNotEnoughGoldBox);
    engine::Templates::Register("UI/Panel/GetItemPanel", BuildGetItemPanel);
    engine::Templates::Register("UI/Panel/GiftBoxPanel", BuildGiftBoxPanel);
    engine::Templates::Register("UI/Panel/PlayGiftPanel", BuildPlayGiftPanel);
    engine::Templates::Register("UI/Panel/WheelPanel", BuildWheelPanel);
    RegisterGalleryPopups();
}

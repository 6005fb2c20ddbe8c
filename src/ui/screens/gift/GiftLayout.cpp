/*
 * Assembles the node trees of the three gift panels in code. Each builder adds the panel component
 * to the root, makes a card, and stores the texts and templates it creates in the component's
 * fields for the panel to use later; buttons are bound to methods of the component they serve.
 * RegisterGiftTemplates ties each builder to its path. The order in which the lists are filled
 * matters, because slots and sprites are addressed by index.
 */
#include "ui/screens/gift/GiftLayout.h"

#include "engine/core/Node.h"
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
#include "ui/screens/gift/GetItemBox.h"
#include "ui/screens/gift/GetItemPanel.h"
#include "ui/screens/gift/GiftBoxPanel.h"
#include "ui/screens/gift/GiftItem.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/gift/PlayGiftPanel.h"

using uikit::colour::Hex;

void BuildGetItemPanel(engine::Node& root) {
    auto* panel = root.AddComponent<GetItemPanel>();
    uikit::RewardCard reward = uikit::MakeRewardCard(root);
    reward.card->AddComponent<GetItemBox>();
    // A rate of 0 holds the rays still for reduced motion. The setting is read here once, while
    // the panel is built.
    if (UserManager::Ins != nullptr && UserManager::Ins->isReducedMotion) {
        reward.rays->degreesPerSecond = 0.0f;
    }
    // The three lists grow together, so one index means the same prize in each. GetItemPanel
    // counts on the order of reward.prizes: 0 for the single large prize, 1 and 2 for a pair, 3 to
    // 5 for three.
    for (const uikit::Prize& prize : reward.prizes) {
        panel->itemList.push_back(prize.node);
        panel->itemNameList.push_back(prize.name);
        panel->itemCntList.push_back(prize.amount);
    }
    uikit::Bind(reward.collect, panel, &GetItemPanel::OnCollectBtn);
}

void BuildGiftBoxPanel(engine::Node& root) {
    auto* panel = root.AddComponent<GiftBoxPanel>();
    engine::Node* card =
        uikit::ClosingCard(root, {.size = {uikit::kPopupWidth, 1400}, .title = uikit::kWordGifts}, panel,
                           &GiftBoxPanel::OnExitBtn);
    panel->scrollviewContent = uikit::ScrollGrid(card, {.name = "Scroll",
                                                        .size = {860, 1180},
                                                        .pos = {0, -40},
                                                        .cell = {820, 360},
                                                        .columns = 1,
                                                        .gap = 24});
    // The builder runs for each entry GiftBoxPanel::Start instantiates. Its size of 820 by 360
    // repeats the grid's cell above, so the two have to change together.
    panel->giftItemTemplate = {
        "GiftItem", [](engine::Node& item) {
            item.AddComponent<engine::RectTransform>()->SetSizeDelta({820, 360});
            auto* gift = item.AddComponent<GiftItem>();
            item.AddComponent<engine::Image>("UI/Mall/item_card")->type = engine::Image::Type::Sliced;
            gift->giftNameText =
                uikit::TextBox(&item, {.name = "Name",
                                       .size = {740, 70},
                                       .pos = {0, 125},
                                       .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
            // Each item with its own count chip on its lower right ("×10", "30 min", "+4,800").
            for (int i = 0; i < 2; ++i) {
                // The positions lie 200 apart for pictures 150 wide, which leaves 50 between the
                // two.
                const float x = i == 0 ? -290.0f : -90.0f;
                engine::Image* pic = uikit::Picture(
                    &item, {.name = "Item" + std::to_string(i), .size = {150, 150}, .pos = {x, -30}});
                gift->itemImgList.push_back(pic);
                // The chip is a child of the picture, so it moves and hides with it; both lists
                // grow in step, giving GiftItem::Init one slot number for picture and count.
                gift->itemCntTextList.push_back(uikit::CountChip(&pic->node()));
            }
            gift->giftCnt =
                uikit::TextBox(&item, {.name = "GiftCnt",
                                       .size = {200, 70},
                                       .pos = {-180, -130},
                                       .style = uikit::style::OnLight(uikit::type::kCaption, 0x7a3e00)});
            gift->giftCnt->node().SetActive(false);
            // GiftItem::Init picks by position in this list: pack 2003 asks for 3 and 4 and gets
            // gold and the card. Reordering it would put the wrong pictures on the packs.
            gift->itemSprList = {"UI/Gift/Item/shield", "UI/Gift/Item/recover", "UI/Gift/Item/NoAD",
                                 "UI/Gift/Item/gold", "UI/Gift/Item/Card"};
            engine::Button* buy = uikit::MakeButton(&item, {.style = uikit::ButtonStyle::Reward,
                                                            .size = {280, 120},
                                                            .pos = {230, -40},
                                                            .name = "BtnBuy"});
            uikit::Bind(buy, gift, &GiftItem::OnBuyBtn);
            gift->priceText =
                uikit::CentredLabel(&uikit::Element(&buy->node(), "Price", {220, 90}, {0, 8})->node(), 0,
                                    uikit::style::ButtonLabel(uikit::ButtonStyle::Reward));
        }};
}

void BuildPlayGiftPanel(engine::Node& root) {
    auto* panel = root.AddComponent<PlayGiftPanel>();
    engine::Node* card =
        uikit::ClosingCard(root, {.size = {uikit::kPopupWidth, 940}, .title = uikit::kWordSpecialOffer},
                           panel, &PlayGiftPanel::OnExitBtn);
    // The second offer shows the native slot: the card sits above the advert bands (adbands::).
    card->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, adbands::kPopupLift});
    // What the pack holds, as its reward card shows it: the ray burst, each item with its chip.
    engine::Image* rays = uikit::Picture(
        card, {.name = "Rays", .sprite = "UI/Common/rays", .size = {820, 820}, .pos = {0, 110}});
    // 12 degrees a second is one full turn in 30 s; reduced motion stops it.
    rays->node().AddComponent<uikit::Turn>()->degreesPerSecond =
        UserManager::Ins != nullptr && UserManager::Ins->isReducedMotion ? 0.0f : 12.0f;
    panel->packNameText = uikit::TextBox(
        card, {.name = "PackName",
               .size = {760, 80},
               .pos = {0, 340},
               .style = uikit::Shrinking(uikit::style::OnLight(uikit::type::kTitle - 8, 0x7a3e00))});
    const char* pictures[3] = {"UI/Gift/Item/Card", "UI/Gift/Item/NoAD", "UI/Gift/Item/recoverUnless"};
    // The columns stand at x = -280, 0 and 280 for k = 0, 1 and 2. A name width of 270 stays below
    // that spacing, so neighbouring names don't touch.
    for (int k = 0; k < 3; ++k) {
        uikit::Prize prize = uikit::MakePrize(card, {.name = "Row" + std::to_string(k),
                                                     .pos = {280.0f * static_cast<float>(k - 1), 110},
                                                     .size = 200,
                                                     .nameWidth = 270});
        prize.picture->SetSprite(pictures[k]);
        // Both lists follow the order of pictures: index 0 is the card, 1 no ads, 2 recoverUnless.
        panel->itemNameTextList.push_back(prize.name);
        panel->itemIntroduceTextList.push_back(prize.amount);
    }
    engine::Button* buy = uikit::MakeButton(
        card, {.style = uikit::ButtonStyle::Reward, .size = {440, 150}, .pos = {0, -310}, .name = "BtnBuy"});
    uikit::Bind(buy, panel, &PlayGiftPanel::OnBuyBtn);
    panel->priceText =
        uikit::PriceTag(&buy->node(), {.size = {360, 100},
                                       .pos = {0, 8},
                                       .coin = false,
                                       .style = uikit::style::ButtonLabel(uikit::ButtonStyle::Reward)});
}
// Has to run before a panel is asked for by path; the strings are the lookup keys and must match
// those the opener uses.
void RegisterGiftTemplates() {
    engine::Templates::Register("UI/Panel/GetItemPanel", BuildGetItemPanel);
    engine::Templates::Register("UI/Panel/GiftBoxPanel", BuildGiftBoxPanel);
    engine::Templates::Register("UI/Panel/PlayGiftPanel", BuildPlayGiftPanel);
}

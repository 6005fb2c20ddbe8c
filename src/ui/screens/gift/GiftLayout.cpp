#include "ui/screens/gift/GiftLayout.h"

#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/common/AdvertBands.h"
#include "ui/kit/Pieces.h"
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
    root.AddComponent<engine::RectTransform>()->StretchToParent();
    auto* panel = root.AddComponent<GetItemPanel>();
    engine::Image* card = uikit::Panel(&root, {900, 640}, 0);
    card->node().SetName("Card");
    card->node().AddComponent<engine::Button>();
    card->node().AddComponent<GetItemBox>();
    uikit::PopIn(&card->node(), nullptr);
    // Slot 0 alone in the middle; 1-2 a pair; 3-5 a row of three.
    const glm::vec2 places[6] = {{0, 70}, {-190, 70}, {190, 70}, {-270, 70}, {0, 70}, {270, 70}};
    for (int i = 0; i < 6; ++i) {
        engine::Node* slot =
            &uikit::Element(&card->node(), "Item" + std::to_string(i), {240, 240}, places[i])->node();
        // A sunshine glow behind what was won.
        uikit::Picture(slot, {.name = "Glow",
                              .sprite = "UI/Wheel/win",
                              .size = {i == 0 ? 340.0f : 260.0f, i == 0 ? 340.0f : 260.0f}});
        uikit::Picture(slot, {.name = "Pic", .size = {200, 200}});
        engine::Text* label = uikit::TextBox(slot, {.name = "Name",
                                                    .size = {i == 0 ? 780.0f : 260.0f, 120},
                                                    .pos = {0, -180},
                                                    .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->overflow = engine::TextOverflow::Overflow;
        panel->itemList.push_back(slot);
        panel->itemNameList.push_back(label);
    }
}

void BuildGiftBoxPanel(engine::Node& root) {
    auto* panel = root.AddComponent<GiftBoxPanel>();
    engine::Node* card = uikit::ClosingCard(root, {.size = {960, 1400}, .title = uikit::kWordGifts}, panel,
                                            &GiftBoxPanel::OnExitBtn);
    panel->scrollviewContent = uikit::ScrollGrid(card, {.name = "Scroll",
                                                        .size = {860, 1180},
                                                        .pos = {0, -40},
                                                        .cell = {820, 360},
                                                        .columns = 1,
                                                        .gap = 24});
    panel->giftItemTemplate = {
        "GiftItem", [](engine::Node& item) {
            item.AddComponent<engine::RectTransform>()->SetSizeDelta({820, 360});
            auto* gift = item.AddComponent<GiftItem>();
            item.AddComponent<engine::Image>("UI/Mall/item_card")->type = engine::Image::Type::Sliced;
            gift->giftNameText =
                uikit::TextBox(&item, {.name = "Name",
                                       .size = {740, 70},
                                       .pos = {0, 130},
                                       .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
            for (int i = 0; i < 2; ++i) {
                const float x = i == 0 ? -280.0f : -80.0f;
                gift->itemImgList.push_back(uikit::Picture(
                    &item, {.name = "Item" + std::to_string(i), .size = {150, 150}, .pos = {x, -20}}));
                engine::RectTransform* holder =
                    uikit::Element(&item, "Cnt" + std::to_string(i), {120, 56}, {x + 40, -90});
                gift->itemCntTextList.push_back(uikit::CentredLabel(
                    &holder->node(), 0, uikit::style::Number(uikit::type::kCaption, uikit::colour::kNavy)));
            }
            gift->giftCnt =
                uikit::TextBox(&item, {.name = "GiftCnt",
                                       .size = {200, 70},
                                       .pos = {-180, -130},
                                       .style = uikit::style::Number(uikit::type::kCaption, 0x7a3e00)});
            gift->giftCnt->node().SetActive(false);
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
    engine::Node* card = uikit::ClosingCard(root, {.size = {900, 1100}, .title = uikit::kWordSpecialOffer},
                                            panel, &PlayGiftPanel::OnExitBtn);
    // The second offer shows the native slot: the card sits above the advert bands (adbands::).
    card->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, adbands::kPopupLift});
    const char* pictures[3] = {"UI/Gift/Item/Card", "UI/Gift/Item/NoAD", "UI/Gift/Item/recoverUnless"};
    for (int k = 0; k < 3; ++k) {
        const float y = 260.0f - 170.0f * static_cast<float>(k);
        engine::RectTransform* row = uikit::Element(card, "Row" + std::to_string(k), {740, 150}, {0, y});
        uikit::Picture(&row->node(),
                       {.name = "Icon", .sprite = pictures[k], .size = {130, 130}, .pos = {-300, 0}});
        engine::Text* name =
            uikit::TextBox(&row->node(), {.name = "Name",
                                          .size = {400, 70},
                                          .pos = {0, 0},
                                          .style = uikit::style::Row(Hex(uikit::colour::kNavy))});
        name->alignment = engine::TextAnchor::MiddleLeft;
        engine::Text* amount = uikit::TextBox(
            &row->node(), {.name = "Amount",
                           .size = {180, 70},
                           .pos = {280, 0},
                           .style = uikit::style::Number(uikit::type::kBody, uikit::colour::kNavy)});
        amount->alignment = engine::TextAnchor::MiddleRight;
        panel->itemNameTextList.push_back(name);
        panel->itemIntroduceTextList.push_back(amount);
    }
    engine::Button* buy = uikit::MakeButton(
        card, {.style = uikit::ButtonStyle::Reward, .size = {400, 140}, .pos = {0, -380}, .name = "BtnBuy"});
    uikit::Bind(buy, panel, &PlayGiftPanel::OnBuyBtn);
    panel->priceText = uikit::CentredLabel(&uikit::Element(&buy->node(), "Price", {320, 100}, {0, 8})->node(),
                                           0, uikit::style::ButtonLabel(uikit::ButtonStyle::Reward));
}
void RegisterGiftTemplates() {
    engine::Templates::Register("UI/Panel/GetItemPanel", BuildGetItemPanel);
    engine::Templates::Register("UI/Panel/GiftBoxPanel", BuildGiftBoxPanel);
    engine::Templates::Register("UI/Panel/PlayGiftPanel", BuildPlayGiftPanel);
}

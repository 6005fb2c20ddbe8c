#pragma once
// Gift packs and the reward panel. Packs 1001-2000 are one-time offers (the offer panel,
// PlayGiftPanel, recorded as owned once bought); packs above 2000 are listed in the gift box and
// stay buyable. The reward panel (GetItemPanel) shows what the player has just received and closes
// itself after 2 s.

#include <memory>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "engine/core/Templates.h"
#include "ui/panels/PanelInit.h"

namespace engine {
class Image;
class Node;
class Text;
} // namespace engine
class GiftItemCfg;

namespace gift {
inline constexpr int kFirstOffer = 1001;
inline constexpr int kSecondOffer = 1002;
// Grants the contents of pack id through the profile (an unknown id grants nothing).
void GrantPack(int id);
// The offer the offer panel shows: the first of 1001 and 1002 the player does not own, 0 when both
// are owned (the offer's button then hides).
int OfferPackId();
} // namespace gift

class GiftItem : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> itemImgList;
    // Each inside its own holder (the label's parent).
    std::vector<engine::Handle<engine::Text>> itemCntTextList;
    engine::Handle<engine::Text> giftNameText;
    engine::Handle<engine::Text> giftCnt;
    engine::Handle<engine::Text> priceText;
    // Content pictures: shield, recover, no ads, gold, trial card.
    std::vector<std::string> itemSprList;
    std::shared_ptr<const GiftItemCfg> itemCfg;

    void Init(const GiftItemCfg& cfg);
    void OnBuyBtn();
};

class GiftBoxPanel : public engine::Component {
public:
    engine::Handle<engine::Node> scrollviewContent;
    engine::Template giftItemTemplate;

    void Start() override;
    void OnExitBtn();
};

class PlayGiftPanel : public engine::Component, public IPanelInitGiftItem {
public:
    std::vector<engine::Handle<engine::Text>> itemNameTextList;
    std::vector<engine::Handle<engine::Text>> itemIntroduceTextList;
    engine::Handle<engine::Text> priceText;
    std::vector<std::string> nameStrList;
    std::vector<std::string> introduceStrList;
    std::shared_ptr<const GiftItemCfg> itemCfg;

    // Without an InitInfo before it starts, the panel shows gift::OfferPackId() (and closes when
    // both offers are owned).
    void Start() override;
    void InitInfo(const GiftItemCfg& pack) override;
    void OnBuyBtn();
    void OnExitBtn();

private:
    bool nativeAdShown_ = false;
};

class GetItemPanel : public engine::Component,
                     public IPanelInitItemCount,
                     public IPanelInitMallItem,
                     public IPanelInitGiftItem {
public:
    static constexpr float kCloseAfter = 2.0f;
    // Six slots, each with its picture (the child "Pic"); hidden at creation.
    std::vector<engine::Handle<engine::Node>> itemList;
    std::vector<engine::Handle<engine::Text>> itemNameList;

    void Awake() override;
    void Start() override;
    // Kind 2 gold, kind 1 contribution score.
    void InitInfo(int itemType, int itemCnt) override;
    void InitInfo(const MallItemCfg& cfg) override;
    void InitInfo(const GiftItemCfg& cfg) override;
    // The picture of slot i, or null.
    engine::Image* SlotPicture(int slot) const;

private:
    void ShowSlot(int slot, const std::string& picture, const std::string& label);
};

// Marks the reward panel's card; no behaviour of its own.
class GetItemBox : public engine::Component {};

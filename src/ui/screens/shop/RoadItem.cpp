/*
 * Drives a road row from a copy of its config and the profile. Init stores the copy and Refresh
 * draws from it, so a later change needs just another Refresh. Tapping the row puts an owned road
 * into use; the buy button starts the advert way or opens the purchase box.
 */
#include "ui/screens/shop/RoadItem.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/screens/shop/MallItems.h"

namespace {

// A plain function, since UnlockByAdverts takes a function pointer; it relies on that method
// having tested UserManager::Ins.
void UseRoadSkin(int id) {
    UserManager::Ins->ChangRoadSkin(id);
}

} // namespace

void RoadItem::Init(const MallItemCfg& cfg) {
    itemCfg = std::make_shared<const MallItemCfg>(cfg);
    Refresh();
}

void RoadItem::Refresh() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    const MallItemCfg& cfg = *itemCfg;
    if (nameText) {
        nameText->SetText(cfg.name);
    }
    if (priceText) {
        // The cost is shown for both ways: an item of 3 adverts reads "3" here and, with one
        // watched, "1/3" in the count.
        priceText->SetText(mall::GoldPrice(std::to_string(cfg.cost)));
    }
    if (image) {
        image->SetSprite(mall::ItemPicture(cfg.id));
        image->SetNativeSize();
    }
    mall::Show(isUsingLabel.Get(), hub->usingRoadSkinID == cfg.id);
    const bool owned = mall::IsOwned(cfg.id);
    mall::Show(buyBtn.Get(), !owned);
    mall::Show(goldBg.Get(), !owned);
    // An owned road needs no unlock mark, and goldLabel goes out of sight with its parent goldBg.
    if (owned) {
        mall::Show(adLabel.Get(), false);
        return;
    }
    if (cfg.itemType == 2) {
        mall::Show(adLabel.Get(), true);
        mall::Show(goldLabel.Get(), false);
        mall::SetCount(adLabel.Get(), mall::WatchedCount(cfg.id), cfg.cost);
    } else if (cfg.itemType == 1) {
        mall::Show(adLabel.Get(), false);
        mall::Show(goldLabel.Get(), true);
    }
}

void RoadItem::OnUseBtn() {
    UserManager* hub = UserManager::Ins;
    if (hub != nullptr && itemCfg != nullptr && mall::IsOwned(itemCfg->id) &&
        hub->usingRoadSkinID != itemCfg->id) {
        hub->ChangRoadSkin(itemCfg->id);
    }
}

void RoadItem::OnBuyBtn() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr || mall::IsOwned(itemCfg->id)) {
        return;
    }
    if (itemCfg->itemType == 2) {
        UnlockByAdverts(itemCfg, UseRoadSkin);
    } else if (itemCfg->itemType == 1) {
        hub->ShowMallItemBox(*itemCfg);
    }
}

/*
 * Drives a skin cell, with one callback that uses an owned skin or starts its unlock by itemType.
 * Gold and adverts go the way RoadItem's do; shares need a wait, so while enabled the cell listens
 * to UserManager's stock event. OnBtnCallback leaves sharePending_ set, and OnStockChanged
 * completes the unlock when the count is high enough.
 */
#include "ui/screens/shop/SkinItem.h"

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

void UseBallSkin(int id) {
    UserManager::Ins->ChangUsingSkin(id);
}

} // namespace

void SkinItem::OnEnable() {
    if (UserManager::Ins != nullptr) {
        stock_ = UserManager::Ins->OnChangeStockEvent.Connect([this] { OnStockChanged(); });
    }
}

void SkinItem::OnDisable() {
    // A disabled cell must not react to stock changes.
    stock_.Disconnect();
}

void SkinItem::OnStockChanged() {
    Refresh();
    const UserManager* hub = UserManager::Ins;
    if (sharePending_ && hub != nullptr && itemCfg != nullptr && hub->shareCnt >= itemCfg->cost) {
        // Cleared before the unlock, because spending shares can raise this event again, and with
        // shares left over the test would pass a second time.
        sharePending_ = false;
        if (!mall::IsOwned(itemCfg->id)) {
            UnlockByShares();
        }
    }
}

void SkinItem::UnlockByShares() {
    UserManager* hub = UserManager::Ins;
    // A local copy stays valid through the calls below, whatever they set off. The callers have
    // tested UserManager, itemCfg and the count, so nothing is tested here.
    const MallItemCfg cfg = *itemCfg;
    hub->ChangeShareCnt(-cfg.cost);
    hub->ChangUsingSkin(cfg.id);
    hub->BuyItemSuccess(cfg);
    Refresh();
}

void SkinItem::Init(const MallItemCfg& cfg) {
    itemCfg = std::make_shared<const MallItemCfg>(cfg);
    if (priceText) {
        priceText->SetText(mall::GoldPrice(cfg.price));
    }
    if (skinImg) {
        skinImg->SetSprite(mall::ItemPicture(cfg.id));
    }
    Refresh();
}

void SkinItem::Refresh() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    const MallItemCfg& cfg = *itemCfg;
    mall::Show(curUseLabl.Get(), hub->usingBallSkinID == cfg.id);
    const bool owned = mall::IsOwned(cfg.id);
    mall::Show(goldBg.Get(), !owned && cfg.itemType == 1);
    mall::Show(adLabel.Get(), !owned && cfg.itemType == 2);
    mall::Show(shareLabel.Get(), !owned && cfg.itemType == 3);
    if (!owned) {
        mall::SetCount(shareLabel.Get(), hub->shareCnt, cfg.cost);
        mall::SetCount(adLabel.Get(), mall::WatchedCount(cfg.id), cfg.cost);
    }
}

void SkinItem::OnBtnCallback() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    const MallItemCfg& cfg = *itemCfg;
    if (mall::IsOwned(cfg.id)) {
        if (hub->usingBallSkinID != cfg.id) {
            hub->ChangUsingSkin(cfg.id);
        }
        return;
    }
    switch (cfg.itemType) {
    case 3:
        // With 1 share towards a cost of 3 the tap asks for a share. The wait outlasts a count of
        // 2 and ends at 3.
        if (hub->shareCnt < cfg.cost) {
            if (AllSdkManager::Ins != nullptr) {
                // The share's answer may come at once (desktop) or later (the phone's share sheet).
                sharePending_ = true;
                AllSdkManager::Ins->ShareGame();
            }
            return;
        }
        UnlockByShares();
        return;
    case 2:
        UnlockByAdverts(itemCfg, UseBallSkin);
        return;
    case 1:
        hub->ShowMallItemBox(cfg);
        return;
    default:
        return;
    }
}

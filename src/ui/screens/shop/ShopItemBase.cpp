/*
 * Runs the advert way of unlocking for both kinds of cell, which differ here in the useItem
 * function they pass and in their own Refresh.
 */
#include "ui/screens/shop/ShopItemBase.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/screens/shop/MallItems.h"

void ShopItemBase::UnlockByAdverts(std::shared_ptr<const MallItemCfg> item, void (*useItem)(int id)) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || item == nullptr) {
        return;
    }
    // Captures the shared item and the function pointer but not the cell, so it still works after
    // the cell is gone.
    const auto buyAndUse = [item, useItem] {
        UserManager::Ins->BuyItemSuccess(*item);
        useItem(item->id);
    };
    const int watched = mall::WatchedCount(item->id);
    if (watched >= item->cost) {
        buyAndUse();
        Refresh();
        return;
    }
    AllSdkManager* sdk = AllSdkManager::Ins;
    if (sdk == nullptr) {
        return;
    }
    // The shop may close while the advert runs: the progress still counts.
    sdk->ShowRewardAD(
        [item, buyAndUse, self = engine::Handle<ShopItemBase>(this)] {
            if (UserManager::Ins == nullptr) {
                return;
            }
            UserManager::Ins->AddWatchADItemCnt(item->id);
            if (self) {
                self->Refresh();
            }
            // The count is read again after the addition: at cost 3 with 2 watched, this advert
            // makes it 3 and buys; with 1 watched it stops at "2/3".
            if (mall::WatchedCount(item->id) >= item->cost) {
                buyAndUse();
                if (self) {
                    self->Refresh();
                }
            }
        },
        [] {});
}

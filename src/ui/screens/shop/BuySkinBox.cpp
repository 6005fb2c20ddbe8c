/*
 * Shows one shop item with its price and, on confirmation, buys it with gold and puts it to use.
 * InitInfo must run first, as OnBuyBtn buys the item stored there.
 */
#include "ui/screens/shop/BuySkinBox.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/UIWordItem.h"
#include "ui/screens/shop/MallItems.h"

void BuySkinBox::InitInfo(const MallItemCfg& item) {
    // A copy is kept, so the box does not depend on the caller's item staying alive.
    itemCfg = std::make_shared<const MallItemCfg>(item);
    if (nameText) {
        nameText->SetText(item.name);
    }
    if (titleWord) {
        titleWord->SetValue(item.name);
    }
    if (priceText) {
        priceText->SetText(mall::GoldPrice(item.price));
    }
    mall::Show(skinObj ? &skinObj->node() : nullptr, item.id > 100);
    mall::Show(roadObj ? &roadObj->node() : nullptr, item.id < 100);
    // Id 100 matches neither side: both pictures are hidden and no sprite is set.
    engine::Image* holder = item.id > 100 ? skinObj.Get() : item.id < 100 ? roadObj.Get() : nullptr;
    if (holder != nullptr) {
        holder->SetSprite(mall::ItemPicture(item.id));
    }
}

void BuySkinBox::OnBuyBtn() {
    node().engine().Destroy(node());
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    // Only a successful purchase changes the skin in use; the box closes either way.
    if (hub->BuyMallItemWithGold(*itemCfg)) {
        if (itemCfg->id > 100) {
            hub->ChangUsingSkin(itemCfg->id);
        } else if (itemCfg->id < 100) {
            hub->ChangRoadSkin(itemCfg->id);
        }
    }
}

void BuySkinBox::OnExitBtn() {
    node().engine().Destroy(node());
}

// ---- Not-enough-gold box ----

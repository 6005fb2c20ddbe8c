/*
 * Fills one pack's entry and buys the pack on a press. Init copies the row and shows name and
 * price, then a picture and count in each of two slots, chosen by pack id; OnBuyBtn works from the
 * copy, grants the contents and then has the hub show the success. The picture, count and sprite
 * lists have to be filled before Init, since it skips indices beyond their end.
 */
#include "ui/screens/gift/GiftItem.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/AnalyticsSender.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/kit/Prize.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/shop/MallItems.h"

void GiftItem::Init(const GiftItemCfg& cfg) {
    // A copy of its own keeps the entry independent of how long the caller's row lives.
    itemCfg = std::make_shared<const GiftItemCfg>(cfg);
    gift::SetText(giftNameText.Get(), cfg.intruduce);
    gift::SetText(priceText.Get(), cfg.price);
    const auto picture = [this](int slot, int spr) {
        if (slot < static_cast<int>(itemImgList.size()) && spr < static_cast<int>(itemSprList.size())) {
            gift::SetPicture(itemImgList[slot].Get(), itemSprList[spr]);
        }
    };
    const auto count = [this](int slot, const std::string& text) {
        if (slot < static_cast<int>(itemCntTextList.size())) {
            gift::SetText(itemCntTextList[slot].Get(), text);
        }
    };
    switch (cfg.id) {
    case 2001:
        picture(0, 0);
        count(0, uikit::TimesCount(10));
        picture(1, 1);
        count(1, uikit::TimesCount(5));
        break;
    case 2002:
        picture(0, 0);
        count(0, uikit::TimesCount(10));
        // Slot 1 takes sprite 2, the no-ads picture: the slot and the sprite index separate lists.
        picture(1, 2);
        count(1, uikit::Minutes(30));
        break;
    case 2003:
        // The gold chest: its 4,800 gold on the coins, its ten road trials on the card.
        picture(0, 3);
        count(0, uikit::PlusAmount(4800));
        picture(1, 4);
        count(1, uikit::TimesCount(10));
        break;
    default:
        break;
    }
}

void GiftItem::OnBuyBtn() {
    if (itemCfg == nullptr) {
        return;
    }
    gift::GrantPack(itemCfg->id);
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->ShowBuyGiftSuccess(*itemCfg);
    }
}

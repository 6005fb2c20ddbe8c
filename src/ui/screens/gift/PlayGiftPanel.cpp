/*
 * Fills the one-time offer panel and handles its two buttons. The pack comes either from InitInfo
 * called beforehand or from Start, which looks up the next unowned offer and closes the panel when
 * there is none. Both routes end in itemCfg, the pack OnBuyBtn acts on. A purchase finishes
 * through OnExitBtn, which also takes down the native ad before destroying the node.
 */
#include "ui/screens/gift/PlayGiftPanel.h"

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

void PlayGiftPanel::Start() {
    // A pack already given through InitInfo wins; looking up the offer here would replace it.
    if (itemCfg != nullptr) {
        return;
    }
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    const int id = gift::OfferPackId();
    const auto row = cfg != nullptr && id != 0 ? cfg->giftItemCfgDic.Get(id) : nullptr;
    if (row == nullptr) {
        OnExitBtn();
        return;
    }
    InitInfo(*row);
}

void PlayGiftPanel::InitInfo(const GiftItemCfg& pack) {
    itemCfg = std::make_shared<const GiftItemCfg>(pack);
    const bool second = pack.id == gift::kSecondOffer;
    // Any other pack is still kept in itemCfg, so OnBuyBtn acts on it, but the texts stay
    // untouched.
    if (!second && pack.id != gift::kFirstOffer) {
        return;
    }
    nameStrList = {gift::Word(second ? 301 : 304), gift::Word(303), gift::Word(302)};
    const int hours = second ? 3 : 1;
    // Pack 1001 gives 6 times, 1 hour, 1 hour; pack 1002 gives 10 times, 3 hours, 3 hours.
    introduceStrList = {uikit::TimesCount(second ? 10 : 6), uikit::Hours(hours), uikit::Hours(hours)};
    for (size_t k = 0; k < 3; ++k) {
        if (k < itemNameTextList.size()) {
            gift::SetText(itemNameTextList[k].Get(), nameStrList[k]);
        }
        if (k < itemIntroduceTextList.size()) {
            gift::SetText(itemIntroduceTextList[k].Get(), introduceStrList[k]);
        }
    }
    gift::SetText(packNameText.Get(), pack.intruduce);
    // The price as the pack table of the language in use writes it ("$1"), as the gift box shows it.
    gift::SetText(priceText.Get(), pack.price);
    // The flag stops a repeated InitInfo from showing the ad twice and tells OnExitBtn that there
    // is one to destroy.
    if (second && !nativeAdShown_ && AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->ShowNativeAD();
        nativeAdShown_ = true;
    }
}

void PlayGiftPanel::OnBuyBtn() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    const GiftItemCfg pack = *itemCfg;
    const auto token = [](const std::string& name) {
        return engine::Settings::Global().GetString("analytics." + name);
    };
    const std::string giftEvent = "Gift" + std::to_string(pack.id);
    hub->analytics().SendEventWithParameter(token("BuyGift"), "BuyGift", "Channel",
                                            std::to_string(hub->buyGiftChannel));
    hub->analytics().SendEvent2Sdk(token(giftEvent), giftEvent);
    gift::GrantPack(pack.id);
    hub->ShowBuyGiftSuccess(pack);
    hub->AddItemInServer(pack.id);
    // Last, because it destroys the node this component sits on.
    OnExitBtn();
}

void PlayGiftPanel::OnExitBtn() {
    if (nativeAdShown_ && AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->DestroyNativeAD();
        nativeAdShown_ = false;
    }
    node().engine().Destroy(node());
}

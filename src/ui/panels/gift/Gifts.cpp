/*
 * Hands out gift packs and runs the panels around them: the box that lists packs, the offer panel
 * and the reward panel. Both buy buttons follow one path: GrantPack changes the profile, then the
 * hub's ShowBuyGiftSuccess is told which pack it was; the offer panel also sends analytics and
 * passes the pack id to AddItemInServer. A pack's contents are written out in several places, as
 * amounts in GrantPack and as pictures and texts in the panels, all chosen by pack id. A change to
 * one pack therefore has to be made in each of them.
 */
#include "ui/panels/gift/Gifts.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "framework/CommonFunc.h"
#include "platform/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/AnalyticsSender.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/panels/mall/MallBox.h"

namespace {

constexpr int kHour = 3600;
// Sounds: GetItem on the main screen; GotScoreItem of the race (nothing on the main screen).
constexpr int kGetItemSound = 2;
constexpr int kPackSound = 10;

void PlaySound(int index) {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(index);
    }
}

void SetText(engine::Text* text, const std::string& s) {
    if (text != nullptr) {
        text->SetText(s);
    }
}

void SetPicture(engine::Image* image, const std::string& path) {
    if (image != nullptr) {
        image->SetSprite(path);
        // Comes after SetSprite, because the native size is that of the sprite now set.
        image->SetNativeSize();
    }
}

std::string Word(int id) {
    return CommonFunc::UIWord(id);
}

} // namespace

namespace gift {

// Adds the goods and nothing else: recording an offer as bought is left to the caller,
// PlayGiftPanel::OnBuyBtn. Without a hub nothing is granted.
void GrantPack(int id) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    switch (id) {
    case 1001:
        hub->ChangeNoADStopTime(kHour);
        hub->ChangeTryPlayBallSkin(6);
        hub->ChangeRecoverLimitlessStopTime(kHour);
        break;
    case 1002:
        // What its offer shows: ten road-skin trials and three hours of each privilege.
        hub->ChangeTryPlayRoadSkin(10);
        hub->ChangeNoADStopTime(3 * kHour);
        hub->ChangeRecoverLimitlessStopTime(3 * kHour);
        break;
    case 2001:
        hub->ChangeShieldCnt(10);
        hub->ChangeRecoverCnt(5);
        break;
    case 2002:
        hub->ChangeShieldCnt(10);
        // Half of kHour: the time is given in seconds, so this is 30 minutes.
        hub->ChangeNoADStopTime(1800);
        break;
    case 2003:
        hub->ChangeGold(4800);
        hub->ChangeTryPlayRoadSkin(10);
        break;
    default:
        break;
    }
}

// Offers are looked up in the same list of owned ids as the shop's items. With neither owned the
// result is 1001, with only 1001 owned 1002, with both 0. Without a hub nothing counts as owned,
// so it is 1001.
int OfferPackId() {
    for (int id : {kFirstOffer, kSecondOffer}) {
        if (!mall::IsOwned(id)) {
            return id;
        }
    }
    return 0;
}

} // namespace gift

// ---- Gift box ----

void GiftBoxPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr || scrollviewContent == nullptr || !giftItemTemplate.build) {
        return;
    }
    for (const auto& [id, row] : cfg->giftItemCfgDic) {
        // Keeps the one-time offers out of the box: 2000 is still skipped, and 2001 is the first
        // id that can be listed.
        if (id <= 2000) {
            continue;
        }
        engine::Node* made = engine::Instantiate(giftItemTemplate, scrollviewContent.Get());
        made->SetLocalPosition({0.0f, 0.0f, 0.0f});
        if (auto* item = made->GetComponent<GiftItem>()) {
            item->Init(*row);
        }
    }
}

void GiftBoxPanel::OnExitBtn() {
    node().engine().Destroy(node());
}

// ---- Gift item ----

void GiftItem::Init(const GiftItemCfg& cfg) {
    // The item keeps its own copy of the row, because OnBuyBtn needs it long after Init has
    // returned.
    itemCfg = std::make_shared<const GiftItemCfg>(cfg);
    SetText(giftNameText.Get(), cfg.intruduce);
    SetText(priceText.Get(), cfg.price);
    // slot picks the image in the layout and spr the entry in itemSprList. Both are checked, so a
    // layout with fewer slots or pictures skips what it lacks.
    const auto picture = [this](int slot, int spr) {
        if (slot < static_cast<int>(itemImgList.size()) && spr < static_cast<int>(itemSprList.size())) {
            SetPicture(itemImgList[slot].Get(), itemSprList[spr]);
        }
    };
    const auto count = [this](int slot, const char* text) {
        if (slot < static_cast<int>(itemCntTextList.size())) {
            SetText(itemCntTextList[slot].Get(), text);
        }
    };
    // Switches off the label's parent and not just the label, so that the whole holder goes and no
    // empty one stays behind.
    const auto hideCount = [this](int slot) {
        if (slot < static_cast<int>(itemCntTextList.size()) && itemCntTextList[slot]) {
            if (engine::Node* holder = itemCntTextList[slot]->node().parent()) {
                holder->SetActive(false);
            }
        }
    };
    switch (cfg.id) {
    case 2001:
        // Ten shields and five recovers, the amounts that GrantPack adds for 2001. The counts are
        // fixed texts here, so the two must be changed together.
        picture(0, 0);
        count(0, "10");
        picture(1, 1);
        count(1, "5");
        break;
    case 2002:
        picture(0, 0);
        count(0, "10");
        picture(1, 2);
        // The second content is no-ads time, which is shown without a count.
        hideCount(1);
        break;
    case 2003:
        picture(0, 3);
        count(0, "10");
        picture(1, 4);
        hideCount(1);
        if (giftCnt) {
            giftCnt->node().SetActive(true);
            giftCnt->SetText("X4800");
        }
        break;
    default:
        break;
    }
}

void GiftItem::OnBuyBtn() {
    if (itemCfg == nullptr) {
        return;
    }
    // The goods are in the profile before the success is shown. Nothing here closes or locks the
    // item, so the same pack can be bought again.
    gift::GrantPack(itemCfg->id);
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->ShowBuyGiftSuccess(*itemCfg);
    }
}

// ---- Offer panel ----

void PlayGiftPanel::Start() {
    // InitInfo has already chosen a pack, and the default offer must not replace it.
    if (itemCfg != nullptr) {
        return;
    }
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    const int id = gift::OfferPackId();
    const auto row = cfg != nullptr && id != 0 ? cfg->giftItemCfgDic.Get(id) : nullptr;
    // With no offer left, no config or no row for the id there is nothing to show, and the panel
    // closes at once.
    if (row == nullptr) {
        OnExitBtn();
        return;
    }
    InitInfo(*row);
}

void PlayGiftPanel::InitInfo(const GiftItemCfg& pack) {
    itemCfg = std::make_shared<const GiftItemCfg>(pack);
    const bool second = pack.id == gift::kSecondOffer;
    // Another pack is still kept in itemCfg, but the texts stay as the layout made them.
    if (!second && pack.id != gift::kFirstOffer) {
        return;
    }
    nameStrList = {Word(second ? 301 : 304), Word(303), Word(302)};
    const std::string n = second ? "3" : "1";
    // Pack 1001 puts 6, 1 and 1 before the words, pack 1002 puts 10, 3 and 3. These are the trials
    // and hours that GrantPack adds, so both places must agree.
    introduceStrList = {(second ? "10" : "6") + Word(264), n + Word(315), n + Word(315)};
    for (size_t k = 0; k < 3; ++k) {
        if (k < itemNameTextList.size()) {
            SetText(itemNameTextList[k].Get(), nameStrList[k]);
        }
        if (k < itemIntroduceTextList.size()) {
            SetText(itemIntroduceTextList[k].Get(), introduceStrList[k]);
        }
    }
    // The price list runs in the order of the offer ids: 1001 gives index 0 and 1002 gives index
    // 1.
    const size_t i = static_cast<size_t>(pack.id - gift::kFirstOffer);
    if (i < priceList.size()) {
        SetText(priceText.Get(), std::to_string(priceList[i]));
    }
    // The flag keeps a repeated InitInfo from asking for the advert twice, and tells OnExitBtn
    // that there is one to take down.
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
    // A copy of the pack, so that the calls below do not depend on itemCfg staying as it is.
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
    // Last, because it destroys the panel's node.
    OnExitBtn();
}

void PlayGiftPanel::OnExitBtn() {
    // The advert is taken down by its own SDK call, and only if this panel put it up.
    if (nativeAdShown_ && AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->DestroyNativeAD();
        nativeAdShown_ = false;
    }
    node().engine().Destroy(node());
}

// ---- Reward panel ----

void GetItemPanel::Awake() {
    // The slots begin hidden and ShowSlot turns on those in use. This has to run before InitInfo,
    // or it would hide the slots just filled.
    for (engine::Handle<engine::Node>& slot : itemList) {
        if (slot) {
            slot->SetActive(false);
        }
    }
}

void GetItemPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    Invoke("Close", kCloseAfter, [this] { node().engine().Destroy(node()); });
}

// Gives null for a slot out of range, an empty handle, a slot without the child "Pic" or a child
// without an image. SetPicture accepts that null, so ShowSlot need not test it.
engine::Image* GetItemPanel::SlotPicture(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(itemList.size()) || !itemList[slot]) {
        return nullptr;
    }
    engine::Node* pic = itemList[slot]->Find("Pic");
    return pic != nullptr ? pic->GetComponent<engine::Image>() : nullptr;
}

void GetItemPanel::ShowSlot(int slot, const std::string& picture, const std::string& label) {
    if (slot < 0 || slot >= static_cast<int>(itemList.size()) || !itemList[slot]) {
        return;
    }
    itemList[slot]->SetActive(true);
    // An empty picture or label means that the slot keeps what the layout put there. The fallback
    // for packs without a case of their own relies on this.
    if (!picture.empty()) {
        SetPicture(SlotPicture(slot), picture);
    }
    if (slot < static_cast<int>(itemNameList.size()) && !label.empty()) {
        SetText(itemNameList[slot].Get(), label);
    }
}

void GetItemPanel::InitInfo(int itemType, int itemCnt) {
    // Type 2 with a count of 50 writes word 282, "50" and word 6 into slot 0. A type other than 1
    // and 2 shows no slot, but the sound still plays.
    if (itemType == 2) {
        ShowSlot(0, "UI/Wheel/Gold_1", Word(282) + std::to_string(itemCnt) + Word(6));
    } else if (itemType == 1) {
        ShowSlot(0, "UI/Mall/MallItem/item_motor_101", Word(282) + std::to_string(itemCnt) + Word(262));
    }
    PlaySound(kGetItemSound);
}

void GetItemPanel::InitInfo(const MallItemCfg& cfg) {
    ShowSlot(0, mall::ItemPicture(cfg.id), Word(282) + cfg.name);
    PlaySound(kGetItemSound);
}

void GetItemPanel::InitInfo(const GiftItemCfg& cfg) {
    PlaySound(kPackSound);
    struct Content {
        int slot;
        int word;
        const char* picture;
    };
    // Word 0 stands for no label: it becomes an empty string, which ShowSlot leaves alone, so row
    // 0 is not looked up.
    const auto show = [this](std::initializer_list<Content> contents) {
        for (const Content& c : contents) {
            ShowSlot(c.slot, c.picture, c.word != 0 ? Word(c.word) : "");
        }
    };
    switch (cfg.id) {
    case 1001:
    case 1002:
        // The offers use slots 3 to 5 and the box's packs slots 1 and 2, while slot 0 belongs to
        // the single rewards of the other two InitInfo overloads.
        show({{3, 305, "UI/Gift/Item/recoverUnless"},
              {4, 307, "UI/Gift/Item/NoAD"},
              {5, 306, "UI/Gift/Item/Card"}});
        break;
    case 2001:
        show({{1, 309, "UI/Gift/Item/shield"}, {2, 308, "UI/Gift/Item/recover"}});
        break;
    case 2002:
        show({{1, 309, "UI/Gift/Item/shield"}, {2, 307, "UI/Gift/Item/NoAD"}});
        break;
    case 2003:
        show({{1, 4, "UI/Gift/Item/gold"}, {2, 304, "UI/Gift/Item/Card"}});
        break;
    default:
        // For packs without a case above: 2004 would show slots 1 and 2, and 1003 slots 3 to 5, as
        // the layout made them. 2000 still goes with the offers, and an id below 1001 shows
        // nothing.
        if (cfg.id > 2000) {
            show({{1, 0, ""}, {2, 0, ""}});
        } else if (cfg.id >= 1001) {
            show({{3, 0, ""}, {4, 0, ""}, {5, 0, ""}});
        }
        break;
    }
}

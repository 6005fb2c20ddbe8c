/*
 * Runs the shop: its item lists, the ways to unlock an item, the confirmation and not-enough-gold
 * boxes, and the gold counter. MallBox builds the items of one tab, and each item draws itself in
 * Refresh from the profile in UserManager. A press on an item not yet owned leads by itemType to
 * gold (1), adverts (2) or, for skins, shares (3). Changes go into the profile, and the hub's
 * events make the shown items and the counter draw again. Ids split the goods: above 100 are
 * skins, below 100 roads, and 100 itself is neither.
 */
#include "ui/panels/mall/MallBox.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/UIWordItem.h"

namespace mall {

// Id 101 gives "UI/Mall/MallItem/item_motor_101", id 7 gives "UI/Mall/MallItem/7", and 100 gives
// an empty path.
std::string ItemPicture(int id) {
    if (id > 100) {
        return "UI/Mall/MallItem/item_motor_" + std::to_string(id);
    }
    if (id < 100) {
        return "UI/Mall/MallItem/" + std::to_string(id);
    }
    return "";
}

// Progress is how often the id occurs in the list: with 7, 103, 7 in it, id 7 has 2 and id 103 has
// 1. Without a hub it is 0.
int WatchedCount(int id) {
    const UserManager* hub = UserManager::Ins;
    return hub == nullptr ? 0
                          : static_cast<int>(std::count(hub->watchADItemCntList.begin(),
                                                        hub->watchADItemCntList.end(), id));
}

// Without a hub nothing counts as owned. The gift offers 1001 and 1002 are looked up here as well,
// so this list is not for shop ids alone.
bool IsOwned(int id) {
    const UserManager* hub = UserManager::Ins;
    return hub != nullptr && std::find(hub->haveMallItemIDList.begin(), hub->haveMallItemIDList.end(), id) !=
                                 hub->haveMallItemIDList.end();
}

} // namespace mall

namespace {

// Handed to UnlockByAdverts as a plain function that holds no item, so it can still run when the
// shop has closed. It does not test the hub: UnlockByAdverts does so before each call.
void UseBallSkin(int id) {
    UserManager::Ins->ChangUsingSkin(id);
}
void UseRoadSkin(int id) {
    UserManager::Ins->ChangRoadSkin(id);
}

// "<done>/<cost>" on the child text "Cnt" of an unlock-way mark.
void SetCount(engine::Node* mark, int done, int cost) {
    if (mark == nullptr) {
        return;
    }
    if (engine::Node* cnt = mark->Find("Cnt")) {
        if (auto* text = cnt->GetComponentInChildren<engine::Text>(true)) {
            text->SetText(std::to_string(done) + "/" + std::to_string(cost));
        }
    }
}

// Leaves a node alone when it is already in the wanted state, so repeated Refresh calls do not
// switch it again.
void Show(engine::Node* node, bool on) {
    if (node != nullptr && node->activeSelf() != on) {
        node->SetActive(on);
    }
}

} // namespace

void ShopItemBase::UnlockByAdverts(std::shared_ptr<const MallItemCfg> item, void (*useItem)(int id)) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || item == nullptr) {
        return;
    }
    // Holds the config by shared pointer and does not hold this, so a purchase can finish after
    // the shop item has gone.
    const auto buyAndUse = [item, useItem] {
        UserManager::Ins->BuyItemSuccess(*item);
        useItem(item->id);
    };
    const int watched = mall::WatchedCount(item->id);
    // Enough adverts are already counted, for example 3 at a cost of 3, so the item is bought
    // without showing another.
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
            // The answer can come much later, so the hub is looked up again here instead of using
            // the pointer from the press.
            if (UserManager::Ins == nullptr) {
                return;
            }
            // One press shows one advert. At a cost of 3, going from 1 to 2 only redraws the count
            // as "2/3"; going from 2 to 3 also buys the item and puts it into use.
            UserManager::Ins->AddWatchADItemCnt(item->id);
            if (self) {
                self->Refresh();
            }
            if (mall::WatchedCount(item->id) >= item->cost) {
                buyAndUse();
                // A second draw, since the item is now owned and its unlock mark has to go.
                if (self) {
                    self->Refresh();
                }
            }
        },
        [] {});
}

// ---- Skin item ----

void SkinItem::OnEnable() {
    if (UserManager::Ins != nullptr) {
        stock_ = UserManager::Ins->OnChangeStockEvent.Connect([this] { OnStockChanged(); });
    }
}

void SkinItem::OnDisable() {
    // The callback holds a bare this, so the connection lasts only while the item is enabled;
    // OnEnable makes a new one.
    stock_.Disconnect();
}

void SkinItem::OnStockChanged() {
    Refresh();
    const UserManager* hub = UserManager::Ins;
    // Finishes an unlock that a press began by sharing. At a cost of 3 with 2 shares, the press
    // shares the game, the count reaches 3 and the item unlocks. Without sharePending_, any stock
    // change with enough shares would spend them unasked.
    if (sharePending_ && hub != nullptr && itemCfg != nullptr && hub->shareCnt >= itemCfg->cost) {
        // Lowered before the shares are spent: should ChangeShareCnt raise the stock event again,
        // the nested call does not pay a second time.
        sharePending_ = false;
        if (!mall::IsOwned(itemCfg->id)) {
            UnlockByShares();
        }
    }
}

// Needs a hub, a config and at least cost shares; both callers check this first. With 5 shares and
// a cost of 3, 2 remain.
void SkinItem::UnlockByShares() {
    UserManager* hub = UserManager::Ins;
    const MallItemCfg cfg = *itemCfg;
    hub->ChangeShareCnt(-cfg.cost);
    hub->ChangUsingSkin(cfg.id);
    hub->BuyItemSuccess(cfg);
    Refresh();
}

void SkinItem::Init(const MallItemCfg& cfg) {
    // Set before the Refresh below, which does nothing while itemCfg is null.
    itemCfg = std::make_shared<const MallItemCfg>(cfg);
    if (priceText) {
        priceText->SetText(cfg.price);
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
    Show(curUseLabl.Get(), hub->usingBallSkinID == cfg.id);
    const bool owned = mall::IsOwned(cfg.id);
    Show(goldBg.Get(), !owned && cfg.itemType == 1);
    Show(adLabel.Get(), !owned && cfg.itemType == 2);
    Show(shareLabel.Get(), !owned && cfg.itemType == 3);
    // An owned item has both marks hidden, so their counts matter only until then.
    if (!owned) {
        SetCount(shareLabel.Get(), hub->shareCnt, cfg.cost);
        SetCount(adLabel.Get(), mall::WatchedCount(cfg.id), cfg.cost);
    }
}

void SkinItem::OnBtnCallback() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    const MallItemCfg& cfg = *itemCfg;
    // An owned item is not paid for again: the press puts it into use, or does nothing if it is in
    // use already.
    if (mall::IsOwned(cfg.id)) {
        if (hub->usingBallSkinID != cfg.id) {
            hub->ChangUsingSkin(cfg.id);
        }
        return;
    }
    switch (cfg.itemType) {
    case 3:
        // With too few shares the press sends a share instead of unlocking, and OnStockChanged
        // completes the unlock once the count is enough.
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
        // No gold is spent by this press; that waits for the confirmation in BuySkinBox::OnBuyBtn.
        hub->ShowMallItemBox(cfg);
        return;
    default:
        return;
    }
}

// ---- Road item ----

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
        // Shows the numeric cost, where SkinItem shows the row's price text.
        priceText->SetText(std::to_string(cfg.cost));
    }
    if (image) {
        image->SetSprite(mall::ItemPicture(cfg.id));
        image->SetNativeSize();
    }
    Show(isUsingLabel.Get(), hub->usingRoadSkinID == cfg.id);
    const bool owned = mall::IsOwned(cfg.id);
    Show(buyBtn.Get(), !owned);
    Show(goldBg.Get(), !owned);
    // An owned road needs no unlock mark, so the choice by itemType below is skipped.
    if (owned) {
        Show(adLabel.Get(), false);
        return;
    }
    if (cfg.itemType == 2) {
        Show(adLabel.Get(), true);
        Show(goldLabel.Get(), false);
        SetCount(adLabel.Get(), mall::WatchedCount(cfg.id), cfg.cost);
    } else if (cfg.itemType == 1) {
        Show(adLabel.Get(), false);
        Show(goldLabel.Get(), true);
    }
}

void RoadItem::OnUseBtn() {
    UserManager* hub = UserManager::Ins;
    // Using and buying are separate buttons on a road: this one answers only for an owned road not
    // yet in use, OnBuyBtn only for one not owned.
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

// ---- Shop ----

void MallBox::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    RefreshBoxInfo(0);
}

void MallBox::OnEnable() {
    if (UserManager::Ins != nullptr) {
        refresh_ = UserManager::Ins->OnRefreshMallBoxEvent.Connect([this] { RefreshShownItems(); });
    }
}

void MallBox::OnDisable() {
    refresh_.Disconnect();
}

// Builds a tab from nothing: 0 lists the skins, any other idx the roads. The old nodes are
// destroyed before the list is cleared, because its handles are what leads to them.
void MallBox::RefreshBoxInfo(int idx) {
    for (engine::Handle<ShopItemBase>& item : itemList) {
        if (item) {
            node().engine().Destroy(item->node());
        }
    }
    itemList.clear();
    curMallIdx = idx;
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr) {
        return;
    }
    // Without an SDK the share items are listed too; with one, its isShowShare decides.
    const bool showShare = AllSdkManager::Ins == nullptr || AllSdkManager::Ins->isShowShare;
    for (const auto& [id, row] : cfg->mallItemCfgDic) {
        // Id 100 falls into neither tab. The share filter applies to skins alone; a road is listed
        // by its id whatever its itemType.
        const bool listed = idx == 0 ? id >= 101 && (row->itemType != 3 || showShare) : id <= 99;
        if (!listed) {
            continue;
        }
        engine::Node* parent = idx == 0 ? skinContent.Get() : roadContent.Get();
        const engine::Template& source = idx == 0 ? skinItemTemplate : roadItemTemplate;
        if (parent == nullptr || !source.build) {
            continue;
        }
        engine::Node* made = engine::Instantiate(source, parent);
        made->SetLocalPosition({0.0f, 0.0f, 0.0f});
        auto* item = made->GetComponent<ShopItemBase>();
        if (item == nullptr) {
            continue;
        }
        item->Init(*row);
        itemList.emplace_back(item);
    }
}

// Redraws the items in place, which is enough when the profile changes. RefreshBoxInfo, which
// destroys and creates nodes, is for opening the shop or a tab.
void MallBox::RefreshShownItems() {
    for (engine::Handle<ShopItemBase>& item : itemList) {
        if (item) {
            item->Refresh();
        }
    }
}

void MallBox::OnBtnClick(int btnID) {
    for (size_t i = 0; i < boxList.size(); ++i) {
        Show(boxList[i].Get(), static_cast<int>(i) == btnID);
    }
    for (size_t i = 0; i < titleList.size(); ++i) {
        Show(titleList[i].Get(), static_cast<int>(i) == btnID);
    }
    for (size_t i = 0; i < selectedBtnList.size(); ++i) {
        const int n = static_cast<int>(i);
        // Each tab has two marks, two places apart in the list: tab 0 lights 0 and 2, tab 1 lights
        // 1 and 3.
        Show(selectedBtnList[i].Get(), n == btnID || n == btnID + 2);
    }
    RefreshBoxInfo(btnID);
}

void MallBox::OnExitBtn() {
    node().engine().Destroy(node());
}

// ---- Confirmation box ----

void BuySkinBox::InitInfo(const MallItemCfg& item) {
    itemCfg = std::make_shared<const MallItemCfg>(item);
    if (nameText) {
        nameText->SetText(item.name);
    }
    if (titleWord) {
        titleWord->SetValue(item.name);
    }
    if (priceText) {
        priceText->SetText(item.price);
    }
    // Skins and roads have separate pictures in the box, and the one not needed is hidden. Id 100
    // hides both, and then no picture is set.
    Show(skinObj ? &skinObj->node() : nullptr, item.id > 100);
    Show(roadObj ? &roadObj->node() : nullptr, item.id < 100);
    engine::Image* holder = item.id > 100 ? skinObj.Get() : item.id < 100 ? roadObj.Get() : nullptr;
    if (holder != nullptr) {
        holder->SetSprite(mall::ItemPicture(item.id));
    }
}

void BuySkinBox::OnBuyBtn() {
    // The box closes whatever follows: a purchase, a refusal or a missing hub.
    node().engine().Destroy(node());
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr || itemCfg == nullptr) {
        return;
    }
    // The item is put into use only if the hub reports the purchase as made; a refusal leaves the
    // current skin or road as it is.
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

void NotEnoughGoldBox::Start() {
    if (addGoldText && UserManager::Ins != nullptr) {
        addGoldText->SetText("+" + std::to_string(UserManager::Ins->watchOneRewardGold));
    }
}

void NotEnoughGoldBox::OnWatchADBtn() {
    node().engine().Destroy(node());
    AllSdkManager* sdk = AllSdkManager::Ins;
    if (sdk == nullptr) {
        return;
    }
    // Neither callback holds the box, which is closed by now, so both can run after it has gone
    // and look the hub up for themselves.
    sdk->ShowRewardAD(
        [] {
            if (UserManager* hub = UserManager::Ins) {
                // Type 2 is gold in the reward panel. The amount shown and the amount added come
                // from the same field, so they agree.
                hub->ShowGetItem(2, hub->watchOneRewardGold);
                hub->ChangeGold(hub->watchOneRewardGold);
            }
        },
        [] {
            if (UserManager* hub = UserManager::Ins) {
                hub->ShowHint("NO ADS");
            }
        });
}

void NotEnoughGoldBox::OnExitBtn() {
    node().engine().Destroy(node());
}

// ---- Gold counter ----

void GoldItemPanel::Start() {
    // The event reports only later changes, so without this first draw the label would keep the
    // layout's text until the gold changes.
    ShowGold();
}

void GoldItemPanel::OnEnable() {
    if (UserManager::Ins != nullptr) {
        // The number that comes with the event is ignored: ShowGold reads goldCnt, so the first
        // draw and later ones show the same total.
        changed_ = UserManager::Ins->OnChangeGoldEvent.Connect([this](int) { ShowGold(); });
    }
}

void GoldItemPanel::OnDisable() {
    changed_.Disconnect();
}

void GoldItemPanel::ShowGold() {
    if (goldText && UserManager::Ins != nullptr) {
        goldText->SetText(std::to_string(UserManager::Ins->goldCnt));
    }
}

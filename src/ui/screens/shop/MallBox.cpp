/*
 * Builds the shop's item list for one tab at a time and keeps it up to date. Choosing a tab goes
 * through OnBtnClick, which switches the tab's nodes and has RefreshBoxInfo replace the whole
 * list. A profile change takes the lighter path through RefreshShownItems, which updates the
 * existing items in place.
 */
#include "ui/screens/shop/MallBox.h"

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/MallItemCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/screens/shop/MallItems.h"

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

void MallBox::RefreshBoxInfo(int idx) {
    // The previous tab's items go first, as itemList tracks only the tab on show.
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
    // Without an SDK manager, share items are listed.
    const bool showShare = AllSdkManager::Ins == nullptr || AllSdkManager::Ins->isShowShare;
    for (const auto& [id, row] : cfg->mallItemCfgDic) {
        // Tab 0 takes ids from 101, leaving out itemType 3 when sharing is hidden; any other index
        // takes ids up to 99.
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
        // Recorded so that later refreshes and the next rebuild can reach the item.
        itemList.emplace_back(item);
    }
}

void MallBox::RefreshShownItems() {
    for (engine::Handle<ShopItemBase>& item : itemList) {
        if (item) {
            item->Refresh();
        }
    }
}

void MallBox::OnBtnClick(int btnID) {
    for (size_t i = 0; i < boxList.size(); ++i) {
        mall::Show(boxList[i].Get(), static_cast<int>(i) == btnID);
    }
    for (size_t i = 0; i < titleList.size(); ++i) {
        mall::Show(titleList[i].Get(), static_cast<int>(i) == btnID);
    }
    for (size_t i = 0; i < selectedBtnList.size(); ++i) {
        const int n = static_cast<int>(i);
        // With four elements, tab 0 shows 0 and 2, and tab 1 shows 1 and 3.
        mall::Show(selectedBtnList[i].Get(), n == btnID || n == btnID + 2);
    }
    RefreshBoxInfo(btnID);
}

void MallBox::OnExitBtn() {
    node().engine().Destroy(node());
}

// ---- Confirmation box ----

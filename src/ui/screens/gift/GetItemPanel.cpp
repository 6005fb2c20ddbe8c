#include "ui/screens/gift/GetItemPanel.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "config/UsedWordIds.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/AnalyticsSender.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/shop/MallItems.h"

namespace {

// Sounds: GetItem on the main screen; GotScoreItem of the race (nothing on the main screen).
constexpr int kGetItemSound = 2;
constexpr int kPackSound = 10;

void PlaySound(int index) {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(index);
    }
}

} // namespace

void GetItemPanel::Awake() {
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
    if (!picture.empty()) {
        gift::SetPicture(SlotPicture(slot), picture);
    }
    if (slot < static_cast<int>(itemNameList.size()) && !label.empty()) {
        gift::SetText(itemNameList[slot].Get(), label);
    }
}

void GetItemPanel::InitInfo(int itemType, int itemCnt) {
    if (itemType == 2) {
        ShowSlot(0, "UI/Wheel/Gold_1", gift::Word(282) + std::to_string(itemCnt) + gift::Word(6));
    } else if (itemType == 1) {
        ShowSlot(0, "UI/Mall/MallItem/item_motor_101",
                 gift::Word(282) + std::to_string(itemCnt) + gift::Word(kPointsAfterCountWord));
    }
    PlaySound(kGetItemSound);
}

void GetItemPanel::InitInfo(const MallItemCfg& cfg) {
    ShowSlot(0, mall::ItemPicture(cfg.id), gift::Word(282) + cfg.name);
    PlaySound(kGetItemSound);
}

void GetItemPanel::InitInfo(const GiftItemCfg& cfg) {
    PlaySound(kPackSound);
    struct Content {
        int slot;
        int word;
        const char* picture;
    };
    const auto show = [this](std::initializer_list<Content> contents) {
        for (const Content& c : contents) {
            ShowSlot(c.slot, c.picture, c.word != 0 ? gift::Word(c.word) : "");
        }
    };
    switch (cfg.id) {
    case 1001:
    case 1002:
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
        if (cfg.id > 2000) {
            show({{1, 0, ""}, {2, 0, ""}});
        } else if (cfg.id >= 1001) {
            show({{3, 0, ""}, {4, 0, ""}, {5, 0, ""}});
        }
        break;
    }
}

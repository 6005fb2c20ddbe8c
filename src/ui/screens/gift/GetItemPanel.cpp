/*
 * Shows a reward in the slots of its card. One of the three InitInfo overloads turns what was
 * received into ShowSlot calls and plays a sound: slot 0 takes a single prize, slots 1 and 2 a
 * pack of two, slots 3 to 5 a pack of three. Awake hides the slots first, so those ShowSlot
 * switches on are the ones seen. The panel grants nothing itself; it goes away through the Close
 * timer or OnCollectBtn, whichever comes first.
 */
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/AnalyticsSender.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/kit/Prize.h"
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
    // The timer's name is what OnCollectBtn cancels it by; the two strings have to match.
    Invoke("Close", kCloseAfter, [this] { node().engine().Destroy(node()); });
}

engine::Image* GetItemPanel::SlotPicture(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(itemList.size()) || !itemList[slot]) {
        return nullptr;
    }
    engine::Node* pic = itemList[slot]->Find("Pic");
    return pic != nullptr ? pic->GetComponent<engine::Image>() : nullptr;
}

void GetItemPanel::OnCollectBtn() {
    CancelInvoke("Close");
    node().engine().Destroy(node());
}

void GetItemPanel::ShowSlot(int slot, const std::string& picture, const std::string& label,
                            const std::string& amount) {
    if (slot < 0 || slot >= static_cast<int>(itemList.size()) || !itemList[slot]) {
        return;
    }
    itemList[slot]->SetActive(true);
    // An empty picture or label leaves what the slot already shows, whereas an empty amount hides
    // its holder.
    if (engine::Image* pic = SlotPicture(slot); pic != nullptr && !picture.empty()) {
        pic->SetSprite(picture);
    }
    if (slot < static_cast<int>(itemNameList.size()) && !label.empty()) {
        gift::SetText(itemNameList[slot].Get(), label);
    }
    if (slot < static_cast<int>(itemCntList.size()) && itemCntList[slot]) {
        gift::SetText(itemCntList[slot].Get(), amount);
        // A chip hangs from its own node; the large amount is a box of its own.
        engine::Node& text = itemCntList[slot]->node();
        // Switching the parent off hides the whole chip, not just its number; a text without a
        // parent is switched by itself.
        engine::Node* holder = text.parent() != nullptr ? text.parent() : &text;
        holder->SetActive(!amount.empty());
        // A large prize without an amount (a skin): its name takes the amount's place under it.
        engine::Text* name =
            slot < static_cast<int>(itemNameList.size()) ? itemNameList[slot].Get() : nullptr;
        auto* amountBox = holder->GetComponent<engine::RectTransform>();
        auto* nameBox = name != nullptr && name->node().parent() != nullptr
                            ? name->node().parent()->GetComponent<engine::RectTransform>()
                            : nullptr;
        // The holder has to be named Amount, so a count chip without an amount is hidden and its
        // name stays where it is.
        if (amount.empty() && holder->name() == "Amount" && amountBox != nullptr && nameBox != nullptr) {
            nameBox->SetAnchoredPosition(amountBox->anchoredPosition());
        }
    }
}

// Other kinds show no slot, yet the sound still plays.
void GetItemPanel::InitInfo(int itemType, int itemCnt) {
    if (itemType == 2) {
        ShowSlot(0, "UI/Wheel/Gold_1", gift::Word(4), uikit::PlusAmount(itemCnt));
    } else if (itemType == 1) {
        ShowSlot(0, "UI/Common/points", gift::Word(kPointsWord), uikit::PlusAmount(itemCnt));
    }
    PlaySound(kGetItemSound);
}

void GetItemPanel::InitInfo(const MallItemCfg& cfg) {
    ShowSlot(0, mall::ItemPicture(cfg.id), cfg.name, "");
    PlaySound(kGetItemSound);
}

void GetItemPanel::InitInfo(const GiftItemCfg& cfg) {
    PlaySound(kPackSound);
    struct Content {
        int slot;
        int word;
        const char* picture;
        std::string amount;
    };
    // Word 0 stands for no label, so the slot keeps the name it has.
    const auto show = [this](std::initializer_list<Content> contents) {
        for (const Content& c : contents) {
            ShowSlot(c.slot, c.picture, c.word != 0 ? gift::Word(c.word) : "", c.amount);
        }
    };
    // The amounts repeat what gift::GrantPack credits, and GiftItem::Init shows them again for
    // 2001 to 2003, so a changed pack has to be changed in all of them. Pack 1002, for instance,
    // shows ten cards and 3 h here and is credited with 10 and 3 * kHour there.
    switch (cfg.id) {
    case 1001:
        show({{3, 305, "UI/Gift/Item/recoverUnless", uikit::Hours(1)},
              {4, 307, "UI/Gift/Item/NoAD", uikit::Hours(1)},
              {5, 306, "UI/Gift/Item/Card", uikit::TimesCount(6)}});
        break;
    case 1002:
        show({{3, 305, "UI/Gift/Item/recoverUnless", uikit::Hours(3)},
              {4, 307, "UI/Gift/Item/NoAD", uikit::Hours(3)},
              {5, 301, "UI/Gift/Item/Card", uikit::TimesCount(10)}});
        break;
    case 2001:
        show({{1, 309, "UI/Gift/Item/shield", uikit::TimesCount(10)},
              {2, 308, "UI/Gift/Item/recover", uikit::TimesCount(5)}});
        break;
    case 2002:
        show({{1, 309, "UI/Gift/Item/shield", uikit::TimesCount(10)},
              {2, 307, "UI/Gift/Item/NoAD", uikit::Minutes(30)}});
        break;
    case 2003:
        show({{1, 4, "UI/Gift/Item/gold", uikit::PlusAmount(4800)},
              {2, 301, "UI/Gift/Item/Card", uikit::TimesCount(10)}});
        break;
    default:
        // An id outside the cases gets its slots by range: 2004 would light slots 1 and 2, 1003
        // slots 3 to 5. The test against 2000 comes first because such ids would also pass the
        // second.
        if (cfg.id > 2000) {
            show({{1, 0, "", ""}, {2, 0, "", ""}});
        } else if (cfg.id >= 1001) {
            show({{3, 0, "", ""}, {4, 0, "", ""}, {5, 0, "", ""}});
        }
        break;
    }
}

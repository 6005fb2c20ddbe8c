/*
 * Connects one handler per hub event while the host is enabled. Each handler goes through Open,
 * which instantiates a template under a chosen parent, and OpenWith then passes the event's
 * argument to the new box. Update records the gift offers, and LateUpdate brings bg's visibility
 * in line with its children. Closing searches the three places a pop-up can hang, then presses the
 * box's own button or destroys its node. The bg and selectCountryParent handles are read when an
 * event arrives, so they may be set after the host is enabled but must be set before the first
 * event.
 */
#include "ui/screens/popups/HintPanel.h"

#include <algorithm>

#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserManager.h"
#include "sound/BaseAudioMgr.h"
#include "ui/common/PanelInit.h"

namespace {
// The scene's pop-up sound (BoxOut on the main screen).
constexpr int kBoxOutSound = 0;
} // namespace

// Without a hub nothing is connected, and no other method here tries again before the next enable.
void HintPanel::OnEnable() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    engine::Node* self = &node();
    // The path is kept as a pointer to the member string, so a template changed after connecting
    // is used at the next event. Both the pointer and this need the host alive, which is why
    // OnDisable must drop the connections.
    auto onBg = [this](const std::string* path) { return [this, path] { Open(*path, bg.Get()); }; };
    connections_ = {
        hub->OnSelectedCountryBallEvent.Connect(
            [this](int flagId) { OpenWith<IPanelInitId>(selectedCountryBox, bg.Get(), flagId); }),
        hub->OnShowSettingBoxEvent.Connect(onBg(&settingPanel)),
        hub->OnShowMallBoxEvent.Connect(onBg(&mallBox)),
        hub->OnShowMallItemEvent.Connect(
            [this](const MallItemCfg& item) { OpenWith<IPanelInitMallItem>(buySkinBox, bg.Get(), item); }),
        hub->OnBuyItemSuccessEvent.Connect(
            [this](const MallItemCfg& item) { OpenWith<IPanelInitMallItem>(getItemPanel, bg.Get(), item); }),
        hub->OnNoGoldEvent.Connect(onBg(&notEnoughGoldBox)),
        hub->OnShowJoinCountryBoxEvent.Connect(
            [this, self](int id) { OpenWith<IPanelInitId>(joinCountryBox, self, id); }),
        hub->OnShowVoteBoxEvent.Connect([this, self](int id) { OpenWith<IPanelInitId>(voteBox, self, id); }),
        hub->OnShowSelectedCountryBoxEvent.Connect(
            [this] { Open(selectCountryBox, selectCountryParent.Get()); }),
        hub->OnShowGiftPanelEvent.Connect(onBg(&giftBoxPanel)),
        hub->OnBuyGiftEvent.Connect(
            [this](const GiftItemCfg& pack) { OpenWith<IPanelInitGiftItem>(getItemPanel, bg.Get(), pack); }),
        hub->OnShowRankEvent.Connect(onBg(&rankPanel)),
        hub->OnShowWheelEvent.Connect(onBg(&wheelPanel)),
        hub->OnShowContributionPanelEvent.Connect(onBg(&contributionPanel)),
        hub->OnGetItemEvent.Connect([this](int kind, int count) {
            OpenWith<IPanelInitItemCount>(getItemPanel, bg.Get(), kind, count);
        }),
    };
}

void HintPanel::OnDisable() {
    for (engine::Connection& c : connections_) {
        c.Disconnect();
    }
    connections_.clear();
}

void HintPanel::Update() {
    GiftOfferBookkeeping();
}

void HintPanel::LateUpdate() {
    // The background follows its pop-ups once a frame, after everything that opened or closed one:
    // a pop-up closed this frame takes it away now, so the next frame's first press reaches what
    // lies under it (one opened on the background brings it at once, in Open).
    RefreshBg();
}

void HintPanel::RefreshBg() {
    if (engine::Node* b = bg.Get()) {
        bool any = false;
        for (int i = 0; i < b->ChildCount() && !any; ++i) {
            const engine::Node* child = b->GetChild(i);
            // A child on its way out no longer counts, so bg hides once its last pop-up is
            // leaving, even while that node is still in the child list.
            any = child != nullptr && !child->leaving();
        }
        if (b->activeSelf() != any) {
            b->SetActive(any);
        }
    }
}

void HintPanel::GiftOfferBookkeeping() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int minutes = hub->GetPlayTime();
    const auto offered = [hub](int id) {
        return std::find(hub->haveShowItemIDList.begin(), hub->haveShowItemIDList.end(), id) !=
               hub->haveShowItemIDList.end();
    };
    // At most one pack is recorded per call. A player at 60 minutes with neither id in the list
    // gets 1001 now; 1002 waits for a later frame, once the list holds 1001. At 30 minutes with
    // 1001 listed, neither branch runs.
    if (minutes >= kFirstGiftMinutes && !offered(kFirstGiftId)) {
        hub->buyGiftChannel = kFirstGiftChannel;
        hub->AddShowItemInServer(kFirstGiftId);
    } else if (minutes >= kSecondGiftMinutes && offered(kFirstGiftId) && !offered(kSecondGiftId)) {
        hub->AddShowItemInServer(kSecondGiftId);
    }
}

engine::Node* HintPanel::CreateBoxWithTemplate(const std::string& templatePath, engine::Node* parent) {
    if (templatePath.empty() || !engine::Templates::Has(templatePath)) {
        engine::Log::Error("HintPanel: no pop-up template \"" + templatePath + "\"; nothing opens");
        return nullptr;
    }
    engine::Node* box = engine::Instantiate(templatePath, parent);
    box->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    box->SetLocalScale(glm::vec3(1.0f));
    if (auto* rt = box->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
    }
    // Only z is reset: x and y are read back after the anchored position was set, so the layout
    // just made is kept.
    box->SetLocalPosition({box->localPosition().x, box->localPosition().y, 0.0f});
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(kBoxOutSound);
    }
    return box;
}

engine::Node* HintPanel::Open(const std::string& templatePath, engine::Node* parent) {
    engine::Node* box = CreateBoxWithTemplate(templatePath, parent);
    // The background comes with its first pop-up, not a frame later.
    if (box != nullptr && parent == bg.Get()) {
        RefreshBg();
    }
    return box;
}

// Init is looked up on the box's root node, so the template must carry that interface there and
// not on a child. A box without it stays open, unfilled, and leaves an error line.
template <class Init, class... Args>
void HintPanel::OpenWith(const std::string& templatePath, engine::Node* parent, const Args&... args) {
    engine::Node* box = Open(templatePath, parent);
    if (box == nullptr) {
        return;
    }
    if (Init* init = box->GetComponent<Init>()) {
        init->InitInfo(args...);
    } else {
        engine::Log::Error("HintPanel: the pop-up \"" + templatePath + "\" takes no InitInfo");
    }
}

void HintPanel::OnClickBg() {
    engine::Node* b = bg.Get();
    if (b == nullptr) {
        return;
    }
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = b->ChildCount() - 1; i >= 0; --i) {
        if (engine::Node* child = b->GetChild(i)) {
            b->engine().Destroy(*child);
        }
    }
}

namespace {

// The latest active child of parent that is not one of the skipped nodes.
engine::Node* LatestChild(engine::Node* parent, const engine::Node* skipA, const engine::Node* skipB) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (int i = parent->ChildCount() - 1; i >= 0; --i) {
        engine::Node* child = parent->GetChild(i);
        // An inactive child is not a pop-up the player can see, so the search goes on to the
        // sibling before it.
        if (child != nullptr && child != skipA && child != skipB && child->activeSelf()) {
            return child;
        }
    }
    return nullptr;
}

engine::Button* CloseButtonOf(engine::Node& popup) {
    for (engine::Button* b : popup.GetComponentsInChildren<engine::Button>(false)) {
        if (b->node().name() == "BtnClose" && b->IsInteractable()) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

// bg and selectCountryParent are children of the host too, so the first search skips them;
// otherwise a shown bg would be taken for a pop-up and CloseTopmost would destroy it. The
// const_cast lets this const query hand out a node the caller may change.
engine::Node* HintPanel::TopmostPopup() const {
    engine::Node* self = const_cast<engine::Node*>(&node());
    if (engine::Node* own = LatestChild(self, bg.Get(), selectCountryParent.Get())) {
        return own;
    }
    if (engine::Node* country = LatestChild(selectCountryParent.Get(), nullptr, nullptr)) {
        return country;
    }
    return LatestChild(bg.Get(), nullptr, nullptr);
}

// True means a pop-up was found and told to close; with a button, what happens next is up to its
// listeners.
bool HintPanel::CloseTopmost() {
    engine::Node* popup = TopmostPopup();
    if (popup == nullptr) {
        return false;
    }
    if (engine::Button* close = CloseButtonOf(*popup)) {
        close->onClick.Invoke();
    } else {
        popup->engine().Destroy(*popup);
    }
    return true;
}

engine::Node* HintPanel::ShowQuitBox() {
    return Open(quitBox, bg.Get());
}

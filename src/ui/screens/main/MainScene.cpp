/*
 * Keeps the main screen's numbers in step with the player's profile and turns presses into calls
 * on it. OnEnable connects the hub's events before Start draws the first state, so a ranking event
 * can arrive before Start. Update then compares the profile with the numbers last shown and
 * rewrites texts and badges on a change. The rank digits are redrawn when the ranking event fires,
 * and a routine started in Start asks for interstitials. The hub, the configs and the ad manager
 * may each be absent, and the code then skips the work or uses a fallback.
 */
#include "ui/screens/main/MainScene.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/CfgMgr.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"
#include "profile/UserManager.h"
#include "storage/DataSaveManager.h"
#include "ui/common/ScreenAnalytics.h"
#include "ui/kit/UiKit.h"

int MainScene::seenGiftPacks = 0;

// The positions must be read before RefreshRankInfo first moves a slot. Reading them again later
// would take shifted positions as the base, and a two-digit rank would drift 40 units further left
// at each refresh.
void MainScene::TakeSlotPositions() {
    if (slotsTaken_) {
        return;
    }
    slotsTaken_ = true;
    for (size_t i = 0; i < rankNumberObjList.size(); ++i) {
        if (engine::Image* slot = rankNumberObjList[i].Get()) {
            slotPos_[i] = slot->rectTransform().anchoredPosition();
        }
    }
}

void MainScene::OnEnable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->ShowBannerAD();
    }
    if (UserManager* hub = UserManager::Ins) {
        // The votes cast follow both counters: a refund changes the score before the vote count.
        auto showVotes = [this](int) {
            // Ins is read again when the event fires, so the handler does not depend on the
            // pointer that OnEnable saw.
            if (engine::Text* text = voteText.Get(); text != nullptr && UserManager::Ins != nullptr) {
                text->SetText(std::to_string(UserManager::Ins->haveVoteCnt));
            }
        };
        score_ = hub->OnChangeContributionScoreEvent.Connect(showVotes);
        votes_ = hub->OnChangeHaveVoteCntEvent.Connect(showVotes);
        rank_ = hub->OnRefreshRankInfoEvent.Connect([this] { RefreshRankInfo(); });
    }
    words_ = EventClass::OnFinishLoadCfgs.Connect([this] { OnUpdateShowWordItems(); });
}

// The handlers capture this, so they must not stay connected while the screen is off. OnEnable
// makes all four connections anew.
void MainScene::OnDisable() {
    score_.Disconnect();
    votes_.Disconnect();
    rank_.Disconnect();
    words_.Disconnect();
}

void MainScene::Start() {
    TakeSlotPositions();
    OnUpdateShowWordItems();
    // The place from the ranking the loading screen fetched, when it is there already.
    if (UserManager::Ins != nullptr && !UserManager::Ins->rankDataList.empty()) {
        RefreshRankInfo();
    }
    RefreshCounters();
    StartRoutine(InterstitialTimer());
}

void MainScene::Update() {
    // Every change of the profile shows in the frame it happens: a prize, a purchase, a refund
    // from whichever pop-up or callback made it.
    RefreshCounters();
}

// shown_ starts at -1 in each field, so the first call with a hub writes both texts and sets both
// badges. The event handlers write voteText without touching shown_, so the next call may set the
// same vote text once more.
void MainScene::RefreshCounters() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // Most frames nothing changed: the texts and badges are touched only when a number did.
    const Shown now{hub->goldCnt, hub->haveVoteCnt, UnseenGiftPacks()};
    if (now == shown_) {
        return;
    }
    if (engine::Text* text = goldText.Get(); text != nullptr && now.gold != shown_.gold) {
        text->SetText(uikit::GroupThousands(now.gold));
    }
    if (engine::Text* text = voteText.Get(); text != nullptr && now.votes != shown_.votes) {
        text->SetText(std::to_string(now.votes));
    }
    // The count is capped to keep the badge narrow: 99 shows as "99", 100 as "99+". With no unseen
    // packs the plate is hidden and the text is left alone.
    ShowBadge(giftBadge.Get(), now.packs > 0, now.packs > 99 ? "99+" : std::to_string(now.packs));
    ShowBadge(wheelBadge.Get(), now.gold >= kSpinPrice, "!");
    shown_ = now;
}

// The plate, the text's parent, is what gets switched on and off, so a badge text without a parent
// is left as it is. A hidden badge keeps its old text and width until it is shown with a different
// text.
void MainScene::ShowBadge(engine::Text* badge, bool show, const std::string& text) {
    if (badge == nullptr) {
        return;
    }
    engine::Node* plate = badge->node().parent();
    if (plate == nullptr) {
        return;
    }
    if (plate->activeSelf() != show) {
        plate->SetActive(show);
    }
    if (show && badge->text() != text) {
        badge->SetText(text);
        // The kit's badge widens by a digit's step for each further character.
        if (auto* rt = plate->GetComponent<engine::RectTransform>()) {
            // One character gives 60 units, "12" gives 82 and "99+" gives 104. The text must not
            // be empty, because size() - 1 is unsigned and would wrap to a huge width.
            rt->SetSizeDelta({60.0f + 22.0f * static_cast<float>(text.size() - 1), 60.0f});
        }
    }
}

// Without configs the count is 0, which hides the gift badge until they are there.
int MainScene::GiftPackCount() {
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr) {
        return 0;
    }
    int n = 0;
    for (const auto& entry : cfg->giftItemCfgDic) {
        n += entry.first > 2000 ? 1 : 0;
    }
    return n;
}

// With 7 packs listed and 5 seen, 2 are new. The clamp covers a count below the seen one, as when
// the configs are gone after the box was opened.
int MainScene::UnseenGiftPacks() {
    return std::max(0, GiftPackCount() - seenGiftPacks);
}

// The next period starts only after the request, so waiting time is not made up: an advert due at
// 100 s but held by a pop-up until 130 s makes the next one due at 230 s.
engine::Routine MainScene::InterstitialTimer() {
    for (;;) {
        co_await engine::Wait(kInterstitialPeriod);
        // Due: it never comes over a pop-up, a purchase or a rewarded advert, only the bare screen.
        co_await engine::WaitUntil([this] { return IsBare(); });
        if (AllSdkManager::Ins != nullptr) {
            AllSdkManager::Ins->ShowInterstitialAD();
        }
    }
}

// An isPopupOpen that was never set counts as no pop-up, and a missing ad manager as no rewarded
// advert.
bool MainScene::IsBare() const {
    if (isPopupOpen && isPopupOpen()) {
        return false;
    }
    return AllSdkManager::Ins == nullptr || !AllSdkManager::Ins->IsRewardedAdOut();
}

void MainScene::OnUpdateShowWordItems() {
    engine::Text* label = highestLevelText.Get();
    const UserManager* hub = UserManager::Ins;
    if (label == nullptr || hub == nullptr) {
        return;
    }
    // curLevelID is the level to play next, so the highest one passed is one less: 5 gives 4.
    label->SetText(CommonFunc::LabelValue(kLevelWordId, std::to_string(hub->curLevelID - 1)));
}

// The first row with the player's country wins. The 999 fallback also covers a missing hub and an
// empty ranking, and it fills all three digit slots.
int MainScene::PlayerRank() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return 999;
    }
    for (const RankItemData& row : hub->rankDataList) {
        if (row.countryID == hub->myCountryID()) {
            return row.rank;
        }
    }
    return 999;
}

// Leading zeros are hidden and the remaining digits are recentred. Rank 7 shows only the ones
// slot, moved to the middle position; 42 shows tens and ones, each 40 units left of its layout
// place; 105 shows all three unmoved, its zero kept because a digit stands to its left.
void MainScene::RefreshRankInfo() {
    TakeSlotPositions();
    const int rank = PlayerRank();
    const std::array<int, 3> digits{(rank / 100) % 10, (rank / 10) % 10, rank % 10};
    int shown = 0;
    bool leftShown = false;
    for (size_t i = 0; i < digits.size(); ++i) {
        engine::Image* slot = rankNumberObjList[i].Get();
        const bool show = digits[i] != 0 || leftShown;
        // This is set before the null check, so a missing slot still counts as a shown digit for
        // the zeros to its right.
        leftShown = show;
        if (slot == nullptr) {
            continue;
        }
        slot->node().SetActive(show);
        if (show) {
            ++shown;
            const auto d = static_cast<size_t>(digits[i]);
            // A digit without a picture in the list leaves the slot's current sprite in place.
            if (d < rankNumberSprList.size()) {
                slot->SetSprite(rankNumberSprList[d]);
            }
        }
    }
    for (size_t i = 0; i < rankNumberObjList.size(); ++i) {
        engine::Image* slot = rankNumberObjList[i].Get();
        if (slot == nullptr) {
            continue;
        }
        // Each refresh starts from the stored layout position, never from the current one, so
        // going from two digits back to three restores the slots.
        glm::vec2 pos = slotPos_[i];
        if (shown == 2) {
            pos.x -= kTwoDigitShift;
        } else if (shown == 1 && i == 2) {
            pos = slotPos_[1];
        }
        slot->rectTransform().SetAnchoredPosition(pos);
    }
}

// ---- Buttons ----

namespace {
// A pop-up opener of the hub, when there is one.
void ToHub(void (UserManager::*show)()) {
    if (UserManager* hub = UserManager::Ins) {
        (hub->*show)();
    }
}
} // namespace

// The hub is cleared before the race scene is asked for. It is read again after LoadScene, so it
// has to outlive that call.
void MainScene::OnStartGameBtn() {
    UserManager* hub = UserManager::Ins;
    if (hub != nullptr) {
        hub->Clear();
    }
    engine::SceneManager::LoadScene("Game");
    if (hub != nullptr && hub->curLevelID == 3) {
        ScreenAnalytics::Send("EnterLevel3FromMain");
    }
}

void MainScene::OnMallBtn() {
    ToHub(&UserManager::ShowMallBox);
}

void MainScene::OnSettingBtn() {
    ToHub(&UserManager::ShowSettingBox);
}

void MainScene::OnGiftBtn() {
    // All packs listed now are marked as seen before the box opens, and the next RefreshCounters
    // hides the badge. The static counter keeps this when the main screen is built again.
    seenGiftPacks = GiftPackCount();
    ToHub(&UserManager::ShowGiftBoxPanel);
}

void MainScene::OnWheelBtn() {
    ToHub(&UserManager::ShowWheelPanel);
}

void MainScene::OnRankBtn() {
    ToHub(&UserManager::ShowRankPanel);
}

// The first press sets and saves haveVoteInMain and sends the analytics event once. Later presses
// just open the box, and the flag does not wait for a vote to be cast.
void MainScene::OnVoteBtn() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    hub->ShowVoteBox(hub->myCountryID());
    if (!hub->haveVoteInMain) {
        hub->haveVoteInMain = true;
        if (DataSaveManager::Ins != nullptr) {
            DataSaveManager::Ins->SetIntDataWithKey("haveVoteInMain", 1);
        }
        ScreenAnalytics::Send("HaveVoteInMain");
    }
}

void MainScene::OnShowContributionBtn() {
    ToHub(&UserManager::ShowContributionPanel);
}

void MainScene::OnShareBtn() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->ShareGame();
    }
}

#include "ui/screens/main/MainScene.h"

#include "bridge/AllSdkManager.h"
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

void MainScene::OnDisable() {
    score_.Disconnect();
    votes_.Disconnect();
    rank_.Disconnect();
    words_.Disconnect();
}

void MainScene::Start() {
    TakeSlotPositions();
    OnUpdateShowWordItems();
    // The vote count as it stands; later changes arrive with the counters' events.
    if (engine::Text* text = voteText.Get(); text != nullptr && UserManager::Ins != nullptr) {
        text->SetText(std::to_string(UserManager::Ins->haveVoteCnt));
    }
    StartRoutine(InterstitialTimer());
}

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
    label->SetText(CommonFunc::LabelValue(kLevelWordId, std::to_string(hub->curLevelID - 1)));
}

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

void MainScene::RefreshRankInfo() {
    TakeSlotPositions();
    const int rank = PlayerRank();
    const std::array<int, 3> digits{(rank / 100) % 10, (rank / 10) % 10, rank % 10};
    int shown = 0;
    bool leftShown = false;
    for (size_t i = 0; i < digits.size(); ++i) {
        engine::Image* slot = rankNumberObjList[i].Get();
        const bool show = digits[i] != 0 || leftShown;
        leftShown = show;
        if (slot == nullptr) {
            continue;
        }
        slot->node().SetActive(show);
        if (show) {
            ++shown;
            const auto d = static_cast<size_t>(digits[i]);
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
    ToHub(&UserManager::ShowGiftBoxPanel);
}

void MainScene::OnWheelBtn() {
    ToHub(&UserManager::ShowWheelPanel);
}

void MainScene::OnRankBtn() {
    ToHub(&UserManager::ShowRankPanel);
}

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

/*
 * Drives the boxes that end a race. Each fail or success panel's Start first hides the multiplier
 * if no gold was earned, then fills its texts from the hub and sends its events; the two success
 * panels also advance the level there, so showing the box is what records the win. The watch-ad
 * handlers share one path: a rewarded advert, then GrantMultipliedGold, then the new total on the
 * box. The buttons that leave the race go through raceboxes::LeaveTo, which resets the session
 * before the scene loads.
 */
#include "ui/screens/results/ResultBoxes.h"

#include <memory>

#include "bridge/AllSdkManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "storage/DataSaveManager.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/RaceBoxRules.h"

namespace {

constexpr int kGoldItem = 2;
constexpr int kRankWord = 8;
constexpr int kScoreWord = 9;

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(value);
    }
}

// Without a hub this is an empty string, so a label built from it keeps just its separator and
// number.
std::string Word(int id) {
    return UserManager::Ins != nullptr ? UserManager::Ins->GetWordWithID(id) : std::string();
}

// Stores a once-ever flag under its key.
void StoreFlag(bool& flag, const char* key) {
    // The flag is set in memory even without a save manager; it then lasts for this run of the
    // game but is not stored.
    flag = true;
    if (DataSaveManager::Ins != nullptr) {
        DataSaveManager::Ins->SetIntDataWithKey(key, 1);
    }
}

} // namespace

// ---- Shared ----

void ResultBoxBase::OnEnable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->ShowNativeAD();
    }
}

void ResultBoxBase::OnDisable() {
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->DestroyNativeAD();
    }
}

// Without a hub nothing is hidden, as the race's gold is unknown then. The button and the dial are
// checked separately, so a box that has just one of them still works.
void ResultBoxBase::OfferMultiply() {
    // Nothing to multiply: neither the dial nor its advert is offered.
    if (UserManager::Ins != nullptr && UserManager::Ins->curGameGoldID <= 0) {
        if (engine::Node* b = watchADBtn.Get()) {
            b->SetActive(false);
        }
        if (ClockWheel* wheel = clockWheel.Get()) {
            wheel->node().SetActive(false);
        }
    }
}

// Pays first, then marks the button as spent. With 20 coins and a goldRate of 3, the 20 are
// already credited, 40 more are added now, and 60 is returned and written on the button.
int ResultBoxBase::GrantMultipliedGold() {
    const int total = raceboxes::PayMultipliedGold();
    // The dial keeps its needle on the zone it won and the button stays in its place, spent: no
    // longer pressable, without its advert tag, showing the gold the race paid in all.
    if (engine::Node* b = watchADBtn.Get()) {
        if (auto* button = b->GetComponent<engine::Button>()) {
            button->interactable = false;
        }
        if (engine::Node* tag = b->Find("AD")) {
            tag->SetActive(false);
        }
        if (auto* face = b->GetComponent<engine::Image>()) {
            face->color = engine::Color{0.75f, 0.75f, 0.75f, 1.0f};
        }
        if (auto* label = b->GetComponentInChildren<engine::Text>()) {
            label->SetText(std::to_string(total));
        }
    }
    return total;
}

// ---- Fail box ----

void FailBoxPanel::Start() {
    OfferMultiply();
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    raceboxes::SendLevel("FailLevel");
    SetText(levelText, std::to_string(hub->RaceLevelID()));
    SetText(canGetScoreText, std::to_string(hub->curGameGoldID));
    if (uikit::ProgressBar* bar = progressBar.Get()) {
        bar->SetValue(hub->curGameProgress);
    }
    SetText(levelNameText, raceboxes::LevelName(hub->RaceLevelID()));
    // Level 1 offers no way back to the main screen from a lost race: the player can only play it
    // again.
    if (engine::Node* exit = exitBtn.Get()) {
        exit->SetActive(hub->RaceLevelID() != 1);
    }
}

void FailBoxPanel::OnDoubleGoldBtn() {
    raceboxes::Play(GameAudioMgr::GotScoreItem);
    // The advert can outlast the box, so the callback looks both the box and the hub up again when
    // the reward arrives. If either is gone it returns before paying anything.
    const engine::Handle<FailBoxPanel> self(this);
    raceboxes::ShowRewardAD([self] {
        FailBoxPanel* box = self.Get();
        UserManager* hub = UserManager::Ins;
        if (box == nullptr || hub == nullptr) {
            return;
        }
        // The item panel opens before the payment here, so its amount is worked out on the spot,
        // with the same product that the grant returns as the total.
        hub->ShowGetItem(kGoldItem, hub->goldRate * hub->curGameGoldID);
        const int total = box->GrantMultipliedGold();
        SetText(box->canGetScoreText, std::to_string(total));
        raceboxes::Play(GameAudioMgr::BtnClick);
    });
}

void FailBoxPanel::OnBackBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    UserManager* hub = UserManager::Ins;
    raceboxes::LeaveTo("MainScene");
    if (hub != nullptr && !hub->haveBackMain) {
        StoreFlag(hub->haveBackMain, "haveBackMain");
    }
}

void FailBoxPanel::OnPlayAgainBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::LeaveTo("Game");
}

// ---- Success box ----

void SuccessBoxPanel::Start() {
    OfferMultiply();
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // Read once, before the level advances at the end, so the gold events, score, name and next
    // level all refer to the race just won.
    const int level = hub->RaceLevelID();
    raceboxes::SendLevel("PassLevel");
    if (level == 2) {
        raceboxes::Send("SuccessLevel2");
        // No event goes out for a race without gold; 1 to 14 coins send the first name and 15 or
        // more the second.
        if (hub->curGameGoldID > 0) {
            raceboxes::Send(hub->curGameGoldID < 15 ? "ReachLevel2Gold1" : "ReachLevel2Gold2");
        }
    }
    // The score falls by one with each place lost: against 5 computer racers, rank 1 earns 5 + 2 −
    // 1 = 6 and rank 6, the last, earns 1. It is credited here in Start, so it doesn't depend on
    // which button is pressed later.
    score = ScoreOfRank(raceboxes::AiAmount(level), hub->curGameRank);
    hub->ChangeContributionScore(score);
    SetText(rankText, Word(kRankWord) + "：" + std::to_string(hub->curGameRank));
    SetText(scoreText, Word(kScoreWord) + "：" + std::to_string(score));
    SetText(levelNameText, raceboxes::LevelName(level));
    SetText(goldText, std::to_string(hub->curGameGoldID));
    // With a maxLevelID of 10, winning level 9 moves on to 10, while winning level 10 leaves the
    // level as it is.
    if (hub->maxLevelID >= level + 1) {
        hub->SetGameLevel(level + 1);
    }
}

void SuccessBoxPanel::OnNextLevelBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    if (UserManager::Ins != nullptr && UserManager::Ins->RaceLevelID() == 2) {
        raceboxes::Send("EnterLevel3");
    }
    raceboxes::LeaveTo("Game");
}

void SuccessBoxPanel::OnBackBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    UserManager* hub = UserManager::Ins;
    raceboxes::LeaveTo("MainScene");
    // The event goes out only with the press that first sets the flag. The fail box's back button
    // sets the same flag without sending it.
    if (hub != nullptr && !hub->haveBackMain) {
        StoreFlag(hub->haveBackMain, "haveBackMain");
        raceboxes::Send("HaveBackMain");
    }
}

void SuccessBoxPanel::OnVoteBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // The vote opens while this box stays, so the player can still go on to the next level or back
    // afterwards.
    hub->ShowVoteBox(hub->myCountryID());
    if (!hub->haveVoteInGame) {
        StoreFlag(hub->haveVoteInGame, "haveVoteInGame");
        raceboxes::Send("HaveVoteInGame");
    }
}

void SuccessBoxPanel::OnDoubleGoldBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    const engine::Handle<SuccessBoxPanel> self(this);
    raceboxes::ShowRewardAD([self] {
        SuccessBoxPanel* box = self.Get();
        if (box == nullptr || UserManager::Ins == nullptr) {
            return;
        }
        const int total = box->GrantMultipliedGold();
        UserManager::Ins->ShowGetItem(kGoldItem, total);
        SetText(box->goldText, std::to_string(total));
        raceboxes::Play(GameAudioMgr::GotScoreItem);
    });
}

// ---- First success box ----

void FirstSuccessBoxPanel::Start() {
    OfferMultiply();
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int gold = hub->curGameGoldID;
    // From 1 to 9 coins send the first name, 10 or more the second, and none at all sends nothing.
    if (gold >= 1 && gold <= 9) {
        raceboxes::Send("ReachLevel1Gold1");
    } else if (gold >= 10) {
        raceboxes::Send("ReachLevel1Gold2");
    }
    raceboxes::SendWithParameter("SuccessPass", "Level", std::to_string(hub->RaceLevelID()));
    raceboxes::Send("SuccessLevel1");
    SetText(rankText, Word(kRankWord) + "：" + std::to_string(hub->curGameRank));
    SetText(levelNameText, raceboxes::LevelName(hub->RaceLevelID()));
    SetText(goldText, std::to_string(gold));
    // Kept last, so that the event parameter and the level name above are read while the hub still
    // stands on the level just won.
    hub->AddGameLevel();
}

void FirstSuccessBoxPanel::OnBackBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::Send("EnterSelectedCountryScene");
    raceboxes::LeaveTo("MainScene");
    // The country selection opens over the main screen once it is built.
    auto once = std::make_shared<engine::Connection>();
    *once = node().engine().scenes().sceneLoaded.Connect([once](engine::Scene&) {
        // One use only: without the disconnect the country selection would open again after every
        // later scene load. The connection sits in a shared pointer because the callback needs it
        // before Connect has returned it. The callback holds nothing of the box, which doesn't
        // outlive its scene.
        once->Disconnect();
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSelectedCountryBox();
        }
    });
}

void FirstSuccessBoxPanel::OnDoubleGoldBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::Send("Success2RateGoldLevel1");
    const engine::Handle<FirstSuccessBoxPanel> self(this);
    raceboxes::ShowRewardAD([self] {
        FirstSuccessBoxPanel* box = self.Get();
        if (box == nullptr || UserManager::Ins == nullptr) {
            return;
        }
        raceboxes::Send("Success2RateGold2GameLevel1");
        const int total = box->GrantMultipliedGold();
        UserManager::Ins->ShowGetItem(kGoldItem, total);
        SetText(box->goldText, std::to_string(total));
        raceboxes::Play(GameAudioMgr::WatchAd2Gold);
    });
}

// ---- Congratulation box ----

void CongratulationBoxPanel::Start() {
    Invoke("ShowSuccessBox", kDelay, [this] {
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSuccessBox();
        }
        // The box removes itself even when there is no hub to show the success box, so its dim
        // can't stay over the screen.
        node().engine().Destroy(node());
    });
}

/*
 * Settles a won race when the box starts, then handles what the player does next. Start reads the
 * level, rank and coins from UserManager, credits the score, fills the labels and moves the
 * profile on a level, so the buttons find the result already booked. Two buttons leave for another
 * scene, one opens the vote, and one multiplies the coins after a rewarded advert.
 */
#include "ui/screens/results/SuccessBoxPanel.h"

#include <memory>

#include "bridge/AllSdkManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/RaceBoxRules.h"

void SuccessBoxPanel::Start() {
    OfferMultiply();
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int level = hub->RaceLevelID();
    raceboxes::SendLevel("PassLevel");
    if (level == 2) {
        raceboxes::Send("SuccessLevel2");
        // No coins sends neither event; 14 coins send the first, 15 the second.
        if (hub->curGameGoldID > 0) {
            raceboxes::Send(hub->curGameGoldID < 15 ? "ReachLevel2Gold1" : "ReachLevel2Gold2");
        }
    }
    score = ScoreOfRank(raceboxes::AiAmount(level), hub->curGameRank);
    // The credit happens here, so running Start twice would pay twice. With 5 computer racers,
    // rank 1 earns 5 + 2 - 1 = 6 and rank 6 earns 1.
    hub->ChangeContributionScore(score);
    raceboxes::SetText(rankText,
                       CommonFunc::LabelValue(raceboxes::kRankWord, std::to_string(hub->curGameRank)));
    raceboxes::SetText(scoreText, CommonFunc::LabelValue(raceboxes::kScoreWord, std::to_string(score)));
    raceboxes::SetText(levelNameText, raceboxes::LevelName(level));
    raceboxes::SetText(goldText, std::to_string(hub->curGameGoldID));
    // With maxLevelID 10, winning level 9 moves on to 10, while winning level 10 fails 10 >= 11
    // and stays.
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
    if (hub != nullptr && !hub->haveBackMain) {
        raceboxes::StoreFlag(hub->haveBackMain, "haveBackMain");
        raceboxes::Send("HaveBackMain");
    }
}

void SuccessBoxPanel::OnVoteBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    hub->ShowVoteBox(hub->myCountryID());
    if (!hub->haveVoteInGame) {
        raceboxes::StoreFlag(hub->haveVoteInGame, "haveVoteInGame");
        raceboxes::Send("HaveVoteInGame");
    }
}

void SuccessBoxPanel::OnDoubleGoldBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    // The advert's callback can run after the box is gone, so it holds a handle and returns before
    // granting anything if the box no longer exists.
    const engine::Handle<SuccessBoxPanel> self(this);
    raceboxes::ShowRewardAD([self] {
        SuccessBoxPanel* box = self.Get();
        if (box == nullptr || UserManager::Ins == nullptr) {
            return;
        }
        const int total = box->GrantMultipliedGold();
        UserManager::Ins->ShowGetItem(raceboxes::kGoldItem, total);
        raceboxes::SetText(box->goldText, std::to_string(total));
        raceboxes::Play(GameAudioMgr::GotScoreItem);
    });
}

/*
 * Fills the lost race's box from the hub and handles its buttons. The multiply offer is set up
 * even without a hub, but the labels, the bar and the level event need one. Coins are multiplied
 * only in the advert's success callback, and both ways out go through raceboxes::LeaveTo, which
 * clears the hub before it loads the scene.
 */
#include "ui/screens/results/FailBoxPanel.h"

#include <memory>

#include "bridge/AllSdkManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/RaceBoxRules.h"

void FailBoxPanel::Start() {
    OfferMultiply();
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    raceboxes::SendLevel("FailLevel");
    raceboxes::SetText(levelText, std::to_string(hub->RaceLevelID()));
    raceboxes::SetText(canGetScoreText, std::to_string(hub->curGameGoldID));
    if (uikit::ProgressBar* bar = progressBar.Get()) {
        bar->SetValue(hub->curGameProgress);
    }
    raceboxes::SetText(levelNameText, raceboxes::LevelName(hub->RaceLevelID()));
    if (engine::Node* exit = exitBtn.Get()) {
        exit->SetActive(hub->RaceLevelID() != 1);
    }
}

void FailBoxPanel::OnDoubleGoldBtn() {
    raceboxes::Play(GameAudioMgr::GotScoreItem);
    // The advert's callback may run after this box is gone, so it holds a handle instead of this
    // and returns if the box or the hub no longer exists.
    const engine::Handle<FailBoxPanel> self(this);
    raceboxes::ShowRewardAD([self] {
        FailBoxPanel* box = self.Get();
        UserManager* hub = UserManager::Ins;
        if (box == nullptr || hub == nullptr) {
            return;
        }
        // The item box gets the full product, not just the extra: 20 coins at rate 3 are passed as
        // 60.
        hub->ShowGetItem(raceboxes::kGoldItem, hub->goldRate * hub->curGameGoldID);
        const int total = box->GrantMultipliedGold();
        raceboxes::SetText(box->canGetScoreText, std::to_string(total));
        raceboxes::Play(GameAudioMgr::BtnClick);
    });
}

void FailBoxPanel::OnBackBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    UserManager* hub = UserManager::Ins;
    raceboxes::LeaveTo("MainScene");
    // Stored on the first return only; once the flag is true, later returns skip the write.
    if (hub != nullptr && !hub->haveBackMain) {
        raceboxes::StoreFlag(hub->haveBackMain, "haveBackMain");
    }
}

void FailBoxPanel::OnPlayAgainBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::LeaveTo("Game");
}

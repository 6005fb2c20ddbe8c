/*
 * Reports and shows the first win, then advances the level, all in Start, so the advance does not
 * depend on which button is pressed. The multiply button pays from the advert's success callback,
 * and the back button leaves for the main scene with a one-time listener that outlives this box.
 */
#include "ui/screens/results/FirstSuccessBoxPanel.h"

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

void FirstSuccessBoxPanel::Start() {
    OfferMultiply();
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int gold = hub->curGameGoldID;
    // Two gold bands are reported, 1 to 9 and 10 or more; a race that ends with 0 coins sends
    // neither event.
    if (gold >= 1 && gold <= 9) {
        raceboxes::Send("ReachLevel1Gold1");
    } else if (gold >= 10) {
        raceboxes::Send("ReachLevel1Gold2");
    }
    raceboxes::SendWithParameter("SuccessPass", "Level", std::to_string(hub->RaceLevelID()));
    raceboxes::Send("SuccessLevel1");
    raceboxes::SetText(rankText,
                       CommonFunc::LabelValue(raceboxes::kRankWord, std::to_string(hub->curGameRank)));
    raceboxes::SetText(levelNameText, raceboxes::LevelName(hub->RaceLevelID()));
    raceboxes::SetText(goldText, std::to_string(gold));
    // Comes last so that the event and the level name above are read before the level advances.
    hub->AddGameLevel();
}

void FirstSuccessBoxPanel::OnBackBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::Send("EnterSelectedCountryScene");
    // The listener captures only the shared connection, not this box, because the box belongs to
    // the scene being left. Sharing it lets the callback disconnect itself; otherwise every later
    // scene load would open the country selection again.
    raceboxes::LeaveTo("MainScene");
    // The country selection opens over the main screen once it is built.
    auto once = std::make_shared<engine::Connection>();
    *once = node().engine().scenes().sceneLoaded.Connect([once](engine::Scene&) {
        once->Disconnect();
        if (UserManager::Ins != nullptr) {
            UserManager::Ins->ShowSelectedCountryBox();
        }
    });
}

void FirstSuccessBoxPanel::OnDoubleGoldBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    // Sent on the press, while the second event waits for the advert's success, so presses and
    // completed adverts can be told apart.
    raceboxes::Send("Success2RateGoldLevel1");
    const engine::Handle<FirstSuccessBoxPanel> self(this);
    raceboxes::ShowRewardAD([self] {
        FirstSuccessBoxPanel* box = self.Get();
        if (box == nullptr || UserManager::Ins == nullptr) {
            return;
        }
        raceboxes::Send("Success2RateGold2GameLevel1");
        const int total = box->GrantMultipliedGold();
        UserManager::Ins->ShowGetItem(raceboxes::kGoldItem, total);
        raceboxes::SetText(box->goldText, std::to_string(total));
        raceboxes::Play(GameAudioMgr::WatchAd2Gold);
    });
}

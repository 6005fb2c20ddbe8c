/*
 * Runs the revive offer from its first frame to its end. Start fills the card from the hub, then
 * Update drains the countdown. Running out of time and pressing decline both end in OnExitBtn,
 * which asks the hub for the fail box; a free or advert-paid revive ends in Recover. Both ways out
 * go through Close, whose closed_ flag lets just one of them take effect.
 */
#include "ui/screens/results/RecoverBox.h"

#include <algorithm>

#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/Utils.h"
#include "profile/UserManager.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/results/RaceBoxRules.h"

void RecoverBox::Start() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int level = hub->RaceLevelID();
    raceboxes::SendLevel("RecoverLevel");
    if (level == 2) {
        raceboxes::Send("RecoverLevel2");
    } else if (level == 1) {
        raceboxes::Send("RecoverLevel1");
    }
    if (engine::Text* t = rankText.Get()) {
        t->SetText(CommonFunc::Ordinal(hub->curGameRank));
    }
    if (uikit::ProgressBar* bar = progressSlider.Get()) {
        bar->SetValue(hub->curGameProgress);
    }
    if (engine::Node* v = videoList[0].Get()) {
        v->SetActive(level == 1);
    }
    if (engine::Node* v = videoList[1].Get()) {
        v->SetActive(level != 1);
    }
    if (engine::Node* flag = flagBall.Get()) {
        const int country = hub->myCountryID();
        const std::string path = "UI/FlagBall/flagball-" + std::to_string(country);
        if (country != 0) {
            // Until the flags are drawn the layout's own ball stands in for a missing one.
            if (engine::Resources::Global().ResolveFile(path, {".png"}).has_value()) {
                FrameWork::Utils::ChangeObjImageSpr(*flag, path, false);
            }
        } else {
            flag->SetActive(false);
        }
    }
    if (engine::Image* img = countDownImg.Get()) {
        img->SetFillAmount(countDown);
    }
}

void RecoverBox::Update() {
    if (closed_ || waitingForAd_) {
        return;
    }
    // countDown is the share left, not seconds: from 1.0 at a speed of 0.2 the ring stands at 0.6
    // after 2 s. The test comes before the subtraction, so the ring is set to empty one frame
    // before the offer is declined for the player.
    if (countDown <= 0.0f) {
        countDown = 0.0f;
        OnExitBtn();
        return;
    }
    countDown -= engine::Time::DeltaTime() * speed;
    if (engine::Image* img = countDownImg.Get()) {
        img->SetFillAmount(std::max(0.0f, countDown));
    }
}

void RecoverBox::OnRecoverBtn() {
    UserManager* hub = UserManager::Ins;
    if (closed_ || hub == nullptr) {
        return;
    }
    if (hub->RaceLevelID() == 2) {
        raceboxes::Send("Recover2GameLevel2");
    } else if (hub->RaceLevelID() == 1) {
        raceboxes::Send("Recover2GameLevel1");
    }
    if (hub->RaceLevelID() == 1) {
        Recover();
        return;
    }
    // The advert's answer can come after this box is destroyed, so the callbacks hold a handle and
    // not a bare this.
    const engine::Handle<RecoverBox> self(this);
    // The call returns false without a bridge, so the countdown then simply goes on instead of
    // waiting for an answer.
    waitingForAd_ = raceboxes::ShowRewardAD(
        [self] {
            if (RecoverBox* box = self.Get()) {
                box->waitingForAd_ = false;
                box->Recover();
            }
        },
        [self] {
            if (RecoverBox* box = self.Get()) {
                box->waitingForAd_ = false;
            }
        });
}

void RecoverBox::OnExitBtn() {
    UserManager* hub = UserManager::Ins;
    if (closed_ || hub == nullptr) {
        return;
    }
    if (hub->RaceLevelID() == 3) {
        raceboxes::Send("Recover2FailLevel2");
    } else if (hub->RaceLevelID() == 1) {
        raceboxes::Send("Recover2FailLevel1");
    }
    Close();
    hub->ShowFailBox();
}

void RecoverBox::Recover() {
    if (closed_ || UserManager::Ins == nullptr) {
        return;
    }
    Close();
    UserManager::Ins->RecoverGame();
}

void RecoverBox::Close() {
    // Raised before Destroy, so a late advert answer or another press finds the box closed and
    // does nothing.
    closed_ = true;
    node().engine().Destroy(node());
}

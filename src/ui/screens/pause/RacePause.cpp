/*
 * Holds the race with the Player pause reason from Pause until the countdown ends, the player
 * leaves for the main screen or the component is disabled. Pause puts up the panel, Resume
 * replaces it with a countdown, and Update runs that down to EndCountdown, which releases the
 * reason. The panel and countdown handles tell which stage is on, and at most one of them is set.
 * The back key and interruptions enter through the same Pause and Resume.
 */
#include "ui/screens/pause/RacePause.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/screens/pause/PauseCountdown.h"
#include "ui/screens/pause/PausePanel.h"
#include "ui/screens/pause/RacePopup.h"
#include "ui/screens/results/RaceBoxRules.h"
#include "ui/screens/results/ResultBoxBase.h"

namespace {

using engine::PauseReason;

// A box of the template under parent, filling it; null (one error line) when it is not registered.
engine::Node* Make(const std::string& path, engine::Node& parent) {
    if (!engine::Templates::Has(path)) {
        engine::Log::Error("RacePause: no template \"" + path + "\"");
        return nullptr;
    }
    engine::Node* n = engine::Instantiate(path, &parent);
    if (auto* rt = n->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
    }
    return n;
}

} // namespace

// Returns true when this call paused the race, and false when the panel is already up or a result
// box exists.
bool RacePause::Pause() {
    if (panel_) {
        return false;
    }
    if (!engine::FindObjectsOfType<ResultBoxBase>().empty()) {
        return false; // the race is over
    }
    if (engine::Node* c = countdown_.Get()) {
        node().engine().Destroy(*c);
        // The handle is cleared right after the destroy call, because Resume and OnBack read it as
        // "countdown running". A countdown that is cut short is not continued: the next Resume
        // starts from the full count.
        countdown_ = {};
    }
    // The pause is taken before the panel is made, so the race stands still even when the template
    // is missing.
    node().engine().pauses().Push(PauseReason::Player);
    engine::Node* panel = Make(pausePanelTemplate, node());
    if (panel == nullptr) {
        return true; // still paused: the back key resumes
    }
    if (auto* p = panel->GetComponent<PausePanel>()) {
        p->owner = this;
    }
    panel_ = panel;
    raceboxes::Play(GameAudioMgr::ShowPanel);
    engine::Log::Info("The race is paused");
    return true;
}

void RacePause::Resume() {
    if (engine::Node* p = panel_.Get()) {
        node().engine().Destroy(*p);
    }
    panel_ = {};
    // A second Resume during the countdown does not restart it, and a Resume without a pause
    // starts none.
    if (countdown_ || !node().engine().pauses().Has(PauseReason::Player)) {
        return;
    }
    remaining_ = static_cast<float>(kCountdownFrom);
    // Zero is never a drawn digit, so ShowDigit sees a change and draws the first one at once.
    shownDigit_ = 0;
    if (engine::Node* c = Make(countdownTemplate, node())) {
        countdown_ = c;
        ShowDigit();
    } else {
        // Without a countdown template the race goes on immediately and does not stay paused.
        EndCountdown();
    }
}

// The pause is released before leaving, so it is not carried into the main screen.
void RacePause::GoHome() {
    node().engine().pauses().Pop(PauseReason::Player);
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::LeaveTo("MainScene");
}

// The key is swallowed during the countdown. Otherwise it resumes a paused race, then tries to
// close the topmost race pop-up, and pauses only when there was none to close. Testing the pause
// reason as well as the panel covers a pause whose panel could not be made.
void RacePause::OnBack() {
    if (countdown_) {
        return;
    }
    if (panel_ || node().engine().pauses().Has(PauseReason::Player)) {
        Resume();
    } else if (!RacePopup::CloseTopmost()) {
        Pause();
    }
}

int RacePause::countdownDigit() const {
    return countdown_ ? shownDigit_ : 0;
}

void RacePause::ShowDigit() {
    // Rounding up gives each digit a full second: 2.4 s left shows 3, 2.0 shows 2 and 0.3 shows 1.
    // Update calls this each frame, and the comparison below lets the redraw and the tick sound
    // through only when the digit changes.
    const int digit = std::max(1, static_cast<int>(std::ceil(remaining_)));
    if (digit == shownDigit_) {
        return;
    }
    shownDigit_ = digit;
    if (engine::Node* c = countdown_.Get()) {
        if (auto* view = c->GetComponent<PauseCountdown>()) {
            view->ShowDigit(digit);
        }
    }
    raceboxes::Play(GameAudioMgr::BtnClick);
}

// Also called by Resume when no countdown node could be made, so the node is optional while the
// release of the pause is not.
void RacePause::EndCountdown() {
    if (engine::Node* c = countdown_.Get()) {
        node().engine().Destroy(*c);
    }
    countdown_ = {};
    shownDigit_ = 0;
    node().engine().pauses().Pop(PauseReason::Player);
    engine::Log::Info("The race goes on");
}

void RacePause::Update() {
    if (!countdown_) {
        return;
    }
    // The background stands the whole game still; the countdown waits with it.
    if (node().engine().pauses().Has(PauseReason::Background)) {
        return;
    }
    // Unscaled time is used so that the count does not depend on the game's time scale while the
    // race is held.
    remaining_ -= engine::Time::UnscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        EndCountdown();
    } else {
        ShowDigit();
    }
}

// The result of Pause is ignored on purpose: with the panel already up it returns false, yet the
// hint must still appear. After a result box no panel is made, so there is nothing to show the
// hint on. An interruption during the countdown brings the panel back in its place.
void RacePause::OnApplicationPause(bool paused) {
    if (!paused) {
        return;
    }
    // Interrupted (the tab hidden, the context lost, the phone turned): the panel says how to go on.
    Pause();
    if (engine::Node* p = panel_.Get()) {
        if (auto* view = p->GetComponent<PausePanel>()) {
            view->ShowTapToContinue();
        }
    }
}

void RacePause::OnDisable() {
    // However the race ends, its pause ends with it.
    node().engine().pauses().Pop(PauseReason::Player);
    // With both handles empty, a component enabled again starts with no panel and no countdown.
    panel_ = {};
    countdown_ = {};
}

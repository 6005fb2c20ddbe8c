#include "ui/screens/pause/RacePause.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/screens/results/RaceBoxRules.h"
#include "ui/screens/results/ResultBoxes.h"
#include "ui/screens/settings/SwitchItem.h"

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

// The volume music comes back at when switched on again.
float gMusicBefore = 0.5f;

} // namespace

void PauseCountdown::ShowDigit(int value) {
    digit = value;
    if (showDigit) {
        showDigit(node(), value);
    }
}

bool RacePause::Pause() {
    if (panel_) {
        return false;
    }
    if (!engine::FindObjectsOfType<ResultBoxBase>().empty()) {
        return false; // the race is over
    }
    if (engine::Node* c = countdown_.Get()) {
        node().engine().Destroy(*c);
        countdown_ = {};
    }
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
    if (countdown_ || !node().engine().pauses().Has(PauseReason::Player)) {
        return;
    }
    remaining_ = static_cast<float>(kCountdownFrom);
    shownDigit_ = 0;
    if (engine::Node* c = Make(countdownTemplate, node())) {
        countdown_ = c;
        ShowDigit();
    } else {
        EndCountdown();
    }
}

void RacePause::GoHome() {
    node().engine().pauses().Pop(PauseReason::Player);
    raceboxes::Play(GameAudioMgr::BtnClick);
    raceboxes::LeaveTo("MainScene");
}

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
    remaining_ -= engine::Time::UnscaledDeltaTime();
    if (remaining_ <= 0.0f) {
        EndCountdown();
    } else {
        ShowDigit();
    }
}

void RacePause::OnApplicationPause(bool paused) {
    if (paused) {
        Pause();
    }
}

void RacePause::OnDisable() {
    // However the race ends, its pause ends with it.
    node().engine().pauses().Pop(PauseReason::Player);
    panel_ = {};
    countdown_ = {};
}

// ---- The race's pop-ups ----

namespace {
long long gNextPopup = 0;

engine::Button* ButtonNamed(engine::Node& popup, const char* name) {
    for (engine::Button* b : popup.GetComponentsInChildren<engine::Button>(false)) {
        if (b->node().name() == name && b->IsInteractable()) {
            return b;
        }
    }
    return nullptr;
}
} // namespace

RacePopup::RacePopup() : order_(++gNextPopup) {}

bool RacePopup::CloseTopmost() {
    RacePopup* top = nullptr;
    for (RacePopup* p : engine::FindObjectsOfType<RacePopup>()) {
        if (top == nullptr || p->order() > top->order()) {
            top = p;
        }
    }
    if (top == nullptr) {
        return false;
    }
    engine::Node& popup = top->node();
    if (popup.GetComponent<ResultBoxBase>() != nullptr) {
        return true; // the race is over: its box stays
    }
    if (engine::Button* close = ButtonNamed(popup, "BtnClose")) {
        close->onClick.Invoke();
    } else if (engine::Button* exit = ButtonNamed(popup, "BtnExit")) {
        exit->onClick.Invoke();
    } else {
        popup.engine().Destroy(popup);
    }
    return true;
}

// ---- The panel ----

void PausePanel::Start() {
    const auto show = [](SwitchItem* sw, bool on) {
        if (sw == nullptr) {
            return;
        }
        sw->SetSwtichStatus(on);
        if (sw->hasStarted()) {
            sw->RefreshStatus();
        }
    };
    show(musicSwitch.Get(), MusicOn());
    if (UserManager::Ins != nullptr) {
        show(effectSwitch.Get(), UserManager::Ins->isEffectOn);
    }
    if (SwitchItem* sw = musicSwitch.Get()) {
        connections_.push_back(sw->onSwitched.Connect([](bool on) { SetMusicOn(on); }));
    }
    if (SwitchItem* sw = effectSwitch.Get()) {
        connections_.push_back(sw->onSwitched.Connect([](bool on) {
            if (UserManager::Ins != nullptr) {
                UserManager::Ins->ChangeEffectStatus(on);
            }
        }));
    }
}

void PausePanel::OnDestroy() {
    for (engine::Connection& c : connections_) {
        c.Disconnect();
    }
    connections_.clear();
}

void PausePanel::OnResumeBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    if (RacePause* p = owner.Get()) {
        p->Resume();
    }
}

void PausePanel::OnHomeBtn() {
    if (RacePause* p = owner.Get()) {
        p->GoHome();
    }
}

bool PausePanel::MusicOn() {
    return UserManager::Ins == nullptr || UserManager::Ins->musicProgress > 0.0f;
}

void PausePanel::SetMusicOn(bool on) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    if (!on && hub->musicProgress > 0.0f) {
        gMusicBefore = hub->musicProgress;
    }
    hub->ChangeMusicProgress(on ? (gMusicBefore > 0.0f ? gMusicBefore : 0.5f) : 0.0f);
}

/*
 * Connects the pause panel's controls to the sound settings and to the RacePause that owns the
 * panel. Start shows the current state on the switches and only then listens to them, while Resume
 * and Home are passed on to the owner. The connections are kept together and dropped in OnDestroy.
 */
#include "ui/screens/pause/PausePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "ui/screens/results/RaceBoxRules.h"

namespace {

// The volume music comes back at when switched on again.
float gMusicBefore = 0.5f;

} // namespace

void PausePanel::Start() {
    // The status is set before the handlers are connected, so showing it cannot change the
    // settings. A switch that has already started also needs RefreshStatus to redraw; one that has
    // not is just given the status.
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

// Resume destroys this panel's node, so it stays the last step here.
void PausePanel::OnResumeBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    if (RacePause* p = owner.Get()) {
        p->Resume();
    }
}

// The check for an active hint makes repeated interruptions harmless: without it each one would
// connect the taps again, and a single tap would call OnResumeBtn several times.
void PausePanel::ShowTapToContinue() {
    engine::Node* hint = tapHint.Get();
    if (hint == nullptr || hint->activeSelf()) {
        return;
    }
    hint->SetActive(true);
    for (const char* path : {"Backdrop", "Card"}) {
        engine::Node* layer = node().Find(path);
        if (layer == nullptr) {
            continue;
        }
        auto* button = layer->GetComponent<engine::Button>();
        if (button == nullptr) {
            // A layer without a button gets one, so that it can take the tap; an existing button
            // keeps its other handlers.
            button = layer->AddComponent<engine::Button>();
        }
        connections_.push_back(button->onClick.Connect([this] { OnResumeBtn(); }));
    }
}

bool PausePanel::showsTapToContinue() const {
    const engine::Node* hint = tapHint.Get();
    return hint != nullptr && hint->activeSelf();
}

void PausePanel::OnHomeBtn() {
    if (RacePause* p = owner.Get()) {
        p->GoHome();
    }
}

// Without a hub music counts as on, so the switch shows on.
bool PausePanel::MusicOn() {
    return UserManager::Ins == nullptr || UserManager::Ins->musicProgress > 0.0f;
}

void PausePanel::SetMusicOn(bool on) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // Only a volume above zero is remembered. Switching off at 0.8 stores 0.8 for the next switch
    // on, and switching off again at 0 does not overwrite it.
    if (!on && hub->musicProgress > 0.0f) {
        gMusicBefore = hub->musicProgress;
    }
    hub->ChangeMusicProgress(on ? (gMusicBefore > 0.0f ? gMusicBefore : 0.5f) : 0.0f);
}

/*
 * Connects the settings controls to UserManager in both directions. Start first puts the stored
 * values into the controls and only then subscribes to their events, so filling them in is not
 * taken for a player's change. The music slider gets the same treatment one frame later in
 * SetSliderNextFrame. From then on each event is passed to the hub, and the connections are kept
 * until OnDestroy drops them.
 */
#include "ui/screens/settings/SettingPanel.h"

#include "config/UsedWordIds.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "framework/CommonFunc.h"
#include "framework/LocalLanguage.h"
#include "profile/UserManager.h"
#include "ui/screens/settings/SwitchItem.h"

std::vector<std::string> SettingPanel::LanguageOptions() {
    return {"English", "中文", "日本語"};
}

// The words are looked up at the time of the call, so a list built earlier keeps the old language
// until it is filled again.
std::vector<std::string> SettingPanel::ColourVisionOptions() {
    return {CommonFunc::UIWord(kColourStandardWord), CommonFunc::UIWord(kColourRedGreenWord),
            CommonFunc::UIWord(kColourBlueYellowWord)};
}

void SettingPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    const UserManager* hub = UserManager::Ins;
    // The switches show the stored state from their first frame.
    const auto show = [](SwitchItem* sw, bool on) {
        if (sw == nullptr) {
            return;
        }
        sw->SetSwtichStatus(on);
        // A switch that has not started has not yet read its knob's layout position, so refreshing
        // it now would place the knob from a zero oriPos. Its own Start draws the state set above.
        if (sw->hasStarted()) {
            sw->RefreshStatus();
        }
    };
    if (hub != nullptr) {
        show(effectObj.Get(), hub->isEffectOn);
        show(shakeObj.Get(), hub->isShakeOn);
        show(ghostObj.Get(), hub->isGhostOn);
        show(motionObj.Get(), hub->isReducedMotion);
    }
    if (engine::Dropdown* list = languageDropDown.Get()) {
        if (hub != nullptr) {
            // The stored enum value serves directly as the list index, so the options must stay in
            // enum order.
            list->SetValue(static_cast<int>(hub->languageID), false);
        }
        connections_.push_back(list->onValueChanged.Connect([this](int i) { OnLanguageDropDownBtn(i); }));
    }
    if (engine::Dropdown* list = colourDropDown.Get()) {
        if (hub != nullptr) {
            list->SetValue(static_cast<int>(hub->colourVision), false);
        }
        connections_.push_back(list->onValueChanged.Connect([this](int i) { OnColourDropDownBtn(i); }));
    }
    if (SwitchItem* sw = effectObj.Get()) {
        connections_.push_back(sw->onSwitched.Connect([this](bool) { OnEffectChange(); }));
    }
    if (SwitchItem* sw = shakeObj.Get()) {
        connections_.push_back(sw->onSwitched.Connect([this](bool) { OnShakeChange(); }));
    }
    if (SwitchItem* sw = ghostObj.Get()) {
        // The ghost and motion handlers use the event's value, while effect and shake read isOn
        // back from the switch. Both agree, because SwitchItem flips isOn before it raises
        // onSwitched.
        connections_.push_back(sw->onSwitched.Connect([](bool on) {
            if (UserManager::Ins != nullptr) {
                UserManager::Ins->ChangeGhostStatus(on);
            }
        }));
    }
    if (SwitchItem* sw = motionObj.Get()) {
        connections_.push_back(sw->onSwitched.Connect([](bool on) {
            if (UserManager::Ins != nullptr) {
                UserManager::Ins->ChangeReducedMotion(on);
            }
        }));
    }
    StartRoutine(SetSliderNextFrame());
}

engine::Routine SettingPanel::SetSliderNextFrame() {
    // Until this resumes the slider has no handler here, so its movements before then are not
    // stored.
    co_await engine::NextFrame();
    engine::Slider* slider = musicSlider.Get();
    if (slider == nullptr) {
        co_return;
    }
    if (UserManager::Ins != nullptr) {
        // Showing the stored volume is not a change of it.
        slider->SetValue(UserManager::Ins->musicProgress, false);
    }
    connections_.push_back(slider->onValueChanged.Connect([this](float v) { OnSliderChange(v); }));
}

void SettingPanel::OnDestroy() {
    // The handlers capture this panel, so they must not outlive it.
    for (engine::Connection& c : connections_) {
        c.Disconnect();
    }
    connections_.clear();
}

void SettingPanel::OnSliderChange(float value) {
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->ChangeMusicProgress(value);
    }
}

void SettingPanel::OnEffectChange() {
    if (UserManager::Ins != nullptr && effectObj) {
        UserManager::Ins->ChangeEffectStatus(effectObj->isOn);
    }
}

void SettingPanel::OnShakeChange() {
    if (UserManager::Ins != nullptr && shakeObj) {
        UserManager::Ins->ChangeShakeStatus(shakeObj->isOn);
    }
}

void SettingPanel::OnLanguageDropDownBtn(int index) {
    // The index is checked before the cast; Japanese is the last value accepted.
    if (UserManager::Ins != nullptr && index >= 0 && index <= static_cast<int>(LocalLanguage::Japanese)) {
        if (!UserManager::Ins->ChangeLanguageID(static_cast<LocalLanguage>(index))) {
            // Refused: the list shows the language that stays.
            if (engine::Dropdown* list = languageDropDown.Get()) {
                // Set without notifying, since a notification would bring the refused choice back
                // into this handler.
                list->SetValue(static_cast<int>(UserManager::Ins->languageID), false);
            }
        } else if (engine::Dropdown* list = colourDropDown.Get()) {
            // The colour-vision list speaks the new language.
            list->options = ColourVisionOptions();
            // The options are plain strings, so the caption is redrawn after they are replaced.
            list->RefreshShownValue();
        }
    }
}

void SettingPanel::OnColourDropDownBtn(int index) {
    // ColourVisionCount is itself out of range, unlike the inclusive upper bound in the language
    // check.
    if (UserManager::Ins != nullptr && index >= 0 && index < ColourVisionCount) {
        UserManager::Ins->ChangeColourVision(static_cast<ColourVision>(index));
    }
}

void SettingPanel::OnExitBtn() {
    node().engine().Destroy(node());
}

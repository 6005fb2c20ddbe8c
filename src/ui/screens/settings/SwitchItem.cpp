/*
 * Runs a switch whose state changes at once while its picture catches up. A press flips isOn,
 * locks the button and starts the knob's slide; the owner hears of the change straight away, and
 * the label and the button's release wait for the slide to end.
 */
#include "ui/screens/settings/SwitchItem.h"

#include "config/UsedWordIds.h"
#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"

void SwitchItem::Start() {
    if (engine::Node* knob = switchSlider.Get()) {
        // Must come before RefreshStatus, which places the knob relative to this position.
        oriPos = knob->localPosition();
    }
    if (engine::Button* button = switchBtn.Get()) {
        press_ = button->AddListener([this] { OnSwitchBtn(); });
    }
    RefreshStatus();
    // The label's word follows a language switch made while the switch is on screen.
    loaded_ = EventClass::OnFinishLoadCfgs.Connect([this] { ShowLabel(); });
}

void SwitchItem::OnDestroy() {
    press_.Disconnect();
    loaded_.Disconnect();
}

glm::vec3 SwitchItem::GetCurSwitchOffsetPos() const {
    // With oriPos.x 38 and moveX -76, on is at 38 and off at -38.
    return oriPos + glm::vec3(isOn ? 0.0f : moveX, 0.0f, 0.0f);
}

void SwitchItem::RefreshStatus() {
    if (engine::Node* knob = switchSlider.Get()) {
        knob->SetLocalPosition(GetCurSwitchOffsetPos());
    }
    ShowLabel();
}

void SwitchItem::ShowLabel() {
    if (engine::Text* label = statusText.Get()) {
        label->SetText(CommonFunc::UIWord(isOn ? kSwitchOnWord : kSwitchOffWord));
    }
    if (engine::Graphic* on = onGraphic.Get()) {
        on->SetEnabled(isOn);
    }
}

void SwitchItem::OnSwitchBtn() {
    engine::Button* button = switchBtn.Get();
    if (button != nullptr && !button->interactable) {
        return;
    }
    isOn = !isOn;
    if (button != nullptr) {
        button->interactable = false;
    }
    // The slide may finish after the switch is destroyed, so the callback checks a handle.
    engine::Handle<SwitchItem> self(this);
    auto unlock = [self] {
        if (SwitchItem* sw = self.Get()) {
            if (engine::Button* b = sw->switchBtn.Get()) {
                b->interactable = true;
            }
            sw->ShowLabel();
        }
    };
    if (engine::Node* knob = switchSlider.Get()) {
        engine::DOLocalMove(*knob, GetCurSwitchOffsetPos(), moveTime).OnComplete(unlock);
    } else {
        // Without a knob there is no slide to wait for, so the button is released immediately.
        unlock();
    }
    onSwitched(isOn);
}

#pragma once
// SwitchItem — an animated on/off switch. A press flips isOn and slides the knob between its on
// position (its layout position) and moveX to the right of it over moveTime; while the knob moves
// the switch takes no presses, and when it stops the label reads "ON" or "OFF" in the language in use.
// onSwitched tells the owner the new state right after the flip.

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Graphic;
class Node;
class Text;
} // namespace engine

class SwitchItem : public engine::Component {
public:
    bool isOn = true;
    // The knob.
    engine::Handle<engine::Node> switchSlider;
    float moveX = 50.0f;
    float moveTime = 0.2f;
    engine::Handle<engine::Text> statusText;
    // The knob's on position, taken from its layout when the switch starts.
    glm::vec3 oriPos{0.0f};
    // The press that flips the switch.
    engine::Handle<engine::Button> switchBtn;
    // Shown while the switch is on (the "on" artwork over the track); optional.
    engine::Handle<engine::Graphic> onGraphic;
    // Raised after each accepted press, with the new state.
    engine::Event<bool> onSwitched;

    void Start() override;
    void OnDestroy() override;

    void OnSwitchBtn();
    // Knob and label for the current state, at once.
    void RefreshStatus();
    bool GetSwtichStatus() const { return isOn; }
    // Sets the state without moving the knob.
    void SetSwtichStatus(bool on) { isOn = on; }
    glm::vec3 GetCurSwitchOffsetPos() const;

private:
    // Label and on artwork for the current state.
    void ShowLabel();
    engine::Connection press_;
    engine::Connection loaded_;
};

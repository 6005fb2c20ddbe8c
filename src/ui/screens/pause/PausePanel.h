#pragma once
// The pause panel's buttons and sound switches, on the panel's root.

#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/settings/SwitchItem.h"

class PausePanel : public engine::Component {
public:
    engine::Handle<RacePause> owner;
    engine::Handle<SwitchItem> musicSwitch;
    engine::Handle<SwitchItem> effectSwitch;
    // "Tap to continue" under the card, shown when the race was interrupted (the tab hidden, the
    // context lost, the phone turned).
    engine::Handle<engine::Node> tapHint;

    void Start() override;
    void OnDestroy() override;
    void OnResumeBtn();
    void OnHomeBtn();
    // The race was interrupted: the hint shows, and a tap anywhere but on the card's own controls
    // (the dim around it, the card's face) goes on as Resume does.
    void ShowTapToContinue();
    bool showsTapToContinue() const;
    // Music on or off: off keeps the volume the player had, on brings it back.
    static void SetMusicOn(bool on);
    static bool MusicOn();

private:
    std::vector<engine::Connection> connections_;
};

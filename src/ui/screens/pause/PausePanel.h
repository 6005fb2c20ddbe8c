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

    void Start() override;
    void OnDestroy() override;
    void OnResumeBtn();
    void OnHomeBtn();
    // Music on or off: off keeps the volume the player had, on brings it back.
    static void SetMusicOn(bool on);
    static bool MusicOn();

private:
    std::vector<engine::Connection> connections_;
};

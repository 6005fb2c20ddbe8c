#pragma once
// Gives a button the click sound of its scene: BtnClick of the race in "Game", the main screen's
// BtnClick elsewhere, nothing in a scene without an audio manager. `button` is the button's click
// event; the listener is added when enabled and removed when disabled.

#include "platform/Event.h"
#include "platform/core/Component.h"

class BtnClickAudio : public engine::Component {
public:
    engine::Event<>* button = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void PlayBtnClickAudio();

private:
    engine::Connection click_;
};

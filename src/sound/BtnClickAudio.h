#pragma once
// Gives a button the click sound of its scene: BtnClick of the race in "Game", the main screen's
// BtnClick elsewhere, nothing in a scene without an audio manager. The button is the one on this
// component's own node, held weakly; the listener is added when enabled and removed when disabled.

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
}

class BtnClickAudio : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    void PlayBtnClickAudio();

private:
    engine::Handle<engine::Button> button_;
    engine::Connection click_;
};

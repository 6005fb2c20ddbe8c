#pragma once
// ContributonScorePanel — the player's contribution score, kept current while enabled.

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class ContributonScorePanel : public engine::Component {
public:
    engine::Handle<engine::Text> score;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Show();
    engine::Connection changed_;
};

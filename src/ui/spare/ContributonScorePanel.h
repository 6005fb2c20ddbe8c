#pragma once
// ContributonScorePanel — the player's contribution score, kept current while enabled.

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/core/Component.h"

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

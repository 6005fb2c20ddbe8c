#pragma once
// The player's gold, kept current while enabled.

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
} // namespace engine

class GoldItemPanel : public engine::Component {
public:
    engine::Handle<engine::Text> goldText;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowGold();
    engine::Connection changed_;
};

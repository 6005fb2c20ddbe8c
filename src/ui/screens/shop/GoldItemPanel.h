#pragma once
// The player's gold, kept current while enabled.

#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/core/Component.h"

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

#pragma once
// Trades one rewarded advert for watchOneRewardGold gold.

#include "platform/Handle.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
} // namespace engine

class NotEnoughGoldBox : public engine::Component {
public:
    engine::Handle<engine::Text> addGoldText;

    void Start() override;
    void OnWatchADBtn();
    void OnExitBtn();
};

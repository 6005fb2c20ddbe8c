#pragma once
// Trades one rewarded advert for watchOneRewardGold gold.

#include "engine/Handle.h"
#include "engine/core/Component.h"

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

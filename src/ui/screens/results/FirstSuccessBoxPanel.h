#pragma once
// The first level won: rank and coins, the level advanced; multiply the coins; back to the main
// screen, where the country selection opens.

#include "engine/Handle.h"
#include "ui/screens/results/ResultBoxBase.h"

namespace engine {
class Text;
} // namespace engine

class FirstSuccessBoxPanel : public ResultBoxBase {
public:
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Text> levelNameText;
    engine::Handle<engine::Text> goldText;

    void Start() override;
    void OnBackBtn();
    void OnDoubleGoldBtn();
};

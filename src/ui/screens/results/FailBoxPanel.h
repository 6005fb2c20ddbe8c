#pragma once
// The race lost: its level, coins and progress; multiply the coins for an advert; back to the main
// screen or the same level again.

#include "engine/Handle.h"
#include "ui/screens/results/ResultBoxBase.h"

namespace engine {
class Node;
class Text;
} // namespace engine
namespace uikit {
class ProgressBar;
}

class FailBoxPanel : public ResultBoxBase {
public:
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> canGetScoreText;
    engine::Handle<uikit::ProgressBar> progressBar;
    engine::Handle<engine::Text> levelNameText;
    engine::Handle<engine::Node> exitBtn;

    void Start() override;
    void OnDoubleGoldBtn();
    void OnBackBtn();
    void OnPlayAgainBtn();
};

#pragma once
// The race won: rank, contribution score credited by rank (AiAmount + 2 − rank), the level advanced
// (the last level stays); multiply the coins; back, vote for the player's country, or the next level.

#include "engine/Handle.h"
#include "ui/screens/results/ResultBoxBase.h"

namespace engine {
class Text;
} // namespace engine

class SuccessBoxPanel : public ResultBoxBase {
public:
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Text> scoreText;
    engine::Handle<engine::Text> levelNameText;
    engine::Handle<engine::Text> goldText;
    // The contribution score credited when the box opened.
    int score = 0;

    void Start() override;
    void OnNextLevelBtn();
    void OnBackBtn();
    void OnVoteBtn();
    void OnDoubleGoldBtn();
    // AiAmount + 2 − rank: first of AiAmount computer racers earns AiAmount + 1, last place 1.
    static int ScoreOfRank(int aiAmount, int rank) { return aiAmount + 2 - rank; }
};

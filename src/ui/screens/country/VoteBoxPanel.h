#pragma once
// VoteBoxPanel — voting for a country: its flag ball and name, its vote total, the player's
// contribution score and the amount to vote, which moves in steps of 40 between 0 and the score.
// Sure votes and stays open for another vote; with no score left it closes. The numbers follow the
// profile while the box is open: a vote given back redraws them at once.

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "ui/common/PanelInit.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class UIWordItem;

class VoteBoxPanel : public engine::Component, public IPanelInitId {
public:
    static constexpr int kVoteStep = 40;
    static constexpr int kCountryScoreWordId = 212;
    static constexpr int kMyScoreWordId = 23;
    static constexpr int kVotesWordId = 262;

    engine::Handle<engine::Image> flagObj;
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> countryScoreText;
    engine::Handle<engine::Text> myScoreText;
    engine::Handle<engine::Text> voteScoreText;
    // "Vote for {0}" with the country's name.
    engine::Handle<UIWordItem> titleWord;
    int curVote = kVoteStep;
    int countryID = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void InitInfo(int id) override;
    void RefreshScoreInfo();
    // dir is −1 (minus) or +1 (plus).
    void OnChangeScoreBtn(int dir);
    void OnSureBtn();
    void OnExitBtn();

private:
    void ShowVote();

    engine::Connection score_, votes_;
};

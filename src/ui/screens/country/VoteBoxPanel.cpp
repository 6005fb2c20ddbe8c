/*
 * Keeps curVote, the amount on offer, in step with the score held by the hub. InitInfo ties the
 * box to a country, the plus and minus buttons move curVote, and sure sends countryID and curVote
 * to the hub. While the component is enabled, two hub events cap curVote again and redraw the
 * texts.
 */
#include "ui/screens/country/VoteBoxPanel.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"
#include "ui/common/UIWordItem.h"

namespace {
int Score() {
    return UserManager::Ins != nullptr ? UserManager::Ins->contributionScore : 0;
}
std::string Word(int id) {
    return UserManager::Ins != nullptr ? UserManager::Ins->GetWordWithID(id) : std::string();
}
} // namespace

void VoteBoxPanel::Start() {
    node().SetLocalScale({1.0f, 1.0f, 0.0f});
}

void VoteBoxPanel::OnEnable() {
    if (UserManager* hub = UserManager::Ins) {
        // The amount on offer never stays above the score.
        auto refresh = [this](int) {
            curVote = std::min(curVote, std::max(Score(), 0));
            RefreshScoreInfo();
        };
        // One lambda serves both events and ignores the value it is sent, reading the score
        // afresh. It captures this, so OnDisable has to drop both connections.
        score_ = hub->OnChangeContributionScoreEvent.Connect(refresh);
        votes_ = hub->OnChangeHaveVoteCntEvent.Connect(refresh);
    }
}

void VoteBoxPanel::OnDisable() {
    score_.Disconnect();
    votes_.Disconnect();
}

void VoteBoxPanel::InitInfo(int id) {
    if (Score() < kVoteStep) {
        curVote = Score();
    }
    countryID = id;
    if (engine::Image* image = flagObj.Get()) {
        image->SetSprite(countrylook::FlagBallPicture(id));
        image->SetNativeSize();
    }
    if (engine::Text* text = nameText.Get()) {
        text->SetText(countrylook::Name(id));
    }
    if (UIWordItem* title = titleWord.Get()) {
        title->SetValue(countrylook::Name(id));
    }
    RefreshScoreInfo();
}

void VoteBoxPanel::RefreshScoreInfo() {
    const int votes = UserManager::Ins != nullptr ? UserManager::Ins->haveVoteCnt : 0;
    if (engine::Text* text = countryScoreText.Get()) {
        text->SetText(CommonFunc::LabelValue(kCountryScoreWordId, std::to_string(votes)));
    }
    if (engine::Text* text = myScoreText.Get()) {
        text->SetText(CommonFunc::LabelValue(kMyScoreWordId, std::to_string(Score())));
    }
    ShowVote();
}

void VoteBoxPanel::ShowVote() {
    if (engine::Text* text = voteScoreText.Get()) {
        text->SetText(std::to_string(curVote) + Word(kVotesWordId));
    }
}

void VoteBoxPanel::OnChangeScoreBtn(int dir) {
    // With a score of 60, plus takes 40 to 60 rather than 80, and minus then gives 20. The inner
    // max keeps the upper bound from falling below 0, as std::clamp requires.
    curVote = std::clamp(curVote + dir * kVoteStep, 0, std::max(Score(), 0));
    ShowVote();
}

void VoteBoxPanel::OnSureBtn() {
    if (Score() == 0) {
        node().engine().Destroy(node());
        return;
    }
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->VoteCountry(countryID, curVote);
    }
    RefreshScoreInfo();
    // The next offer starts again at one step or whatever is left: 40 for a score of 60, 20 for
    // 20.
    curVote = std::min(kVoteStep, Score());
    ShowVote();
}

void VoteBoxPanel::OnExitBtn() {
    node().engine().Destroy(node());
}

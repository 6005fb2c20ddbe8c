#include "ui/screens/country/ContributionPanel.h"

#include "config/UsedWordIds.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "ui/screens/country/CountryGroup.h"

namespace {
// A place of a country that is not in the ranking.
constexpr int kUnranked = 999;
} // namespace

int ContributionPanel::BestPlace(int countryId) {
    return engine::PlayerPrefs::GetInt(kBestPlaceKey + std::to_string(countryId), 0);
}

void ContributionPanel::NotePlace(int countryId, int place) {
    if (place <= 0 || place >= kUnranked) {
        return;
    }
    const int best = BestPlace(countryId);
    if (best == 0 || place < best) {
        engine::PlayerPrefs::SetInt(kBestPlaceKey + std::to_string(countryId), place);
    }
}

void ContributionPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
    const UserManager* hub = UserManager::Ins;
    CountryGroup* group = board.Get();
    if (hub != nullptr && group != nullptr) {
        const int country = hub->myCountryID();
        group->InitInfo(country / 100);
        for (const RankItemData& row : hub->rankDataList) {
            if (row.countryID == country) {
                group->ShowPlace(row);
                break;
            }
        }
    }
    Refresh();
}

void ContributionPanel::OnEnable() {
    if (UserManager* hub = UserManager::Ins) {
        rank_ = hub->OnRefreshRankInfoEvent.Connect([this] {
            shownBest_ = -1;
            Refresh();
        });
    }
}

void ContributionPanel::OnDisable() {
    rank_.Disconnect();
}

void ContributionPanel::Update() {
    Refresh();
}

void ContributionPanel::Refresh() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    if (engine::Text* text = votesText.Get(); text != nullptr && hub->haveVoteCnt != shownVotes_) {
        shownVotes_ = hub->haveVoteCnt;
        text->SetText(std::to_string(hub->haveVoteCnt));
    }
    const int country = hub->myCountryID();
    for (const RankItemData& row : hub->rankDataList) {
        if (row.countryID == country) {
            NotePlace(country, row.rank);
            break;
        }
    }
    const int best = BestPlace(country);
    if (engine::Text* text = highestRankText.Get(); text != nullptr && best != shownBest_) {
        shownBest_ = best;
        text->SetText(best > 0 ? CommonFunc::Ordinal(best) : CommonFunc::UIWord(kNotRankedWord));
    }
}

void ContributionPanel::OnExitBtn() {
    node().engine().Destroy(node());
}

void ContributionPanel::OnVoteBtn() {
    if (UserManager* hub = UserManager::Ins) {
        hub->ShowVoteBox(hub->myCountryID());
    }
}

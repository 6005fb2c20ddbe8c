/*
 * Fills the contribution panel from the player's profile and keeps it current. Start sets up the
 * board for the player's continent, then each frame Refresh compares votes and best place with the
 * values last shown, and MarkMine moves the ring to the player's ball. The best place lives in
 * PlayerPrefs, so it outlasts the panel, and it is recorded only while this panel refreshes or
 * another caller uses NotePlace.
 */
#include "ui/screens/country/ContributionPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "ui/common/FlagBall.h"
#include "ui/screens/country/CountryGroup.h"

namespace {
// A place of a country that is not in the ranking.
constexpr int kUnranked = 999;
constexpr const char* kNoPlace = "\u2014";
} // namespace

// Country 205 is stored under "bestCountryRank205"; a missing key reads as 0, which means no place
// yet.
int ContributionPanel::BestPlace(int countryId) {
    return engine::PlayerPrefs::GetInt(kBestPlaceKey + std::to_string(countryId), 0);
}

void ContributionPanel::NotePlace(int countryId, int place) {
    // Keeps 0, negative places and the unranked 999 out of the store, so a stored 0 can't be
    // mistaken for a place.
    if (place <= 0 || place >= kUnranked) {
        return;
    }
    const int best = BestPlace(countryId);
    // A lower number is the better place: with 12 stored, 8 replaces it while 12 and 15 change
    // nothing. The test for 0 comes first because no valid place is below 0.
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
        // Country ids are continent * 100 + number, so 205 gives continent 2. A country without a
        // row in the ranking gets its board but no place box.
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
            // -1 matches no stored place, so the next Refresh writes the text again even when the
            // best place is unchanged.
            shownBest_ = -1;
            Refresh();
        });
    }
}

void ContributionPanel::OnDisable() {
    rank_.Disconnect();
}

void ContributionPanel::Update() {
    // Polling is cheap on the texts, as they are set only when a value differs from the one shown.
    Refresh();
    MarkMine();
}

void ContributionPanel::MarkMine() {
    engine::Node* ring = mine.Get();
    const CountryGroup* group = board.Get();
    if (ring == nullptr || group == nullptr || UserManager::Ins == nullptr) {
        return;
    }
    const int country = UserManager::Ins->myCountryID();
    for (const auto& handle : group->ballItemList) {
        const FlagBall* ball = handle.Get();
        // A ball hidden on this page fades out but keeps its last country.
        const engine::Image* picture = ball != nullptr ? ball->ball.Get() : nullptr;
        // The country alone isn't enough: a faded-out ball may still carry the player's id, so its
        // picture must also be more than half opaque and its node active.
        if (picture != nullptr && ball->coutryIdx == country && picture->color.a > 0.5f &&
            ball->node().activeInHierarchy()) {
            if (ring->parent() != &ball->node()) {
                // Moved only when the ball changes; false keeps the ring's local placement, so it
                // sits on the new ball as it did on the old one. As first sibling it is drawn
                // before the ball's other children, and so behind them.
                ring->SetParent(const_cast<engine::Node*>(&ball->node()), false);
                ring->SetAsFirstSibling();
            }
            ring->SetActive(true);
            return;
        }
    }
    ring->SetActive(false);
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
            // Recorded before BestPlace is read below, so a new best shows in the same pass.
            NotePlace(country, row.rank);
            break;
        }
    }
    const int best = BestPlace(country);
    if (engine::Text* text = highestRankText.Get(); text != nullptr && best != shownBest_) {
        shownBest_ = best;
        // No place yet: a dash, the same in every language.
        text->SetText(best > 0 ? CommonFunc::Ordinal(best) : kNoPlace);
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

#pragma once
// ContributionPanel — what the player has done for their country: the contribution score not yet
// spent (ContributonScorePanel on contributionScoreText), the votes cast, the best place the
// country has held in a ranking this phone has seen, and the country's continent on the board
// (CountryGroup, under supportList) with the country's place and votes. The main screen's
// contribution button opens it through the pop-up host; its close button (or Back) destroys it. A
// vote from its vote button, or a new ranking, shows at once.

#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class Text;
} // namespace engine
class CountryGroup;

class ContributionPanel : public engine::Component {
public:
    // The best place stored for a country, per country (the store's key is this + the id).
    static constexpr const char* kBestPlaceKey = "bestCountryRank";

    engine::Handle<engine::Text> highestRankText;
    engine::Handle<engine::Text> contributionScoreText;
    engine::Handle<engine::Node> supportList;
    engine::Handle<engine::Text> votesText;
    engine::Handle<CountryGroup> board;
    // The ring round the player's own flag ball on the board's page (hidden on a page without it).
    engine::Handle<engine::Node> mine;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnExitBtn();
    // The vote box for the player's country, over the panel.
    void OnVoteBtn();

    // The votes, the best place and the board from the profile as it stands.
    void Refresh();

    // A country's best place so far (0: none seen yet).
    static int BestPlace(int countryId);
    // Records a place the country holds in a ranking, when it beats its best.
    static void NotePlace(int countryId, int place);

private:
    void MarkMine();
    engine::Connection rank_;
    int shownVotes_ = -1;
    int shownBest_ = -1;
};

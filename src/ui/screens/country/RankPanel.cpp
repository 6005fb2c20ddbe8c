/*
 * Draws the ranking from UserManager's list and follows its changes while enabled. OnEnable
 * connects two events, asks for new data and draws what is already there; both events lead back to
 * RefreshItemInfo, which redraws everything.
 */
#include "ui/screens/country/RankPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"
#include "ui/screens/country/RankItem.h"

void RankPanel::OnEnable() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // Connected before the request, so a refresh raised during the request itself is not missed.
    refresh_ = hub->OnRefreshRankInfoEvent.Connect([this] { RefreshItemInfo(); });
    // Off the ranking the header shows the player's votes: a vote given back changes them.
    votes_ = hub->OnChangeHaveVoteCntEvent.Connect([this](int) { RefreshItemInfo(); });
    hub->RequestRankDataList();
    RefreshItemInfo();
}

void RankPanel::OnDisable() {
    // Both callbacks capture this panel, so they are cut when it is disabled and cannot redraw it
    // afterwards.
    refresh_.Disconnect();
    votes_.Disconnect();
}

void RankPanel::Start() {
    node().SetLocalScale(glm::vec3(1.0f));
}

void RankPanel::OnExitBtn() {
    node().engine().Destroy(node());
}

void RankPanel::RefreshItemInfo() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int mine = hub->myCountryID();
    if (engine::Image* image = flag.Get()) {
        image->SetSprite(countrylook::FlagPicture(mine));
    }
    if (engine::Text* text = namtText.Get()) {
        text->SetText(countrylook::Name(mine));
    }
    // These values stand unless the loop finds the player's country, so an empty ranking shows the
    // word and the player's own votes.
    std::string rank = CommonFunc::UIWord(kNotRankedWordId);
    std::string score = std::to_string(hub->haveVoteCnt);
    for (const RankItemData& entry : hub->rankDataList) {
        if (entry.countryID == mine) {
            rank = std::to_string(entry.rank);
            score = std::to_string(entry.vote);
            break;
        }
    }
    if (engine::Text* text = rankText.Get()) {
        text->SetText(rank);
    }
    if (engine::Text* text = scoreText.Get()) {
        text->SetText(score);
    }
    // Entries beyond the last row are not shown; rows beyond the last entry are hidden.
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (RankItem* row = itemList[i].Get()) {
            // With 5 entries and 8 rows, rows 0 to 4 are filled and 5 to 7 hidden.
            const bool shown = i < hub->rankDataList.size();
            row->node().SetActive(shown);
            if (shown) {
                row->RefreshInfo(hub->rankDataList[i]);
            }
        }
    }
}

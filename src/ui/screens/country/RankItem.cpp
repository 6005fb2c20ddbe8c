/*
 * Draws one ranking entry and keeps a copy of it, so that a later press opens the vote box for the
 * country last drawn.
 */
#include "ui/screens/country/RankItem.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"

void RankItem::RefreshInfo(const RankItemData& data) {
    curRankItemData = data;
    if (engine::Text* text = nameText.Get()) {
        text->SetText(countrylook::Name(data.countryID));
    }
    if (engine::Text* text = scoreText.Get()) {
        text->SetText(std::to_string(data.vote));
    }
    if (engine::Text* text = changeRankText.Get()) {
        text->node().SetActive(false);
    }
    if (engine::Node* arrow = arrowObj.Get()) {
        arrow->SetActive(false);
    }
    if (engine::Image* image = flageObj.Get()) {
        image->SetSprite(countrylook::FlagPicture(data.countryID));
    }
    // This is the row's own background, not the flag: its picture's native size replaces the 800
    // by 110 given by the layout.
    if (auto* image = node().GetComponent<engine::Image>()) {
        image->SetNativeSize();
    }
}

void RankItem::OnBtnClick() {
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->ShowVoteBox(curRankItemData.countryID);
    }
}

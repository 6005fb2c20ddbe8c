/*
 * Shows one continent's countries as flag balls, in pages when they don't all fit, and can add a
 * country's place, votes and name. InitInfo picks the continent, sets its country count and starts
 * the paging; ShowPage then maps ball slots to country ids. InitRankInfo is the other way in, and
 * fills the same balls with random skins. The light picture runs on its own timer from Start,
 * whatever the board shows.
 */
#include "ui/screens/country/CountryGroup.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "ui/common/CountryLook.h"
#include "ui/common/FlagBall.h"

// InitInfo copies from this list, so the names must be in place before it is called; they stay
// empty if there is no UserManager by then.
void CountryGroup::Awake() {
    // The continents' names, by continent index (0 has none).
    static constexpr std::array<int, 6> kWords{0, 105, 104, 107, 103, 106};
    for (size_t i = 1; i < kWords.size(); ++i) {
        continentNameList[i] = UserManager::Ins != nullptr ? UserManager::Ins->GetWordWithID(kWords[i]) : "";
    }
}

void CountryGroup::Start() {
    ChangeLightSpr();
    // The direct call above shows the first picture at once; the timer's first swap comes only
    // after lightFrameTime.
    InvokeRepeating("ChangeLightSpr", lightFrameTime, lightFrameTime, [this] { ChangeLightSpr(); });
}

void CountryGroup::ChangeLightSpr() {
    if (engine::Image* image = lightImg.Get()) {
        image->SetSprite(lightSprList[static_cast<size_t>(curLightIdx)]);
    }
    curLightIdx = (curLightIdx + 1) % 2;
}

void CountryGroup::InitInfo(int continentIdx) {
    if (engine::Node* box = countryNameBox.Get()) {
        box->SetActive(true);
    }
    node().SetLocalScale({1.0f, 1.0f, 0.0f});
    continentId = continentIdx;
    // Keeps the index inside the six-element lists. Index 0 has no name and a count of 0, so it
    // leaves every ball hidden.
    const size_t c = static_cast<size_t>(std::clamp(continentIdx, 0, 5));
    if (engine::Text* text = continentNameText.Get()) {
        text->SetText(continentNameList[c]);
    }
    // Set before RefreshBallsInfo, which decides from it how many balls to show and whether a
    // second page is needed.
    maxBallCnt = countryCntList[c];
    RefreshBallsInfo();
    if (engine::Node* box = gameNameBox.Get()) {
        FadeToOpaque(box->GetComponent<engine::Image>());
    }
    FadeToOpaque(continentNameText.Get());
    FadeToOpaque(lightImg.Get());
}

void CountryGroup::RefreshBallsInfo() {
    isFirstPage = true;
    ShowPage(1);
    // Stops the timer of an earlier continent. Without this, a second InitInfo would leave the old
    // timer flipping pages, even for a continent that fits on one.
    CancelInvoke("RefreshOtherBalls");
    if (maxBallCnt > kBallsPerPage) {
        InvokeRepeating("RefreshOtherBalls", kPageTime, kPageTime, [this] {
            isFirstPage = !isFirstPage;
            ShowPage(isFirstPage ? 1 : kBallsPerPage + 1);
        });
    }
}

// Balls from country number firstNumber of the continent on; the rest of the page hidden.
void CountryGroup::ShowPage(int firstNumber) {
    // Continent 1 has 48 countries: page one gives 48, cut to 36, and page two, starting at number
    // 37, gives 48 - 36 = 12. The lower bound stops a negative count.
    const int shown = std::clamp(maxBallCnt - (firstNumber - 1), 0, kBallsPerPage);
    for (int i = 0; i < kBallsPerPage && i < static_cast<int>(ballItemList.size()); ++i) {
        FlagBall* ball = ballItemList[static_cast<size_t>(i)].Get();
        if (ball == nullptr) {
            continue;
        }
        if (i < shown) {
            // Slot 0 on the second page of continent 1 is country 1 * 100 + 37 + 0 = 137.
            ball->RefreshBallInfo(continentId * 100 + firstNumber + i, false);
        } else {
            ball->ChangeVisible(false);
        }
    }
}

void CountryGroup::InitRankInfo(const RankItemData& rankData, int rank) {
    ShowPlace(rankData);
    node().SetLocalScale({1.0f, 1.0f, 0.0f});
    // The better the place, the more balls: place 1 gives 36, place 36 gives 1, and from 37 on the
    // count is 0 or less, so the loop doesn't run.
    RefreshRankItemInfo(kBallsPerPage + 1 - rank);
    if (engine::Image* image = lightImg.Get()) {
        image->node().SetActive(true);
    }
}

void CountryGroup::ShowPlace(const RankItemData& rankData) {
    if (engine::Node* box = rankNameBox.Get()) {
        box->SetActive(true);
    }
    if (engine::Text* text = rankText.Get()) {
        text->SetText(CommonFunc::Ordinal(rankData.rank));
    }
    if (engine::Text* text = scoreText.Get()) {
        text->SetText(std::to_string(rankData.vote) +
                      (UserManager::Ins != nullptr ? UserManager::Ins->GetWordWithID(262) : ""));
    }
    if (engine::Text* text = nameText.Get()) {
        text->SetText(countrylook::Name(rankData.countryID));
    }
}

// Balls from itemCnt on are left as they are, not hidden.
void CountryGroup::RefreshRankItemInfo(int itemCnt) {
    for (int i = 0; i < itemCnt && i < static_cast<int>(ballItemList.size()); ++i) {
        if (FlagBall* ball = ballItemList[static_cast<size_t>(i)].Get()) {
            ball->node().SetActive(true);
            // A skin from 101 to 122.
            const int skin = 100 + engine::Random::Global().Range(1, 23);
            ball->RefreshRankInfo("UI/Mall/MallItem/" + std::to_string(skin));
        }
    }
}

void CountryGroup::FadeIn() {
    for (const auto& box : {gameNameBox, rankNameBox}) {
        if (engine::Node* n = box.Get()) {
            FadeToOpaque(n->GetComponent<engine::Image>());
        }
    }
    FadeToOpaque(continentNameText.Get());
    FadeToOpaque(lightImg.Get());
    FadeToOpaque(rankText.Get());
    FadeToOpaque(scoreText.Get());
    FadeToOpaque(nameText.Get());
}

// Accepts null, so callers can pass a handle's Get() or a GetComponent result unchecked.
void CountryGroup::FadeToOpaque(engine::Graphic* graphic) {
    if (graphic != nullptr) {
        engine::DOFade(*graphic, 1.0f, fadeInTime);
    }
}

#pragma once
// MainScene — the main screen between races: the highest level passed and the gold in the top
// bar, the player's country's place in the ranking as picture digits and the player's vote count on
// the rank card, the ball in use on its podium (BallStage), and the buttons; the gift and wheel
// buttons carry notice badges. A button never
// opens a pop-up itself: it calls a Show… operation of the profile hub and the screen's pop-up host
// (HintPanel) opens what the event asks for. While the screen is up it keeps a banner advert shown
// and asks for an interstitial advert every 100 s. One that falls due while the player is busy (a
// pop-up open, a rewarded advert out) waits until the bare main screen is back.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

class MainScene : public engine::Component {
public:
    // Seconds between two interstitial adverts.
    static constexpr float kInterstitialPeriod = 100.0f;
    // Word of the level label ("Level").
    static constexpr int kLevelWordId = 213;
    // How far two shown digits move left of their slots, in canvas units.
    static constexpr float kTwoDigitShift = 40.0f;
    // Gold a spin of the lucky wheel costs (the wheel's own price).
    static constexpr int kSpinPrice = 10;

    engine::Handle<engine::Text> highestLevelText;
    // Digit pictures, index = digit.
    std::vector<std::string> rankNumberSprList;
    // Digit slots, left to right: hundreds, tens, ones.
    std::array<engine::Handle<engine::Image>, 3> rankNumberObjList;
    engine::Handle<engine::Text> voteText;
    // The gold counter's amount.
    engine::Handle<engine::Text> goldText;
    // The notice badges' texts (their badge is the text's parent): the number of gift packs not
    // looked at since the game started, and "!" while the gold pays for a spin of the wheel.
    engine::Handle<engine::Text> giftBadge;
    engine::Handle<engine::Text> wheelBadge;
    // Whether a pop-up is open over the screen (the layout sets it from its pop-up layer).
    std::function<bool()> isPopupOpen;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // ---- Buttons ----
    void OnStartGameBtn();
    void OnMallBtn();
    void OnSettingBtn();
    void OnGiftBtn();
    void OnWheelBtn();
    void OnRankBtn();
    void OnVoteBtn();
    void OnShowContributionBtn();
    void OnShareBtn();

    // The level label again (at start and after every language change).
    void OnUpdateShowWordItems();
    // The rank digits from the hub's ranking and the player's country.
    void RefreshRankInfo();
    // The player's place in the ranking; 999 when the country is not listed.
    static int PlayerRank();
    // Nothing over the screen: no pop-up and no rewarded advert out.
    bool IsBare() const;
    // The gold, the vote count and the badges from the profile as it stands.
    void RefreshCounters();
    // The gift packs the gift box lists (ids above 2000) and how many of them the player has not
    // looked at since the game started (the gift box opened marks them all seen).
    static int GiftPackCount();
    static int UnseenGiftPacks();
    // Packs seen when the gift box last opened, for the whole run of the game.
    static int seenGiftPacks;

private:
    engine::Routine InterstitialTimer();
    // The slots' layout positions, taken once (at start, or at a refresh before it).
    void TakeSlotPositions();

    void ShowBadge(engine::Text* badge, bool show, const std::string& text);
    std::array<glm::vec2, 3> slotPos_{};
    // The numbers the screen shows now (-1 before the first frame).
    struct Shown {
        int gold = -1;
        int votes = -1;
        int packs = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    bool slotsTaken_ = false;
    engine::Connection score_, votes_, rank_, words_;
};

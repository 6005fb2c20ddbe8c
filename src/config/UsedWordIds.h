#pragma once
// Every UI word id that code fetches by number (labels set up in the scenes carry their own ids and
// are content). `rollway-sim check` makes sure each language has them all; a screen that starts
// fetching another word adds its id here.

#include <array>

// Words that code puts together with numbers and names; "{0}" marks where the value goes.
inline constexpr int kColourStandardWord = 353; // the colour-vision list (settings)
inline constexpr int kColourRedGreenWord = 354;
inline constexpr int kColourBlueYellowWord = 355;
inline constexpr int kLabelSeparatorWord = 370; // between a label and its number: ": ", "："
inline constexpr int kRaceLevelWord = 371;      // "LEVEL {0}" (race HUD)
inline constexpr int kLoadingWord = 372;        // "LOADING", the loading screen's dots follow
inline constexpr int kSwitchOnWord = 373;       // settings switches
inline constexpr int kSwitchOffWord = 374;
inline constexpr int kOrdinalStWord = 375; // "{0}st" — the four English endings of a place
inline constexpr int kOrdinalNdWord = 376;
inline constexpr int kOrdinalRdWord = 377;
inline constexpr int kOrdinalThWord = 378;
inline constexpr int kSpinPriceWord = 379;        // "{0} per spin" (the wheel's price row)
inline constexpr int kPointsAfterCountWord = 380; // " points" — the vote box's points, after a count
inline constexpr int kConnectingWord = 381;       // the loading screen waits on a slow server
inline constexpr int kLanguageRefusedWord = 382;  // a language whose tables do not load
inline constexpr int kUnlockTitleWord = 383;      // "Unlock {0}?" (buying a skin or road)
inline constexpr int kJoinTitleWord = 384;        // "Join {0}?"
inline constexpr int kVoteTitleWord = 385;        // "Vote for {0}"
inline constexpr int kReviveTitleWord = 386;      // "Keep racing?" (recover box)
inline constexpr int kRewardTitleWord = 460;      // the reward card's title plate
inline constexpr int kCollectWord = 461;          // the reward card's button
inline constexpr int kMinutesWord = 462;          // "{0} min" (a pack's time without adverts)
inline constexpr int kHoursWord = 463;            // "{0} h"
inline constexpr int kPointsWord = 464;           // "Points" (the wheel's prize on the reward card)

inline constexpr std::array kUsedWordIds = {
    4,   // gold (the reward card)
    6,   // gold, after a count
    8,   // rank (result boxes)
    9,   // points earned in the race (success box)
    23,  // my points (vote box)
    103, // Europe
    104, // Americas
    105, // Asia
    106, // Africa
    107, // Oceania
    109, // countries, after a count (continent buttons)
    207, // not ranked (ranking header)
    212, // votes cast (vote box)
    213, // levels cleared (main screen)
    262, // votes, after a count
    264, // times, after a count
    282, // "you got", before a count or an item
    301, // offer panel: road trials
    302, // offer panel: unlimited revives
    303, // offer panel: no ads
    304, // offer panel: trial cards
    305, // reward panel: unlimited revives
    306, // reward panel: trial cards
    307, // reward panel: no ads
    308, // reward panel: revives
    309, // reward panel: shields
    315, // hours, after a count
    316, // save tip: the device is full
    317, // save tip: another program holds the game's data
    318, // save tip: the data cannot be written otherwise
    320, // voting is not available right now (a refused vote)
    330, // paused (the race's pause panel)
    331, // resume (pause panel)
    332, // home (pause panel)
    333, // quit the game? (the main screen's back key)
    334, // yes (quit box)
    335, // no (quit box)
    341, // the desktop advert stand-ins: banner, native, interstitial, rewarded
    342,
    343,
    344,
    kColourStandardWord,
    kColourRedGreenWord,
    kColourBlueYellowWord,
    kLabelSeparatorWord,
    kRaceLevelWord,
    kLoadingWord,
    kSwitchOnWord,
    kSwitchOffWord,
    kOrdinalStWord,
    kOrdinalNdWord,
    kOrdinalRdWord,
    kOrdinalThWord,
    kSpinPriceWord,
    kPointsAfterCountWord,
    kConnectingWord,
    kLanguageRefusedWord,
    kUnlockTitleWord,
    kJoinTitleWord,
    kVoteTitleWord,
    kReviveTitleWord,
    kRewardTitleWord,
    kCollectWord,
    kMinutesWord,
    kHoursWord,
    kPointsWord,
    401, // restoring your progress (loading screen)
    410, // tap to continue (the race's pause panel after an interruption)
    411, // the game is open in another tab (the page's notice)
    412, // turn your phone upright (the page's notice)
};

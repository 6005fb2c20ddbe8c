#pragma once
// Every UI word id that code fetches by number (labels set up in the scenes carry their own ids and
// are content). `rollway-sim check` makes sure each language has them all; a screen that starts
// fetching another word adds its id here.

#include <array>

inline constexpr std::array kUsedWordIds = {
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
    401, // restoring your progress (loading screen)
};

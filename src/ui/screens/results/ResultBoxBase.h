#pragma once
// The boxes that end a race (the HUD opens them under itself; they stay until a scene is loaded):
//   FailBoxPanel          — the race lost: its level, coins and progress; multiply the coins for an
//                           advert; back to the main screen or the same level again.
//   SuccessBoxPanel       — the race won: rank, contribution score credited by rank (AiAmount + 2 −
//                           rank), the level advanced (the last level stays); multiply the coins;
//                           back, vote for the player's country, or the next level.
//   FirstSuccessBoxPanel  — the first level won: rank and coins, the level advanced; multiply the
//                           coins; back to the main screen, where the country selection opens.
//   CongratulationBoxPanel — shows the success box 5 s after it is made (kept, unused).
// While a fail or success box is shown the native advert slot is shown. The multiplier dial
// (ClockWheel) draws the hub's goldRate 0.2 s after the box opens; the advert's reward pays
// coins × (goldRate − 1) more, and the box then shows goldRate × coins. Each box's watch-ad
// button works once: after a granted advert it stays in place, spent, showing the total, and the
// dial keeps its needle on the zone won, so the box keeps its shape. A race that earned no gold
// offers neither the dial nor its advert.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
} // namespace engine
class ClockWheel;

// The native advert slot while the box is shown, and the watched-advert gold multiplication.
class ResultBoxBase : public engine::Component {
public:
    engine::Handle<engine::Node> watchADBtn;
    engine::Handle<ClockWheel> clockWheel;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Hides the dial and its advert when the race earned no gold (each box's Start calls it first).
    void OfferMultiply();
    // After a granted advert: the extra paid, the total shown on the item box, button and dial hidden.
    int GrantMultipliedGold();
};

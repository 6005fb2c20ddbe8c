#pragma once
// Stands in for the race HUD's boxes until the screens exist: it hears the hub's box events as the
// HUD would, applies the revive-offer rule (the crash count rises at every crash; past
// recoverCntInGame crashes, off level 1 and outside a revive-limitless period, the fail box comes
// 0.1 s later instead of an offer), and lets a tool or test answer each offer. With an answer set
// it is given `answerDelay` seconds after the offer; without one the offer waits for Revive() or
// Decline().

#include <functional>

#include "platform/Event.h"
#include "platform/core/Component.h"

class RaceBoxStandIn : public engine::Component {
public:
    // True: take the revive; false: decline it. Empty: the offer waits.
    std::function<bool()> answer;
    float answerDelay = 1.0f;

    int recoverOffers = 0;
    bool isOfferOpen = false;
    bool isFailed = false;
    bool isSucceeded = false;

    void OnEnable() override;
    void OnDisable() override;

    void Revive();
    void Decline();

private:
    void OnShowRecoverBox();
    engine::Connection start_, recover_, fail_, success_;
};

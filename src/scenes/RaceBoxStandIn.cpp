/*
 * Plays the part of the race boxes through flags and counters. Enabling connects four handlers to
 * the hub, or none if there is no hub, and disabling drops them. A crash either leads to the fail
 * box or opens an offer, which Revive or Decline then closes.
 */
#include "scenes/RaceBoxStandIn.h"

#include "profile/UserManager.h"

void RaceBoxStandIn::OnEnable() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    start_ = hub->OnGameStartEvent.Connect([] { UserManager::Ins->isPlaying = true; });
    recover_ = hub->OnShowRecoverBoxEvent.Connect([this] { OnShowRecoverBox(); });
    fail_ = hub->OnShowFailBoxEvent.Connect([this] {
        UserManager::Ins->isPlaying = false;
        ++UserManager::Ins->failCnt;
        isOfferOpen = false;
        isFailed = true;
    });
    success_ = hub->OnShowSuccessBoxEvent.Connect([this] {
        UserManager::Ins->isPlaying = false;
        isSucceeded = true;
    });
}

void RaceBoxStandIn::OnDisable() {
    start_.Disconnect();
    recover_.Disconnect();
    fail_.Disconnect();
    success_.Disconnect();
}

void RaceBoxStandIn::OnShowRecoverBox() {
    UserManager& hub = *UserManager::Ins;
    ++hub.curGameRecoverCnt;
    // The count has already been raised, so with recoverCntInGame at 1 the first crash (1 > 1 is
    // false) still gets an offer and the second (2 > 1) fails.
    if (!hub.IsRecoverLimitless() && hub.curGameRecoverCnt > hub.recoverCntInGame && hub.curLevelID != 1) {
        Invoke("ShowFailBox", 0.1f, [] { UserManager::Ins->ShowFailBox(); });
        return;
    }
    ++recoverOffers;
    isOfferOpen = true;
    if (answer) {
        Invoke("AnswerOffer", answerDelay, [this] {
            if (answer()) {
                Revive();
            } else {
                Decline();
            }
        });
    }
}

void RaceBoxStandIn::Revive() {
    if (!isOfferOpen || UserManager::Ins == nullptr) {
        return;
    }
    // Cleared before the hub is called, so a repeated or late answer to the same offer stops at
    // the check above.
    isOfferOpen = false;
    UserManager::Ins->RecoverGame();
}

void RaceBoxStandIn::Decline() {
    if (!isOfferOpen || UserManager::Ins == nullptr) {
        return;
    }
    isOfferOpen = false;
    UserManager::Ins->ShowFailBox();
}

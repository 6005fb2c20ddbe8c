/*
 * Turns the list of pause reasons and the game's own scale into the one number written to Time.
 * Each accepted change ends in Apply, which works that number out afresh, so reasons may be popped
 * in a different order than they were pushed.
 */
#include "engine/core/PauseStack.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

const char* PauseReasonName(PauseReason reason) {
    switch (reason) {
    case PauseReason::Player:
        return "player";
    case PauseReason::Advert:
        return "advert";
    case PauseReason::Background:
        return "background";
    case PauseReason::ContextLost:
        return "context lost";
    case PauseReason::Count:
        break;
    }
    return "unknown";
}

PauseStack::PauseStack(Time& time) : time_(time) {
    Apply();
}

bool PauseStack::Push(PauseReason reason) {
    if (reason == PauseReason::Count || Has(reason)) {
        return false;
    }
    reasons_.push_back(reason);
    Apply();
    return true;
}

bool PauseStack::Pop(PauseReason reason) {
    const auto it = std::find(reasons_.begin(), reasons_.end(), reason);
    if (it == reasons_.end()) {
        return false;
    }
    reasons_.erase(it);
    Apply();
    return true;
}

bool PauseStack::Has(PauseReason reason) const {
    return std::find(reasons_.begin(), reasons_.end(), reason) != reasons_.end();
}

void PauseStack::Clear() {
    reasons_.clear();
    Apply();
}

bool PauseStack::SetGameScale(float scale) {
    // Written as a negated test so that NaN, which fails the comparison, is refused along with
    // negative values.
    if (!(scale >= 0.0f)) {
        Log::Warning("Time scale must be 0 or more; keeping " + std::to_string(gameScale_));
        return false;
    }
    gameScale_ = scale;
    Apply();
    return true;
}

PauseStack* PauseStack::Current() {
    Engine* e = Engine::Current();
    return e != nullptr ? &e->pauses() : nullptr;
}

void PauseStack::Apply() {
    // With a game scale of 0.5 and two pauses the result is 0; popping one leaves 0, popping the
    // other brings back 0.5.
    time_.timeScale_ = reasons_.empty() ? gameScale_ : 0.0f;
}

} // namespace engine

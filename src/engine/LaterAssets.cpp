/*
 * Keeps two installed function pointers and asks them afresh on each call; without them nothing is
 * coming and the count is 0.
 */
#include "engine/LaterAssets.h"

namespace engine::later {
namespace {
ComingFn coming_ = nullptr;
ArrivalsFn arrivals_ = nullptr;
} // namespace

void Install(ComingFn coming, ArrivalsFn arrivals) {
    coming_ = coming;
    arrivals_ = arrivals;
}

bool Coming() {
    return coming_ != nullptr && arrivals_ != nullptr && coming_();
}

unsigned Arrivals() {
    return arrivals_ != nullptr ? arrivals_() : 0;
}

} // namespace engine::later

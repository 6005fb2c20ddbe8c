// The game's settings known before any benchmark reads one, as the game's main makes them known.

#include "online/GameSettings.h"

namespace {

const bool kRegistered = [] {
    RegisterGameSettings();
    return true;
}();

} // namespace

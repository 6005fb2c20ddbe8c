// Built into every test program of the game's layers (not into a library, so it is always linked):
// the game's settings are known before any test reads one, as the game's main makes them known.

#include "online/GameSettings.h"

namespace {

const bool kRegistered = [] {
    RegisterGameSettings();
    return true;
}();

} // namespace

// Built into every test program of the game's layers (not into a library, so it is always linked):
// the game's settings are known before any test reads one, as the game's main makes them known.

#include "engine/Settings.h"
#include "online/GameSettings.h"
#include "support/ClosedServers.h"

namespace {

const bool kRegistered = [] {
    // Tests never talk to the servers' default ports (a server of another checkout may hold them):
    // a test that starts no server of its own sees servers that refuse at once. The first default
    // added for a key is the one kept.
    std::vector<engine::SettingDefault> closed;
    for (const auto& [key, url] : testsupport::ClosedServerSettings()) {
        closed.push_back({key, engine::SettingType::String, url});
    }
    engine::AddSettingDefaults(std::move(closed));
    RegisterGameSettings();
    return true;
}();

} // namespace

// Built into the test programs that run a reference server in their own process: its settings are
// known before any test reads one, as rollway-server's main makes them known.

#include "server/ServerSettings.h"

namespace {

const bool kRegistered = [] {
    RegisterServerSettings();
    return true;
}();

} // namespace

#pragma once
// The game's server addresses pointed at a loopback port nothing listens on (port 1 needs root to
// bind and nothing on a test machine serves it): a connection is refused at once, as with servers
// that are down, and no test reaches a server on the default ports by accident.

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline std::vector<std::pair<std::string, std::string>> ClosedServerSettings() {
    const std::string closed = "http://127.0.0.1:1";
    return {{"gameServer.ipPort", closed}, {"webAccount.url", closed}, {"webAccount.testUrl", closed}};
}

} // namespace testsupport

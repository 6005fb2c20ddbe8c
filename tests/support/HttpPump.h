#pragma once
// Drives an engine frame by frame while a loopback server answers: before each Step the HTTP client
// may wait a few milliseconds for its sockets, so the loop does not spin. Bounded: false when done()
// still does not hold after maxFrames frames.

#include <functional>

namespace engine {
class Engine;
class HttpClient;
} // namespace engine

namespace testsupport {

bool PumpUntil(engine::Engine& engine, engine::HttpClient& client, const std::function<bool()>& done,
               double frameSeconds = 0.1, int maxFrames = 3000);

} // namespace testsupport

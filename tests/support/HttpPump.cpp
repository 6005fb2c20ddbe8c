/*
 * Repeats a socket wait and one engine step until done() holds.
 */
#include "support/HttpPump.h"

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"

namespace testsupport {

bool PumpUntil(engine::Engine& engine, engine::HttpClient& client, const std::function<bool()>& done,
               double frameSeconds, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) {
            return true;
        }
        client.WaitForActivity(5);
        engine.Step(frameSeconds);
    }
    // The last Step may have met the condition after the loop's final check.
    return done();
}

} // namespace testsupport

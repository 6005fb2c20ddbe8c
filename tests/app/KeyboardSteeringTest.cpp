/*
 * Runs one held Right key through the engine and checks what game code would see of it: a single
 * finger-like press that slides right and lifts. The steering component and a probe share one
 * node, keys are queued through Input, and each engine step lets the probe record the pointer for
 * the assertions at the end.
 */
#include "app/KeyboardSteering.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::Key;

namespace {
// Reads the pointer as the player ball would, each frame after the keys are handled.
struct PointerProbe : engine::Component {
    std::vector<std::string> seen;
    std::vector<float> xs;
    void Update() override {
        if (Input::GetMouseButtonDown(0)) {
            seen.push_back("down");
        }
        if (Input::GetMouseButtonUp(0)) {
            seen.push_back("up");
        }
        if (Input::GetMouseButton(0)) {
            xs.push_back(Input::mousePosition().x);
        }
    }
};
} // namespace

TEST(KeyboardSteering, HeldKeysMoveThePointerLikeAFingerAndEscapeIsNotItsKey) {
    engine::Engine engine;
    engine::Screen::SetSize(540, 960);
    engine::Node* node = engine::Node::Create("Desktop");
    node->AddComponent<KeyboardSteering>();
    auto* probe = node->AddComponent<PointerProbe>();
    engine.Step(0.016);

    Input::PushKeyDown(Key::Right);
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.1);
    }
    Input::PushKeyUp(Key::Right);
    engine.Step(0.1);
    engine.Step(0.1);
    ASSERT_EQ(probe->seen, (std::vector<std::string>{"down", "up"}));
    ASSERT_GE(probe->xs.size(), 5u);
    // Ten steps of 0.1 hold the key for a second, so 0.9 of the 540 width is about 486 pixels;
    // asking for 200 leaves room for a slower start.
    EXPECT_GT(probe->xs.back(), probe->xs.front() + 200.0f)
        << "about 0.9 screen widths a second to the right";

    // Escape is the back key's: steering leaves the clock alone.
    Input::PushKeyDown(Key::Escape);
    engine.Step(0.016);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

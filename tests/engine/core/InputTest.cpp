#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

using engine::Engine;
using engine::Input;
using engine::Key;

namespace {

struct PointerState {
    bool down, held, up;
    int touches;
};

PointerState Read() {
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
            Input::touchCount()};
}

TEST(Input, PointerDownHeldUpAcrossFrames) {
    Engine engine;
    Input::PushPointerDown(100, 200);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "events wait for the next frame";
    struct Frame {
        void (*push)();
        PointerState expected;
    };
    const Frame frames[] = {
        {nullptr, {true, true, false, 1}},
        {nullptr, {false, true, false, 1}},
        {[] { Input::PushPointerMove(120, 210); }, {false, true, false, 1}},
        {[] { Input::PushPointerUp(120, 210); }, {false, false, true, 1}},
        {nullptr, {false, false, false, 0}},
        // Pressed and released between two frames: both edges are seen in one frame.
        {[] {
             Input::PushPointerDown(5, 5);
             Input::PushPointerUp(5, 5);
         },
         {true, false, true, 1}},
        {nullptr, {false, false, false, 0}},
    };
    int i = 0;
    for (const Frame& f : frames) {
        if (f.push != nullptr) {
            f.push();
        }
        engine.Step(0.016);
        const PointerState s = Read();
        EXPECT_EQ(s.down, f.expected.down) << "frame " << i;
        EXPECT_EQ(s.held, f.expected.held) << "frame " << i;
        EXPECT_EQ(s.up, f.expected.up) << "frame " << i;
        EXPECT_EQ(s.touches, f.expected.touches) << "frame " << i;
        if (i == 2) {
            EXPECT_EQ(Input::mousePosition(), glm::vec3(120, 210, 0));
        }
        ++i;
    }
}

// A release that never reached the game (let go outside the window) does not swallow the next
// press; a press and a move in one frame keep where the press went down.
TEST(Input, APressAfterALostReleaseIsStillAPress) {
    Engine engine;
    Input::PushPointerDown(10, 10);
    engine.Step(0.016);
    engine.Step(0.016); // held; its release is lost
    Input::PushPointerDown(300, 400);
    Input::PushPointerMove(320, 380);
    engine.Step(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePressPosition(), glm::vec3(300, 400, 0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(320, 380, 0));
    Input::PushPointerUp(320, 380);
    engine.Step(0.016);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Input, KeysHaveTheSameEdges) {
    Engine engine;
    Input::PushKeyDown(Key::Space);
    engine.Step(0.016);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::PushKeyDown(Key::Space); // key repeat: no second edge
    engine.Step(0.016);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Input::PushKeyUp(Key::Space);
    engine.Step(0.016);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Left));
}

} // namespace

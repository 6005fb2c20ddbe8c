// Buttons reached by keys or a gamepad: reading order, a button under a backdrop passed over, and
// Return pressing the focused button through the event system as a touch would.
#include "app/ButtonFocus.h"

#include <gtest/gtest.h>

#include "../engine/ui/UiFixture.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

using engine::Input;
using engine::Key;

namespace {

// Every test starts with an event system and a ButtonFocus already in place; the buttons are added
// later by the tests, so ButtonFocus has to find buttons made after it.
class ButtonFocusTest : public uitest::UiFixture {
protected:
    ButtonFocusTest() {
        engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
        focus = engine::Node::Create("Desktop")->AddComponent<ButtonFocus>();
    }
    // The listener keeps the clicks pointer, so the counter must live as long as the button can be
    // pressed; the tests pass the addresses of their own locals.
    engine::Button* MakeButton(const std::string& name, glm::vec2 position, int* clicks) {
        engine::RectTransform* rt = Box(name, position, {120, 60});
        rt->node().AddComponent<engine::Image>();
        auto* button = rt->node().AddComponent<engine::Button>();
        (void)button->AddListener([clicks] { ++*clicks; });
        return button;
    }
    // Down and up get a frame apart. The release matters: without it the next Press of the same
    // key would not be a fresh key press.
    void Press(Key key) {
        Input::PushKeyDown(key);
        Step();
        Input::PushKeyUp(key);
        Step();
    }

    ButtonFocus* focus = nullptr;
};

TEST_F(ButtonFocusTest, KeysWalkTheButtonsInReadingOrderAndReturnPressesTheFocusedOne) {
    int top = 0, left = 0, right = 0;
    // Reading order is higher y first, then smaller x: Top at y 200 comes before the two at y 0,
    // and Left at x -100 before Right at x 100.
    engine::Button* a = MakeButton("Top", {0, 200}, &top);
    engine::Button* b = MakeButton("Left", {-100, 0}, &left);
    engine::Button* c = MakeButton("Right", {100, 0}, &right);
    Step();
    // A frame without a key focuses nothing; the first Down then takes the first button.
    EXPECT_EQ(focus->focused(), nullptr);
    Press(Key::Down);
    EXPECT_EQ(focus->focused(), a);
    EXPECT_FLOAT_EQ(a->node().localScale().x, 1.1f);
    Press(Key::Tab);
    EXPECT_EQ(focus->focused(), b);
    EXPECT_FLOAT_EQ(a->node().localScale().x, 1.0f);
    // Left and Right share a row, yet Down goes from one to the other: the keys follow the reading
    // order, not the direction on the screen.
    Press(Key::Down);
    EXPECT_EQ(focus->focused(), c);
    Press(Key::Down); // round to the first again
    EXPECT_EQ(focus->focused(), a);
    Press(Key::Up);
    EXPECT_EQ(focus->focused(), c);

    Press(Key::Return);
    Step();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(top + left, 0);
}

TEST_F(ButtonFocusTest, AButtonUnderABackdropOrNotInteractableIsPassedOverAndLosesTheFocus) {
    int under = 0, off = 0, onTop = 0;
    engine::Button* covered = MakeButton("Covered", {0, 200}, &under);
    engine::Button* disabled = MakeButton("Disabled", {0, 0}, &off);
    disabled->interactable = false;
    Press(Key::Down);
    EXPECT_EQ(focus->focused(), covered);

    // A pop-up's dim backdrop over the whole screen, with its own button.
    engine::RectTransform* dim = Box("Dim", {0, 0}, {400, 800});
    dim->node().AddComponent<engine::Image>();
    engine::Button* popUp = MakeButton("PopUpButton", {0, -200}, &onTop);
    // No key is pushed here: an ordinary frame is enough for the covered button to lose both the
    // focus and its 1.1 scale.
    Step();
    EXPECT_EQ(focus->focused(), nullptr) << "the covered button lost the focus";
    EXPECT_FLOAT_EQ(covered->node().localScale().x, 1.0f);
    Press(Key::Down);
    EXPECT_EQ(focus->focused(), popUp);
    Press(Key::Down);
    EXPECT_EQ(focus->focused(), popUp) << "the only button a touch could reach";
    Press(Key::Return);
    Step();
    EXPECT_EQ(onTop, 1);
    EXPECT_EQ(under + off, 0);
}

} // namespace

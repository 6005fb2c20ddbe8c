// Buttons, toggles, sliders, drop-downs and scroll views worked by the pointer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FakeFont.h"
#include "UiFixture.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using uitest::ExpectRect;

class ControlsTest : public uitest::UiFixture {
protected:
    ControlsTest() { engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>(); }

    template <class T>
    T* Control(const std::string& name, glm::vec2 at, glm::vec2 size, engine::Node* parent = nullptr) {
        engine::Node& n = Box(name, at, size, parent)->node();
        n.AddComponent<engine::Image>();
        return n.AddComponent<T>();
    }
    void Click(float x, float y) {
        engine::Input::PushPointerDown(x, y);
        engine::Input::PushPointerUp(x, y);
        Step();
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 4) {
        engine::Input::PushPointerDown(from.x, from.y);
        Step();
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            engine::Input::PushPointerMove(p.x, p.y);
            Step();
        }
        engine::Input::PushPointerUp(to.x, to.y);
        Step();
    }
};

TEST_F(ControlsTest, ButtonRunsItsListenersInOrderUntilRemovedAndNotWhenNotInteractable) {
    auto* button = Control<engine::Button>("Play", {0, 0}, {100, 50});
    std::vector<int> calls;
    engine::Connection first = button->AddListener([&] { calls.push_back(1); });
    button->onClick += [&] { calls.push_back(2); };
    Click(200, 400);
    first.Disconnect();
    Click(200, 400);
    button->interactable = false;
    Click(200, 400);
    button->interactable = true;
    button->RemoveAllListeners();
    Click(200, 400);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(ControlsTest, TogglesFlipAndAGroupKeepsOneOn) {
    auto* group = canvasNode->AddComponent<engine::ToggleGroup>();
    auto* a = Control<engine::Toggle>("A", {-100, 0}, {50, 50});
    auto* b = Control<engine::Toggle>("B", {100, 0}, {50, 50});
    auto* check = Box("Check", {0, 0}, {20, 20}, &b->node())->node().AddComponent<engine::Image>();
    b->graphic = check;
    a->SetIsOn(true);
    a->SetGroup(group);
    b->SetGroup(group);
    std::vector<std::string> changes;
    a->onValueChanged += [&](bool on) { changes.push_back(std::string("A ") + (on ? "on" : "off")); };
    b->onValueChanged += [&](bool on) { changes.push_back(std::string("B ") + (on ? "on" : "off")); };

    Click(300, 400); // B on, A off
    Click(300, 400); // the group keeps its one toggle on
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"A off", "B on"}));

    group->allowSwitchOff = true;
    Click(300, 400);
    EXPECT_FALSE(b->isOn());
    EXPECT_FALSE(check->enabled());
    b->SetIsOn(true, false); // set quietly
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(ControlsTest, SliderFollowsThePointerAlongItsDirection) {
    // A 200-wide slider centred on the screen: its rect runs from x 100 to 300 (y 390 to 410).
    auto* slider = Control<engine::Slider>("Volume", {0, 0}, {200, 20});
    auto* fill = Element("Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &slider->node());
    slider->fillRect = fill;
    struct Case {
        engine::Slider::Direction direction;
        float min, max;
        bool whole;
        glm::vec2 point;
        float expected;
    };
    using D = engine::Slider::Direction;
    const Case cases[] = {
        {D::LeftToRight, 0, 1, false, {150, 400}, 0.25f},
        {D::RightToLeft, 0, 1, false, {150, 400}, 0.75f},
        {D::LeftToRight, 10, 20, false, {250, 400}, 17.5f},
        {D::LeftToRight, 0, 10, true, {166, 400}, 3.0f}, // 3.3 rounds to 3
        {D::BottomToTop, 0, 1, false, {200, 405}, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        slider->direction = c.direction;
        slider->wholeNumbers = c.whole;
        slider->SetRange(c.min, c.max);
        slider->SetValue(c.min, false);
        engine::Input::PushPointerDown(c.point.x, c.point.y);
        Step();
        engine::Input::PushPointerUp(c.point.x, c.point.y);
        Step();
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
    // Dragging moves the value from the first move on, and the fill follows.
    slider->direction = D::LeftToRight;
    slider->wholeNumbers = false;
    slider->SetRange(0, 1);
    std::vector<float> seen;
    slider->onValueChanged += [&](float v) { seen.push_back(v); };
    Drag({100, 400}, {200, 400}, 2);
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f}));
    ExpectRect(fill->ScreenRect(), 100, 390, 100, 20);
    // Past the ends the value stays at the bounds.
    Drag({200, 400}, {390, 400});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Drag({200, 400}, {10, 400});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(ControlsTest, DropdownOpensAListAndChoosingAnOptionClosesIt) {
    engine::FontSource::SetGlobal(std::make_unique<uitest::FakeFont>());
    auto* dropdown = Control<engine::Dropdown>("Language", {0, 0}, {200, 40});
    auto* caption = Box("Caption", {0, 0}, {200, 40}, &dropdown->node())->node().AddComponent<engine::Text>();
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->options = {"English", "中文", "日本語"};
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text(), "English");
    std::vector<int> chosen;
    dropdown->onValueChanged += [&](int v) { chosen.push_back(v); };

    Click(200, 400);
    ASSERT_TRUE(dropdown->IsExpanded());
    // Rows of 40 under the drop-down's lower edge (y 380): the third is y 260 to 300.
    ExpectRect(dropdown->list()->GetChild(2)->GetComponent<engine::RectTransform>()->ScreenRect(), 100, 260,
               200, 40);
    Click(200, 280);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen, (std::vector<int>{2}));
    EXPECT_EQ(caption->text(), "日本語");

    // A click beside the open list closes it and changes nothing.
    Click(200, 400);
    Step();
    Click(20, 20);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(chosen.size(), 1u);
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->value(), 2);
    engine::FontSource::SetGlobal(nullptr);
}

class ScrollTest : public ControlsTest {
protected:
    // A 100 x 100 viewport in the screen's centre (y 350 to 450) with a 100 x 300 column of
    // content hanging from its top.
    ScrollTest() {
        auto* view = Box("View", {0, 0}, {100, 100});
        view->node().AddComponent<engine::Image>();
        view->node().AddComponent<engine::RectMask>();
        scroll = view->node().AddComponent<engine::ScrollRect>();
        content = Element("Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 300}, &view->node());
        scroll->content = content;
        scroll->horizontal = false;
        scroll->inertia = false;
    }
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ScrollTest, DraggingScrollsWithinTheContentAndStopsAtItsEnds) {
    struct Case {
        float dragY;
        float expected; // the content's anchored y afterwards, from 0
    };
    // The content follows the pointer from where the drag began: here a quarter of the way, once
    // the pointer is past the drag threshold.
    const Case cases[] = {{50, 37.5f}, {500, 200}, {-30, 0}, {-500, 0}};
    for (const Case& c : cases) {
        content->SetAnchoredPosition({0, 0});
        Drag({200, 400}, {200, 400 + c.dragY});
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.expected) << c.dragY;
        EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
    }
    // Sideways drags do nothing to a vertical view.
    Drag({200, 400}, {260, 400});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);
}

TEST_F(ScrollTest, ContentShorterThanTheViewStaysPinnedAtItsTop) {
    content->SetSizeDelta({0, 60});
    Drag({200, 400}, {200, 440});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    Drag({200, 400}, {200, 360});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(ScrollTest, DragListenersRunBeforeTheViewMoves) {
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        return [&, what](engine::PointerEventData&) {
            seen.push_back(std::string(what) + " " +
                           std::to_string(static_cast<int>(content->anchoredPosition().y)));
        };
    };
    scroll->onBeginDrag += note("begin");
    scroll->onDrag += note("drag");
    scroll->onEndDrag += note("end");
    Drag({200, 400}, {200, 440}, 2);
    // The drag begins 20 into the move (past the threshold); the content follows from there.
    EXPECT_EQ(seen, (std::vector<std::string>{"begin 0", "drag 0", "drag 0", "end 20"}));
}

TEST_F(ScrollTest, InertiaGlidesOnAfterTheReleaseAndStopsAtTheEnd) {
    scroll->inertia = true;
    Drag({200, 400}, {200, 440}, 4); // 10 per frame at 60 frames a second, 30 after the threshold
    const float released = content->anchoredPosition().y;
    EXPECT_GT(released, 30.0f); // the glide starts in the frame of the release
    Step(5);
    const float glided = content->anchoredPosition().y;
    EXPECT_GT(glided, released);
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Step(600);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
    EXPECT_LE(content->anchoredPosition().y, 200.0f);
    // A glide that reaches the end stops there.
    content->SetAnchoredPosition({0, 150});
    Drag({200, 400}, {200, 440}, 4);
    Step(120);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200.0f);
    EXPECT_FLOAT_EQ(scroll->velocity().y, 0.0f);
}

} // namespace

// Pointer listeners, data holders, the reporting scroll view and the screen-shape adapter, driven
// through the event system with queued pointer input.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudio.h"
#include "engine/core/Core.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/Utils.h"
#include "sound/BaseAudioMgr.h"
#include "ui/common/MatchScreen.h"
#include "ui/spare/ButtonState.h"
#include "ui/spare/DataBinder.h"
#include "ui/spare/NFLScrollRect.h"
#include "ui/spare/UGUIListener.h"
#include "ui/spare/UGUIListener2.h"
#include "ui/spare/UIContext.h"

namespace {

// Drives listeners, data holders, the scroll view and the screen adapter with queued pointer
// events, which the event system hands out during the next step. The fixture builds a 400 × 800
// screen with one button at its centre and a silent audio backend that remembers what was played.
// Listener callbacks add their names to one shared list, so a test checks order and number by
// comparing that list, often clearing it between phases. Sounds are checked by their count.
class UiInput : public ::testing::Test {
protected:
    UiInput() {
        engine::Screen::SetSize(400, 800);
        auto audio = std::make_unique<engine::NullAudio>();
        // The plain pointer is taken before the move, after which the unique_ptr is empty. The
        // global audio owns the object from then on, so the pointer is good until the destructor
        // replaces it.
        sound = audio.get();
        engine::Audio::SetGlobal(std::move(audio));
        engine::Node* mgrNode = engine::Node::Create("AudioMgr");
        mgrNode->AddComponent<engine::AudioSource>(engine::AudioChannel::Music);
        engine::Node::Create("Effects", mgrNode)
            ->AddComponent<engine::AudioSource>(engine::AudioChannel::Effects);
        // Both sources, music on this node and effects on its child, exist before the manager is
        // added.
        mgrNode->AddComponent<BaseAudioMgr>()->normalBtnClip = "Audio/Btn";

        canvasNode = engine::Node::Create("Canvas");
        canvasNode->AddComponent<engine::Canvas>();
        engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>();
        button = Box("Button", canvasNode);
        engine.Step(kFrame);
        // Forgets whatever was played while things started, so that Effects() counts from zero in
        // each test.
        sound->Clear();
    }
    // The global outlives the fixture. The destructor's body runs before the members are
    // destroyed, so the audio goes while the engine is still there.
    ~UiInput() override { engine::Audio::SetGlobal(nullptr); }

    // A 100 × 100 image in the middle of the screen.
    engine::Node* Box(const char* name, engine::Node* parent) {
        engine::Node* n = engine::Node::Create(name, parent);
        n->AddComponent<engine::Image>()->rectTransform().SetSizeDelta({100.0f, 100.0f});
        return n;
    }
    // Presses at (200, 400), the middle of the screen and so of the button. The event is just
    // queued until the step delivers it.
    void Down() {
        engine::Input::PushPointerDown(200, 400);
        engine.Step(kFrame);
    }
    void Up() {
        engine::Input::PushPointerUp(200, 400);
        engine.Step(kFrame);
    }
    size_t Effects() const { return sound->played().size(); }

    static constexpr double kFrame = 1.0 / 60.0;
    engine::Engine engine;
    engine::NullAudio* sound = nullptr;
    engine::Node* canvasNode = nullptr;
    engine::Node* button = nullptr;
    std::vector<std::string> calls;
};

// Every callback of the listener, each recording its name.
void RecordAll(UGUIListener& l, std::vector<std::string>& calls) {
    auto element = [&calls](const char* name) {
        // The name is copied because it is a parameter of the outer lambda, which has returned by
        // the time the callback runs. The list is held by reference and must outlive the
        // listener's calls.
        return [&calls, name](engine::Node&) { calls.push_back(name); };
    };
    auto pointer = [&calls](const char* name) {
        return [&calls, name](engine::Node&, engine::PointerEventData&) { calls.push_back(name); };
    };
    l.onClickNoSound = element("clickNoSound");
    l.onClickNoAni = element("clickNoAni");
    l.onClickStoneSound = element("clickStoneSound");
    l.onClickData = pointer("clickData");
    l.onDown = element("down");
    l.onDownData = pointer("downData");
    l.onUp = element("up");
    l.onUpData = pointer("upData");
    l.onUpNormalAni = element("upNormalAni");
    l.onEnter = element("enter");
    l.onEnterData = pointer("enterData");
    l.onLongPress = element("longPress");
    l.onLongPressData = pointer("longPressData");
    l.onLongPressUp = element("longPressUp");
    l.onLongPressUpData = pointer("longPressUpData");
}

TEST_F(UiInput, PressHoldReleaseRunsCallbacksInOrderWithSoundAndPressAnimation) {
    UGUIListener* listener = UGUIListener::Get(*button);
    // A second Get returns the component already on the element, so callbacks set earlier are
    // kept.
    EXPECT_EQ(UGUIListener::Get(*button), listener);
    RecordAll(*listener, calls);

    Down();
    // The plain callback runs before its twin with event data, and entering comes before the
    // press. The long press is not due in this first frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "enterData", "down", "downData"}));
    EXPECT_EQ(Effects(), 1u); // the press sound
    // 12 frames are 0.2 s, enough for both the long press and the growth to 1.2, which leaves z
    // alone.
    for (int i = 0; i < 12; ++i) {
        engine.Step(kFrame);
    }
    // Held past the delay: one long press.
    EXPECT_EQ(calls, (std::vector<std::string>{"enter", "enterData", "down", "downData", "longPress",
                                               "longPressData"}));
    EXPECT_NEAR(button->localScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(button->localScale().z, 1.0f, 1e-4f);
    calls.clear();

    Up();
    // The end of the long press comes first, then the release, then the clicks: a long hold does
    // not cancel the click.
    EXPECT_EQ(calls, (std::vector<std::string>{"longPressUp", "longPressUpData", "up", "upData",
                                               "clickNoSound", "clickNoAni", "clickData"}));
    // The count runs from the start of the test: one for the press and one for the click, however
    // many click callbacks are set.
    EXPECT_EQ(Effects(), 2u); // and the click sound
    EXPECT_FALSE(listener->isDown);
    EXPECT_FALSE(listener->isHolding);
    calls.clear();
    for (int i = 0; i < 12; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_NEAR(button->localScale().x, 1.0f, 1e-4f);
    // This one waits for the button to have shrunk back, so it is missing from the list checked
    // right after the release.
    EXPECT_EQ(calls, (std::vector<std::string>{"upNormalAni"}));
}

TEST_F(UiInput, LongPressFiresOncePerPressAndNotForAPressWithinOneFrame) {
    UGUIListener* listener = UGUIListener::Get(*button);
    int longPresses = 0;
    listener->onLongPress = [&](engine::Node&) { ++longPresses; };
    engine::Input::PushPointerDown(200, 400);
    // Queued together with the press, so the button is down and up again within one step. The
    // second step gives a late long press its chance to show.
    engine::Input::PushPointerUp(200, 400);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(longPresses, 0);

    Down();
    // Half a second of holding must not repeat the callback.
    for (int i = 0; i < 30; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(longPresses, 1);
    EXPECT_TRUE(listener->isHolding);
    Up();
    Down();
    // One step beyond the press is enough for the long press to fire again, which shows that the
    // release had reset it.
    engine.Step(kFrame);
    EXPECT_EQ(longPresses, 2);
}

TEST_F(UiInput, ButtonFlagOffRunsCallbacksWithoutSoundOrAnimation) {
    button->AddComponent<ButtonState>()->isCanClick = false;
    UGUIListener* listener = UGUIListener::Get(*button);
    RecordAll(*listener, calls);
    // Leaves the release no click sound to play, so that Effects() can be held to zero.
    listener->onClickNoAni = nullptr; // no click sound either
    Down();
    Up();
    for (int i = 0; i < 20; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_EQ(Effects(), 0u);
    EXPECT_EQ(button->localScale(), glm::vec3(1.0f));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "down"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "clickData"), 1);
    // With no animation run there is no end of it to report, while the press and click callbacks
    // still ran once.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "upNormalAni"), 0);
}

TEST_F(UiInput, SecondListenerForwardsClicksAndDragsWithTheEvent) {
    UGUIListener2* listener = UGUIListener2::Get(*button);
    EXPECT_EQ(UGUIListener2::Get(*button), listener);
    glm::vec2 dragAt{0.0f};
    listener->onClick = [&](engine::Node&) { calls.push_back("click"); };
    listener->onBeginDrag = [&](engine::Node&, engine::PointerEventData&) { calls.push_back("begin"); };
    listener->onDrag = [&](engine::Node&, engine::PointerEventData& e) {
        calls.push_back("drag");
        dragAt = e.position;
    };
    listener->onEndDrag = [&](engine::Node&, engine::PointerEventData&) { calls.push_back("end"); };
    Down();
    Up();
    EXPECT_EQ(calls, (std::vector<std::string>{"click"}));
    calls.clear();

    Down();
    // 30 units are far enough to count as a drag, so its beginning and the first drag call arrive
    // in the same step.
    engine::Input::PushPointerMove(200, 430);
    engine.Step(kFrame);
    engine::Input::PushPointerUp(200, 430);
    engine.Step(kFrame);
    // The element took both the press and the drag, so the release over it still clicks.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "click", "end"}));
    // The callback gets the pointer's own position, not the distance moved.
    EXPECT_EQ(dragAt, glm::vec2(200.0f, 430.0f));
}

TEST_F(UiInput, APressSelectsTheElementWhichThenUpdatesEveryFrameUntilAnotherPress) {
    UGUIListener2* second = UGUIListener2::Get(*button);
    second->onSelect = [&](engine::Node&) { calls.push_back("select2"); };
    second->onUpdateSelect = [&](engine::Node&) { calls.push_back("update2"); };
    engine::Node* other = Box("Other", canvasNode);
    // The button covers y from 350 to 450 and this box 550 to 650, so a press can hit just one of
    // them.
    other->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 200.0f}); // at (200, 600)
    UGUIListener* first = UGUIListener::Get(*other);
    first->onSelect = [&](engine::Node&) { calls.push_back("select1"); };
    first->onUpdateSelect = [&](engine::Node&) { calls.push_back("update1"); };

    Down();
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), button);
    Up();
    engine.Step(kFrame);
    // Three steps have run, the press, the release and an empty one, and each gave an update, the
    // first right after the selection itself.
    EXPECT_EQ(calls, (std::vector<std::string>{"select2", "update2", "update2", "update2"}));
    calls.clear();

    // A press on nothing deselects; the first listener's select does nothing, its update runs.
    engine::Input::PushPointerDown(10, 10);
    engine.Step(kFrame);
    EXPECT_EQ(engine::EventSystem::current()->currentSelectedGameObject(), nullptr);
    engine::Input::PushPointerUp(10, 10);
    // Goes into the same step as the release. That step and the next each give an update, and
    // "select1" stays out of the list.
    engine::Input::PushPointerDown(200, 600);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"update1", "update1"}));
    // An inactive selected element gets no updates.
    other->SetActive(false);
    calls.clear();
    engine.Step(kFrame);
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiInput, ContextsAndDataHangOnElements) {
    engine::Node* element = Box("Row", canvasNode);
    EXPECT_EQ(UIContext::Get(*element), nullptr);
    bool attached = true;
    EXPECT_EQ(UIContext::Get<int>(*element, attached), nullptr);
    EXPECT_FALSE(attached);
    UIContext::Dettach(*element); // nothing to remove

    UIContext::Attach(*element, "name", std::string("row 3"));
    EXPECT_EQ(UIContext::Get<int>(*element, attached), nullptr); // no unnamed context yet
    // The flag tells the two kinds of null apart: false means the element carries no context at
    // all, true that it has one but nothing under this key.
    EXPECT_TRUE(attached);
    ASSERT_NE(UIContext::Get<std::string>(*element, "name"), nullptr);
    EXPECT_EQ(*UIContext::Get<std::string>(*element, "name"), "row 3");
    EXPECT_EQ(UIContext::Get<std::string>(*element, "never"), nullptr);

    UIContext::Attach(*element, 42);
    ASSERT_NE(UIContext::Get<int>(*element), nullptr);
    EXPECT_EQ(*UIContext::Get<int>(*element), 42);
    {
        engine::LogCapture log;
        // The unnamed context holds an int, so asking for a string gives null and logs one error,
        // where a key that was never set is simply null.
        EXPECT_EQ(UIContext::Get<std::string>(*element), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    }
    // Takes away the unnamed and the named contexts together.
    UIContext::Dettach(*element);
    EXPECT_EQ(UIContext::Get(*element), nullptr);
    EXPECT_EQ(UIContext::Get<std::string>(*element, "name"), nullptr);

    DataBinder::Get(*element)->Bind(7);
    // Get finds the binder made in the line above, so the value is still there and the element
    // ends with one binder.
    EXPECT_EQ(DataBinder::Get(*element)->Data(), 7);
    EXPECT_EQ(element->GetComponents<DataBinder>().size(), 1u);
}

TEST_F(UiInput, ScrollViewRunsItsDragCallbacksBeforeMovingAndRemovesOnlyTheOneAsked) {
    engine::Node* view = Box("View", canvasNode);
    view->GetComponent<engine::Image>()->rectTransform().SetSizeDelta({300.0f, 300.0f});
    auto* content = engine::Node::Create("Content", view)->AddComponent<engine::RectTransform>();
    content->SetSizeDelta({300.0f, 1000.0f});
    auto* scroll = view->AddComponent<NFLScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Without limits the content simply follows the pointer, and no pull back to the edges
    // disturbs the positions compared below.
    scroll->movementType = engine::ScrollRect::MovementType::Unrestricted;
    engine.Step(kFrame);

    std::vector<float> seenY;
    scroll->AddBegingDragCallback([&](engine::PointerEventData&) { calls.push_back("begin"); });
    // Adding returns an id, and removal goes by it, since two lambdas cannot be compared.
    const auto removed =
        scroll->AddDragCallback([&](engine::PointerEventData&) { calls.push_back("removed"); });
    scroll->AddDragCallback([&](engine::PointerEventData&) {
        calls.push_back("drag");
        seenY.push_back(content->anchoredPosition().y);
    });
    scroll->AddEndDragCallback([&](engine::PointerEventData&) { calls.push_back("end"); });
    scroll->RemoveDragCallback(removed);
    scroll->RemoveDragCallback(9999);          // never added: the others stay
    // The begin callback must survive this. It would not if each list counted its ids from the
    // same start, as both ids belong to the first entry of their list.
    scroll->RemoveBegingDragCallback(removed); // another list's id: nothing there

    // The view covers y from 250 to 550, so the press at 300 and both moves stay inside it.
    engine::Input::PushPointerDown(200, 300);
    engine.Step(kFrame);
    engine::Input::PushPointerMove(200, 340);
    engine.Step(kFrame);
    engine::Input::PushPointerMove(200, 380);
    engine.Step(kFrame);
    engine::Input::PushPointerUp(200, 380);
    engine.Step(kFrame);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    // An ASSERT, because the next line reads the second entry.
    ASSERT_EQ(seenY.size(), 2u);
    EXPECT_LT(seenY[1], content->anchoredPosition().y); // the callback saw the content before it moved
}

TEST_F(UiInput, MatchScreenSetsTheRootScalerToTheScreenMatch) {
    struct Case {
        int w, h;
        float expected;
    };
    // The device is global, so its size is put back at the end for the tests that follow.
    const auto saved = engine::Device::Global().ScreenSize();
    for (const Case c : {Case{1080, 1920, 0.0f}, Case{2340, 1080, 1.0f}}) {
        SCOPED_TRACE(c.w);
        engine::Device::Global().SetScreenSize(c.w, c.h);
        // Clears the remembered match. Without this the second case would be given the value
        // worked out for the first screen.
        FrameWork::Utils::adjustor = -1;
        engine::Node* root = engine::Node::Create("UIRoot");
        root->AddComponent<engine::Canvas>();
        // Starts at 0.5, which neither case expects, so the final value must come from
        // MatchScreen. The upright screen gives 0, matching the width, and the wide one 1,
        // matching the height.
        auto* scaler = root->AddComponent<engine::CanvasScaler>(glm::vec2(1080, 1920), 0.5f);
        root->AddComponent<FrameWork::MatchScreen>();
        engine.Step(kFrame);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.expected);
    }
    engine::Device::Global().SetScreenSize(saved.width, saved.height);
    FrameWork::Utils::adjustor = -1;
}

} // namespace

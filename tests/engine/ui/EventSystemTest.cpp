// The event system: hit-test order, and the order of pointer events on clicks and drags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace {

using engine::PointerEventData;

// Writes every event it gets as "<event> <node>".
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin-drag"); }
    void OnDrag(PointerEventData& e) override { Add("drag " + std::to_string(static_cast<int>(e.delta.y))); }
    void OnEndDrag(PointerEventData&) override { Add("end-drag"); }

private:
    void Add(const std::string& what) { log_.push_back(what + " " + node().name()); }
    std::vector<std::string>& log_;
};

// Handles presses and clicks but no drags (so a parent can take the drag).
class ClickOnly : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IPointerClickHandler {
public:
    explicit ClickOnly(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(PointerEventData&) override { log_.push_back("down " + node().name()); }
    void OnPointerUp(PointerEventData&) override { log_.push_back("up " + node().name()); }
    void OnPointerClick(PointerEventData&) override { log_.push_back("click " + node().name()); }

private:
    std::vector<std::string>& log_;
};

class EventSystemTest : public uitest::UiFixture {
protected:
    EventSystemTest() { engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>(); }

    engine::Image* Picture(const std::string& name, glm::vec2 at, glm::vec2 size,
                           engine::Node* parent = nullptr) {
        return Box(name, at, size, parent)->node().AddComponent<engine::Image>();
    }
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<std::string> out;
        for (const auto& hit : engine::EventSystem::RaycastAll(engine, p)) {
            out.push_back(hit.node->name());
        }
        return out;
    }
    void Down(float x, float y) {
        engine::Input::PushPointerDown(x, y);
        Step();
    }
    void Move(float x, float y) {
        engine::Input::PushPointerMove(x, y);
        Step();
    }
    void Up(float x, float y) {
        engine::Input::PushPointerUp(x, y);
        Step();
    }
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, RaycastListsTopmostFirstAcrossCanvasesChildrenAndMasks) {
    // The canvas centre is (200, 400). Back holds Child; Mask clips Clipped to a 40 x 40 box.
    Picture("Back", {0, 0}, {200, 200});
    Picture("Child", {0, 0}, {50, 50}, canvasNode->Find("Back"));
    Picture("Late", {60, 0}, {50, 50});
    Picture("Ghost", {0, 0}, {300, 300})->raycastTarget = false;
    auto* mask = Box("Mask", {-80, 0}, {40, 40});
    mask->node().AddComponent<engine::RectMask>();
    Picture("Clipped", {0, 0}, {100, 100}, &mask->node());
    engine::Node* top = engine::Node::Create("Top");
    top->AddComponent<engine::Canvas>()->sortOrder = 1;
    Picture("Popup", {0, 100}, {60, 60}, top);

    struct Case {
        glm::vec2 point;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{200, 400}, {"Child", "Back"}},
        {{260, 400}, {"Late", "Back"}},
        {{200, 500}, {"Popup", "Back"}},
        {{120, 400}, {"Clipped", "Back"}},
        {{120, 435}, {"Back"}}, // inside Clipped's rect but outside its mask
        {{5, 5}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitNames(c.point), c.expected) << c.point.x << ", " << c.point.y;
    }
    // Inactive elements are not hit.
    top->SetActive(false);
    EXPECT_EQ(HitNames({200, 500}), (std::vector<std::string>{"Back"}));
}

TEST_F(EventSystemTest, ClickSendsEnterDownUpClickAndLeavingSendsExit) {
    Picture("A", {0, 0}, {100, 100})->node().AddComponent<Recorder>(log);
    Move(200, 400);
    Down(200, 400);
    Up(202, 401); // a small move is no drag
    Move(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "down A", "up A", "click A", "exit A"}));
}

// Asks, after the event system has handled the frame's pointer, who owns the frame's press (as the
// race's ball does before it starts the run).
class OwnerProbe : public engine::Component {
public:
    void Update() override {
        if (engine::Input::GetMouseButtonDown(0)) {
            engine::Node* owner = engine::EventSystem::current()->PressOwner();
            answers.push_back(owner != nullptr ? owner->name() : "none");
        }
    }
    std::vector<std::string> answers;
};

// A tap (press and release in one frame) on a button that hides or destroys itself on its click
// still belongs to the UI for whoever asks later in that frame; a tap beside it belongs to nobody.
TEST_F(EventSystemTest, APressIsOwnedByWhatWasUnderItWhenItWentDown) {
    Picture("Backdrop", {0, 0}, {400, 800})->raycastTarget = false;
    auto* hide = Picture("Hide", {0, 0}, {100, 100})->node().AddComponent<engine::Button>();
    hide->AddListener([hide] { hide->node().SetActive(false); });
    auto* gone = Picture("Gone", {0, 200}, {100, 100})->node().AddComponent<engine::Button>();
    gone->AddListener([this, gone] { engine.DestroyImmediate(gone->node()); });
    auto* probe = engine::Node::Create("Probe")->AddComponent<OwnerProbe>();
    Step();
    struct Tap {
        glm::vec2 down, up;
    };
    for (const Tap t : {Tap{{200, 400}, {200, 400}}, Tap{{200, 600}, {200, 600}}, Tap{{5, 5}, {5, 5}}}) {
        engine::Input::PushPointerDown(t.down.x, t.down.y);
        engine::Input::PushPointerUp(t.up.x, t.up.y);
        Step();
    }
    EXPECT_FALSE(hide->node().activeSelf());
    EXPECT_EQ(probe->answers, (std::vector<std::string>{"Hide", "Canvas", "none"}));
}

// A press that moves on within its frame goes to where it went down.
TEST_F(EventSystemTest, APressThatMovesWithinItsFrameGoesDownWhereItStarted) {
    Picture("A", {0, 0}, {100, 100})->node().AddComponent<ClickOnly>(log);
    Picture("B", {0, 200}, {100, 100})->node().AddComponent<ClickOnly>(log);
    engine::Input::PushPointerDown(200, 400);
    Move(200, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"down A"}));
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedElementDoesNotClick) {
    Picture("A", {0, 0}, {100, 100})->node().AddComponent<ClickOnly>(log);
    Picture("B", {0, 200}, {100, 100})->node().AddComponent<ClickOnly>(log);
    Down(200, 400);
    engine::Input::PushPointerMove(200, 600);
    Up(200, 600);
    EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A"}));
}

TEST_F(EventSystemTest, DragPastTheThresholdGoesToTheDragHandlerAndCancelsTheChildsClick) {
    auto* list = Picture("List", {0, 0}, {200, 200});
    list->node().AddComponent<Recorder>(log);
    Picture("Item", {0, 0}, {100, 50}, &list->node())->node().AddComponent<ClickOnly>(log);
    Down(200, 400);
    Move(200, 405); // under the 10-pixel threshold
    Move(200, 415);
    Move(200, 425);
    Up(200, 425);
    EXPECT_EQ(log, (std::vector<std::string>{"enter List", "down Item", "begin-drag List", "up Item",
                                             "drag 10 List", "drag 10 List", "end-drag List"}));
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameStillClick) {
    Picture("A", {0, 0}, {100, 100})->node().AddComponent<ClickOnly>(log);
    engine::Input::PushPointerDown(200, 400);
    engine::Input::PushPointerUp(200, 400);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"down A", "up A", "click A"}));
}

} // namespace

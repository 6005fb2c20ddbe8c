// What a player can see and press: texts under a dim, outside a mask, transparent or off the screen
// are not shown; a touch reaches an element only where nothing is drawn over it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"

namespace {

using engine::UiQuery;

// Builds small scenes on the fixture's 400 x 800 canvas and asks UiQuery what is visible and what
// a touch would reach. Positions are offsets from the parent's centre with y upwards, so {0, 300}
// on the canvas lies 100 below the top edge. Elements created later under the same parent are
// drawn over earlier ones, so the order of creation matters in these tests.
class UiQueryTest : public uitest::UiFixture {
protected:
    UiQueryTest() { engine::Node::Create("EventSystem")->AddComponent<engine::EventSystem>(); }

    // A button-like element: a picture that takes presses, with a label inside.
    engine::Node* Labelled(const std::string& name, const std::string& label, glm::vec2 at,
                           engine::Node* parent = nullptr) {
        engine::RectTransform* rt = Box(name, at, {120, 40}, parent);
        rt->node().AddComponent<engine::Image>();
        engine::RectTransform* text = Box("Label", {0, 0}, {120, 40}, &rt->node());
        // The label covers the whole picture and is drawn over it; as a raycast target it would
        // take the touches meant for the button.
        text->node().AddComponent<engine::Text>(label)->raycastTarget = false;
        return &rt->node();
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // A new query for each call, so the answer reflects the scene as it is now.
        const UiQuery ui(engine);
        for (const auto& s : ui.texts()) {
            out.push_back(s.label);
        }
        return out;
    }
};

TEST_F(UiQueryTest, ShowsTrimmedTextsInReadingOrder) {
    Labelled("C", "  Third ", {60, -100});
    Labelled("B", "Second", {60, 100});
    Labelled("A", "First\n", {-60, 100});
    // Created in the reverse of this order, so creation order cannot produce it: the higher row
    // comes first, and within it x -60 goes before 60.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"First", "Second", "Third"}));
}

TEST_F(UiQueryTest, HidesWhatAPlayerCannotSee) {
    engine::Node* under = Labelled("Under", "Under the dim", {0, 300});
    Labelled("Clear", "Clear", {0, 0});
    Labelled("Off", "Off the screen", {0, 1000});
    engine::Node* faded = Labelled("Faded", "Faded", {0, -100});
    faded->Find("Label")->GetComponent<engine::Text>()->SetAlpha(0.0f);
    engine::Node* flat = Labelled("Flat", "Scaled to nothing", {0, -200});
    flat->SetLocalScale({0.0f, 0.0f, 1.0f});
    engine::Node* hidden = Labelled("Hidden", "Hidden", {0, -300});
    hidden->SetActive(false);
    // A scroll view's masked viewport shows only what is inside it.
    engine::RectTransform* viewport = Box("Viewport", {0, 200}, {400, 60});
    viewport->node().AddComponent<engine::RectMask>();
    // The viewport spans y 170 to 230 on the canvas. This label spans 180 to 220 and is inside it;
    // the next is centred at 280, above its top edge.
    Labelled("Inside", "Inside", {0, 0}, &viewport->node());
    Labelled("Outside", "Outside", {0, 80}, &viewport->node());
    // A dim over the top part of the screen, drawn after the first label.
    engine::RectTransform* dim = Box("Dim", {0, 300}, {400, 100});
    dim->node().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.5f});
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Inside", "Clear"}));

    const UiQuery ui(engine);
    EXPECT_FALSE(ui.Reachable(*under));
    EXPECT_EQ(ui.CoveringAt(*under), &dim->node());
    EXPECT_TRUE(UiQuery::PathOf(dim->node()).ends_with("Canvas/Dim")) << UiQuery::PathOf(dim->node());
}

TEST_F(UiQueryTest, AnInvisibleCatcherHidesNoTextButTakesTheTouch) {
    engine::Node* button = Labelled("Button", "Press me", {0, 0});
    engine::RectTransform* catcher = Box("Catcher", {0, 0}, {400, 800});
    // With alpha 0 it draws nothing, yet as an active image it still takes touches across the
    // whole screen.
    catcher->node().AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
    const UiQuery ui(engine);
    EXPECT_EQ(ui.TextsShowing("Press me").size(), 1u);
    EXPECT_FALSE(ui.Reachable(*button));
    catcher->node().SetActive(false);
    EXPECT_TRUE(UiQuery(engine).Reachable(*button));
}

TEST_F(UiQueryTest, ANamedElementIsFoundOnlyWhereATouchReachesIt) {
    Labelled("Close", "", {100, 0});
    Labelled("Close", "", {-100, 0});
    engine::Node* covered = Labelled("Close", "", {0, -300});
    // Created after the third button and larger than it, 200 x 100 over 120 x 40, so no part of
    // that button stays free.
    Box("Card", {0, -300}, {200, 100})->node().AddComponent<engine::Image>();
    const auto named = UiQuery(engine).ReachableNamed("Close");
    ASSERT_EQ(named.size(), 2u);
    // The right-hand button was created first, yet the left one is expected first: results are
    // ordered by place on the screen.
    EXPECT_LT(UiQuery::ScreenBox(*named[0]).x, UiQuery::ScreenBox(*named[1]).x);
    EXPECT_NE(named[0], covered);
    EXPECT_NE(named[1], covered);
}

} // namespace

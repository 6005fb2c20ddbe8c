// The shared UI pieces: their labels' faces, effects and overflow, the switch's knob follows its
// state, the slider's knob keeps its size, progress and badges, counters' numbers, the pop-up
// motion and the finger's loop, on a manual 60 fps clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/kit/UiKit.h"
#include "ui/kit/Words.h"

namespace {

// Builds a fresh engine, a portrait screen and a root canvas for each test, then hangs kit pieces
// under that root and reads back their nodes and components. Time moves only through Step, so a
// test can look at a piece's start state, advance an exact number of frames and look again. The
// screen size is set before the canvas is created. The engine is a member, so it exists before the
// constructor's body makes the first node.
class UiKit : public ::testing::Test {
protected:
    UiKit() {
        engine::Screen::SetSize(1080, 1920);
        root = engine::Node::Create("Root");
        root->AddComponent<engine::Canvas>();
    }
    // Advances the clock by whole frames of 1/60 s, so 12 frames are 0.2 s; the durations in the
    // tests are counted this way.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0 / 60.0);
        }
    }
    engine::Engine engine;
    engine::Node* root = nullptr;
};

TEST_F(UiKit, SwitchShowsItsStateAndSlidesItsKnobWhenFlipped) {
    // Both start states are tried, so the knob is seen sliding in each direction. The two switches
    // share the root, but each is searched from its own node.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        engine::Toggle* sw = uikit::Switch(root, on);
        engine::Node& n = sw->node();
        auto* knob = n.Find("Knob")->GetComponent<engine::RectTransform>();
        auto* track = n.Find("On")->GetComponent<engine::Image>();
        EXPECT_EQ(sw->isOn(), on);
        EXPECT_EQ(track->enabled(), on);
        EXPECT_FLOAT_EQ(knob->anchoredPosition().x, on ? 38.0f : -38.0f);

        engine::PointerEventData click;
        // The handler is called directly with a default event, so neither hit testing nor the
        // pointer's position plays a part.
        sw->OnPointerClick(click);
        Step(12); // the slide takes 0.15 s
        EXPECT_EQ(sw->isOn(), !on);
        EXPECT_EQ(track->enabled(), !on);
        EXPECT_NEAR(knob->anchoredPosition().x, on ? -38.0f : 38.0f, 1e-3f);
    }
}

TEST_F(UiKit, SliderKnobKeepsItsSizeAndProgressFillFollowsItsValue) {
    engine::Slider* slider = uikit::MakeSlider(root, 400, 0.25f);
    // No frame has run since the slider was made, so the layout is computed by hand before the
    // knob's rect is read.
    engine::Canvas::RootCanvases(engine)[0]->UpdateLayout();
    auto* knob = slider->handleRect.Get();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->rect().size(), glm::vec2(76, 80));
    // The fill is sized by its right anchor: a value of 0.25 puts it a quarter of the way across
    // its parent.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.25f);

    uikit::ProgressBar* bar = uikit::MakeProgressBar(root, 300, 0.5f);
    struct Case {
        float set, shown;
        bool fillActive;
    };
    // One bar goes through the cases in order. 1.7 is clamped to 1 and -1 to 0, where the fill is
    // switched off entirely; the last case, 0.1, then proves that the fill comes back on.
    for (const Case& c :
         {Case{0.5f, 0.5f, true}, Case{1.7f, 1.0f, true}, Case{-1.0f, 0.0f, false}, Case{0.1f, 0.1f, true}}) {
        SCOPED_TRACE(c.set);
        bar->SetValue(c.set);
        EXPECT_FLOAT_EQ(bar->value(), c.shown);
        EXPECT_FLOAT_EQ(bar->fill->anchorMax().x, c.shown);
        EXPECT_EQ(bar->fill->node().activeSelf(), c.fillActive);
    }
}

TEST_F(UiKit, NumbersOnBadgesCountersAndDigits) {
    struct Case {
        int number;
        const char* text;
        float width;
    };
    // The width grows by 22 for each character after the first: 60, 82, 104. 120 is drawn as
    // "99+", so it gets the width of three characters.
    for (const Case& c : {Case{3, "3", 60}, Case{42, "42", 82}, Case{120, "99+", 104}}) {
        engine::Text* label = uikit::Badge(root, c.number);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_FLOAT_EQ(label->node().parent()->GetComponent<engine::RectTransform>()->sizeDelta().x,
                        c.width);
    }
    // 999 and 1000 stand on either side of the first comma, 1234567 needs two, and -4500 shows
    // that the minus sign does not count as a digit of a group.
    for (const auto& [amount, text] : {std::pair<std::int64_t, const char*>{0, "0"},
                                       {999, "999"},
                                       {1000, "1,000"},
                                       {12480, "12,480"},
                                       {1234567, "1,234,567"},
                                       {-4500, "-4,500"}}) {
        EXPECT_EQ(uikit::GroupThousands(amount), text);
    }
    engine::RectTransform* counter = uikit::CurrencyCounter(root, uikit::Currency::Gem, 320);
    EXPECT_EQ(counter->node().Find("Amount/Label")->GetComponent<engine::Text>()->text(), "320");
    EXPECT_EQ(counter->node().Find("Icon")->GetComponent<engine::Image>()->sprite(), "UI/Common/gem");

    engine::RectTransform* digits = uikit::Digits(root, 1280, 84);
    // One child per digit, the most significant first: 1280 gives four, and child 3 is the final
    // 0. The count must hold before that child is fetched.
    ASSERT_EQ(digits->node().ChildCount(), 4);
    EXPECT_EQ(digits->node().GetChild(3)->GetComponent<engine::Image>()->sprite(), "UI/Common/Digits/0");
}

// Every text of a piece, in tree order.
std::vector<engine::Text*> TextsUnder(engine::Node& n) {
    std::vector<engine::Text*> out;
    // The node's own text goes in before those of its children, which the recursion appends in
    // child order.
    if (auto* t = n.GetComponent<engine::Text>()) {
        out.push_back(t);
    }
    for (int i = 0; i < n.ChildCount(); ++i) {
        for (engine::Text* t : TextsUnder(*n.GetChild(i))) {
            out.push_back(t);
        }
    }
    return out;
}

TEST_F(UiKit, LabelsTakeTheirFaceEffectsAndOverflowFromTheirRole) {
    using engine::FontRole;
    using engine::TextOverflow;
    struct Case {
        const char* piece;
        engine::Node* node;
        FontRole role;
        bool shadow, outlined;
        TextOverflow overflow;
    };
    engine::Node* row = &uikit::Element(root, "Row", {400, 110})->node();
    // The pieces are all built under one root before the checks start, so each case names the node
    // to search from. For the badge and the row that is the label's parent, so that a second text
    // beside the label would be counted too. The reward button shares the primary button's face
    // but has neither shadow nor outline.
    const Case cases[] = {
        {"title plate", &uikit::Panel(root, {900, 1200}, 3)->node(), FontRole::Display, true, true,
         TextOverflow::Shrink},
        {"primary button",
         &uikit::MakeButton(
              root, {.style = uikit::ButtonStyle::Primary, .word = uikit::kWordStart, .size = {360, 136}})
              ->node(),
         FontRole::Display, true, true, TextOverflow::Shrink},
        {"reward button",
         &uikit::MakeButton(
              root, {.style = uikit::ButtonStyle::Reward, .word = uikit::kWordFree, .size = {360, 136}})
              ->node(),
         FontRole::Display, false, false, TextOverflow::Shrink},
        {"counter", &uikit::CurrencyCounter(root, uikit::Currency::Coin, 12480)->node(), FontRole::Display,
         true, true, TextOverflow::Overflow},
        {"badge", uikit::Badge(root, 7)->node().parent(), FontRole::Display, true, true,
         TextOverflow::Overflow},
        {"row", uikit::Label(row, 24, uikit::style::Row(engine::Color::Black()))->node().parent(),
         FontRole::Body, false, false, TextOverflow::Ellipsis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        const std::vector<engine::Text*> texts = TextsUnder(*c.node);
        // One text per label: the shadow is the text's own, not a second copy under it.
        ASSERT_EQ(texts.size(), 1u);
        const engine::Text* t = texts.back();
        EXPECT_EQ(t->fontRole, c.role);
        EXPECT_EQ(t->shadow, c.shadow);
        EXPECT_EQ(t->outlineWidth > 0.0f, c.outlined);
        EXPECT_EQ(t->overflow, c.overflow);
        // What shrinks or ends with "…" keeps to one line.
        EXPECT_EQ(t->wrap, c.overflow == TextOverflow::Overflow);
        // The offset is checked only where a shadow is expected; y points up, so a shadow below
        // has a negative y.
        if (c.shadow) {
            EXPECT_LT(t->shadowOffset.y, 0.0f) << "the shadow falls below";
            EXPECT_FLOAT_EQ(t->shadowOffset.x, 0.0f);
        }
    }
}

TEST_F(UiKit, PopUpsGrowInOverTheirDimAndShrinkOutThenGo) {
    engine::Image* dim = uikit::Backdrop(root);
    engine::Image* panel = uikit::Panel(root, {900, 1200}, 0);
    engine::Node* popup = &panel->node();
    // PopIn applies its start state at once: the scale and the dim's alpha are checked before any
    // frame runs.
    uikit::PopIn(popup, dim);
    EXPECT_FLOAT_EQ(popup->localScale().x, 0.8f);
    EXPECT_FLOAT_EQ(dim->color.a, 0.0f);
    Step(8);
    EXPECT_GT(popup->localScale().x, 1.0f) << "OutBack overshoots on the way";
    // With the 8 frames before, this makes 18, or 0.3 s, by which time the overshoot has settled
    // back to exactly full size.
    Step(10);
    EXPECT_NEAR(popup->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(dim->color.a, 0.6f, 1e-4f);

    bool gone = false;
    // The callback must wait for the end of the motion: it has not run after 6 frames (0.1 s) but
    // has after 12 (0.2 s). Here it only sets a flag and destroys nothing, so both nodes can still
    // be read afterwards. The way out ends at a scale of 0.9, not at the 0.8 where the way in
    // began.
    uikit::PopOut(popup, dim, [&] { gone = true; });
    Step(6);
    EXPECT_FALSE(gone);
    Step(6);
    EXPECT_TRUE(gone);
    EXPECT_NEAR(popup->localScale().x, 0.9f, 1e-4f);
    EXPECT_NEAR(dim->color.a, 0.0f, 1e-4f);
}

TEST_F(UiKit, FingerHintTapsAndItsRingSpreadsOncePerPeriod) {
    uikit::FingerHint* hint = uikit::MakeFingerHint(root, {0, 0});
    // The resting place is taken before the first frame, as the reference for both later checks.
    const glm::vec2 up = hint->hand->anchoredPosition();
    EXPECT_FLOAT_EQ(hint->ring->color.a, 0.0f);
    Step(24); // 0.4 s: pressed, the ring just out
    EXPECT_LT(hint->hand->anchoredPosition().x, up.x);
    EXPECT_GT(hint->ring->color.a, 0.5f);
    // 24 and 48 frames make 72, or 1.2 s. The half-unit tolerance allows for the loop being
    // sampled slightly off its turning point.
    Step(48); // a whole period later than the start: back up
    EXPECT_NEAR(hint->hand->anchoredPosition().x, up.x, 0.5f);
}

} // namespace

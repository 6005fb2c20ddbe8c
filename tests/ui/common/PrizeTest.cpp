// The kit's title plates, price tags, count chips and the reward card, measured with a font of round
// numbers (Latin glyphs 10 units wide), on a manual clock.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FakeFont.h"
#include "engine/ui/FontSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/kit/Prize.h"
#include "ui/kit/UiKit.h"

namespace {

class Prize : public ::testing::Test {
protected:
    Prize() {
        engine::Screen::SetSize(1080, 1920);
        engine::FontSource::SetGlobal(std::make_unique<uitest::FakeFont>());
        root = engine::Node::Create("Root");
        root->AddComponent<engine::Canvas>();
    }
    ~Prize() override { engine::FontSource::SetGlobal(nullptr); }
    engine::Engine engine;
    engine::Node* root = nullptr;
};

float Width(engine::Node* n) {
    return n->GetComponent<engine::RectTransform>()->sizeDelta().x;
}

// The plate is as wide as its title needs with 56 clear of each round end, from 440 up to the
// card's width less 200; past that the title shrinks inside it.
TEST_F(Prize, ATitlePlateGrowsWithItsTextUpToThePanelAndFollowsAChange) {
    engine::Image* panel = uikit::Panel(root, {uikit::kPopupWidth, 800}, 3);
    engine::Node* title = panel->node().Find("Title");
    auto* text = panel->node().Find("Title/Text/Label")->GetComponent<engine::Text>();
    struct Case {
        std::string text;
        float width;
    };
    const Case cases[] = {
        {"Gifts", 440},                                   // 50 + 112 is under the least
        {std::string(50, 'a'), 500 + 112},                // grows
        {std::string(80, 'a'), uikit::kPopupWidth - 200}, // stops short of the close button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        text->SetText(c.text);
        engine.Step(1.0 / 60.0);
        EXPECT_FLOAT_EQ(Width(title), c.width);
    }
    EXPECT_EQ(text->overflow, engine::TextOverflow::Shrink) << "only the longest shrinks";
}

// Coin and amount sit side by side, centred together, whatever the amount's length.
TEST_F(Prize, APriceTagCentresItsCoinAndAmountTogether) {
    engine::Text* amount = uikit::PriceTag(root, {.size = {400, 80}, .coinSize = 60});
    auto* coin = root->Find("Price/Coin")->GetComponent<engine::RectTransform>();
    auto* box = root->Find("Price/Amount")->GetComponent<engine::RectTransform>();
    for (const char* price : {"200", "10 per spin"}) {
        SCOPED_TRACE(price);
        amount->SetText(price);
        engine.Step(1.0 / 60.0);
        const float left = coin->anchoredPosition().x - 30.0f;
        const float right = box->anchoredPosition().x + box->sizeDelta().x / 2.0f;
        EXPECT_NEAR(left + right, 0.0f, 1e-3f) << "the pair is centred";
        EXPECT_NEAR(box->anchoredPosition().x - box->sizeDelta().x / 2.0f - (left + 60.0f), 12.0f, 1e-3f)
            << "the amount follows the coin after the gap";
    }
}

TEST_F(Prize, AmountsAreWrittenInTheNumberForm) {
    EXPECT_EQ(uikit::PlusAmount(4800), "+4,800");
    EXPECT_EQ(uikit::PlusAmount(25), "+25");
    EXPECT_EQ(uikit::TimesCount(1000000), "×1,000,000");
}

// Each prize has its picture, amount and name; only the lone prize shows its amount large, the
// others carry a chip that widens with its text.
TEST_F(Prize, TheRewardCardHasSixPrizePlacesAndCollect) {
    uikit::RewardCard card = uikit::MakeRewardCard(*root);
    ASSERT_EQ(card.prizes.size(), 6u);
    EXPECT_EQ(card.collect->node().name(), "BtnCollect");
    EXPECT_NE(card.card->Find("Rays"), nullptr);
    EXPECT_EQ(card.prizes[0].amount->node().parent()->name(), "Amount") << "large, under the picture";
    EXPECT_GT(card.prizes[0].amount->fontSize, 100);
    engine::Node* chip = card.prizes[3].amount->node().parent();
    EXPECT_EQ(chip->name(), "Count");
    EXPECT_EQ(chip->parent(), &card.prizes[3].picture->node()) << "the chip hangs on its own item";
    card.prizes[3].amount->SetText("×10");
    engine.Step(1.0 / 60.0);
    const float narrow = Width(chip);
    card.prizes[3].amount->SetText("30 min");
    engine.Step(1.0 / 60.0);
    EXPECT_GT(Width(chip), narrow);
    // Names and numbers on the cream card are navy, without the white outline.
    EXPECT_FLOAT_EQ(card.prizes[1].name->outlineWidth, 0.0f);
    EXPECT_EQ(card.prizes[1].name->color, uikit::colour::Hex(uikit::colour::kNavy));
}

} // namespace

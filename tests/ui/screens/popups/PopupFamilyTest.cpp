// Every pop-up is one of a family: the same card width, and — where it can be left — the round
// close in the same place on its card's top-right corner, which the back key presses.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/ScreenWorld.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/race/GameSceneUI.h"

namespace {

class PopupFamily : public screentest::ScreenTest {};

// Searches the whole subtree by node name and returns the first match, or null when there is none;
// callers depend on the null to tell that a pop-up has no close button.
engine::RectTransform* RectNamed(engine::Node& root, const std::string& name) {
    for (engine::RectTransform* rt : root.GetComponentsInChildren<engine::RectTransform>(true)) {
        if (rt->node().name() == name) {
            return rt;
        }
    }
    return nullptr;
}

TEST_F(PopupFamily, EveryPopUpIsOneWidthAndThoseThatCanBeLeftCloseInOnePlace) {
    Seed();
    Start();
    struct Case {
        // The template path, and whether the player can leave the pop-up by a round close button.
        const char* path;
        bool leavable;
    };
    const Case cases[] = {
        {"UI/Panel/MallBox", true},
        {"UI/Panel/BuySkinBox", true},
        {"UI/Panel/NotEnoughGoldBox", true},
        {"UI/Panel/GiftBoxPanel", true},
        {"UI/Panel/PlayGiftPanel", true},
        {"UI/Panel/WheelPanel", true},
        {"UI/Panel/SettingPanel", true},
        {"UI/Panel/QuitBox", true},
        {"UI/Panel/SelectedCountryBox", true},
        {"UI/Panel/VoteBoxPanel", true},
        {"UI/Panel/RankPanel", true},
        {"UI/Panel/GetItemPanel", false},
        {"UI/Panel/JoinCountryBoxPanel", false},
        {GameSceneUI::kRecoverBoxPath, false},
        {GameSceneUI::kFailBoxPath, false},
        {GameSceneUI::kSuccessBoxPath, false},
        {GameSceneUI::kFirstSuccessBoxPath, false},
        {RacePause::kPausePanelPath, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Checked before instantiating, so a missing template is reported under its own path. A
        // failed ASSERT ends the whole test, and the cases after it don't run.
        ASSERT_TRUE(engine::Templates::Has(c.path));
        engine::Node* popup = engine::Instantiate(c.path);
        engine::RectTransform* card = RectNamed(*popup, "Card");
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->sizeDelta().x, uikit::kPopupWidth);
        engine::RectTransform* close = RectNamed(*popup, "BtnClose");
        // Works both ways: a leavable pop-up without the button fails, and so does one that must
        // be answered but has it.
        EXPECT_EQ(close != nullptr, c.leavable);
        if (close != nullptr) {
            // The offset below is measured from the parent's corner, so it only means the same
            // place on every pop-up if the button hangs directly on the card.
            EXPECT_EQ(close->node().parent(), &card->node()) << "on the card";
            // Anchor (1, 1) is the parent's top-right corner, so the (24, 24) checked next pushes
            // the button outwards, right and up.
            EXPECT_EQ(close->anchorMin(), glm::vec2(1, 1));
            EXPECT_EQ(close->anchoredPosition(), glm::vec2(24, 24)) << "24 out over the top-right corner";
            EXPECT_NE(close->node().GetComponent<engine::Button>(), nullptr);
        }
        // Destroyed before the next case, so the pop-ups don't pile up in the world.
        engine::DestroyImmediate(popup);
    }
}

} // namespace

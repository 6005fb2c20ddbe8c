// The settings pop-up through the real event system, its switches, and the two tips.

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "bridge/AllSdkManager.h"
#include "engine/Device.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/ThemePalette.h"
#include "scenes/TrackTemplates.h"
#include "track/RoadObj_Logic.h"
#include "ui/ScreenWorld.h"
#include "ui/common/UIWordItem.h"
#include "ui/screens/main/MainScene.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/settings/SettingPanel.h"
#include "ui/screens/settings/SwitchItem.h"
#include "ui/screens/settings/SwitchLanguageItem.h"
#include "ui/screens/tips/NetworkTipsPanel.h"
#include "ui/screens/tips/NoADSTipsPanel.h"
#include "ui/screens/tips/SaveTipsPanel.h"
#include <sqlite3.h>

namespace {

// Fixture for the pop-up's tests. It starts the app on a seeded store, opens the pop-up over the
// main scene and keeps a raw pointer to it. Calling Start() again within a test is a restart on
// the same store, after which the panel has to be looked up anew.
class SettingPanelTest : public screentest::ScreenTest {
protected:
    // The values are seeded before Start(), so the app reads them as left by an earlier run. The
    // test's own seed runs last and can therefore replace the level 4 set here.
    void OpenSettings(const std::function<void(engine::Prefs&)>& seed = {}) {
        Seed([&](engine::Prefs& p) {
            p.SetInt("curLevelID", 4);
            if (seed) {
                seed(p);
            }
        });
        Start();
        world->Load("MainScene");
        world->hub->ShowSettingBox();
        world->Frame();
        world->Frame();
        panel = engine::FindObjectOfType<SettingPanel>();
        ASSERT_NE(panel, nullptr);
    }
    // The knob's place tells the switch's state: at oriPos.x it is on, at oriPos.x + moveX it is
    // off.
    static float KnobX(SwitchItem& sw) { return sw.switchSlider->localPosition().x; }
    SettingPanel* panel = nullptr;
};

// Two settings are seeded against their defaults, while the effect switch and the language are
// left unseeded. One opening thus checks both stored values and defaults.
TEST_F(SettingPanelTest, OpensWithTheStoredSettings) {
    OpenSettings([](engine::Prefs& p) {
        p.SetInt("isShakeOn", 0);
        p.SetFloat("musicProgress", 0.3f);
    });
    SwitchItem& shake = *panel->shakeObj;
    SwitchItem& effect = *panel->effectObj;
    EXPECT_FALSE(shake.isOn);
    EXPECT_EQ(shake.statusText->text(), "OFF");
    // The knob must already stand at its off place when the pop-up opens, without a press to move
    // it there.
    EXPECT_FLOAT_EQ(KnobX(shake), shake.oriPos.x + shake.moveX);
    EXPECT_TRUE(effect.isOn);
    EXPECT_EQ(effect.statusText->text(), "ON");
    EXPECT_FLOAT_EQ(KnobX(effect), effect.oriPos.x);
    EXPECT_FLOAT_EQ(panel->musicSlider->value(), 0.3f);
    EXPECT_EQ(panel->languageDropDown->value(), 0);
    EXPECT_EQ(panel->languageDropDown->captionText->text(), "English");
}

// A press flips isOn and the hub's flag at once, but the label follows when the knob arrives. Had
// the second press counted too, isOn would be back to true here.
TEST_F(SettingPanelTest, ASwitchIgnoresPressesWhileItsKnobMoves) {
    OpenSettings();
    SwitchItem& sw = *panel->effectObj;
    engine::Node& track = sw.node();
    world->Click(track);
    world->Click(track); // within the 0.2 s move
    EXPECT_FALSE(sw.isOn);
    EXPECT_FALSE(world->hub->isEffectOn);
    EXPECT_EQ(sw.statusText->text(), "ON") << "the label changes when the knob stops";
    // This lets the move finish. From then on the switch takes presses again, so the next click
    // turns it back on.
    world->Run(0.2);
    EXPECT_EQ(sw.statusText->text(), "OFF");
    EXPECT_NEAR(KnobX(sw), sw.oriPos.x + sw.moveX, 1e-3);
    world->Click(track);
    EXPECT_TRUE(sw.isOn);
    EXPECT_TRUE(world->hub->isEffectOn);
}

// Every setting is changed through the pointer, then the app is started again without seeding, so
// the values found afterwards can come only from what the first run stored.
TEST_F(SettingPanelTest, SettingsAreKeptAcrossARestart) {
    OpenSettings();
    world->Click(panel->shakeObj->node());
    world->Run(0.3);
    world->Click(panel->effectObj->node());
    world->Run(0.3);
    // The slider from the pointer: three quarters along.
    engine::Canvas::UpdateAllLayouts(world->engine());
    // The rectangle is read after the layout pass, because the click is computed from it: a slider
    // starting at x = 100 and 400 wide would be pressed at x = 400, giving 0.75.
    const engine::Rect r = panel->musicSlider->GetComponent<engine::RectTransform>()->ScreenRect();
    world->ClickAt(r.x + r.width * 0.75f, r.y + r.height / 2);
    EXPECT_NEAR(world->hub->musicProgress, 0.75f, 0.01f);
    // The language list names each language in its own words; choosing one switches the texts.
    world->Click(panel->languageDropDown->node());
    engine::Node* list = panel->languageDropDown->list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ChildCount(), 3);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        names.push_back(list->GetChild(i)->Find("Label")->GetComponent<engine::Text>()->text());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"English", "中文", "日本語"}));
    // The entry in use takes its colour.
    world->Frame();
    // English, entry 0, is still the language in use at this point, so it has the selected colour
    // and Japanese, entry 2, the other one.
    auto* first = list->GetChild(0)->GetComponent<SwitchLanguageItem>();
    auto* third = list->GetChild(2)->GetComponent<SwitchLanguageItem>();
    EXPECT_EQ(first->contentText->color, first->selectedColor);
    EXPECT_EQ(third->contentText->color, third->unSelectColor);
    world->Click(*list->GetChild(2));
    EXPECT_EQ(world->hub->languageID, LocalLanguage::Japanese);
    // Choosing a language must leave the player in the main scene.
    EXPECT_EQ(engine::FindObjectOfType<MainScene>() == nullptr, false);

    // No Seed() here: the second start has to read the store as the clicks above left it.
    Start();
    EXPECT_FALSE(world->hub->isShakeOn);
    EXPECT_FALSE(world->hub->isEffectOn);
    EXPECT_NEAR(world->hub->musicProgress, 0.75f, 0.01f);
    EXPECT_EQ(world->hub->languageID, LocalLanguage::Japanese);
    world->Load("MainScene");
    world->hub->ShowSettingBox();
    world->Run(0.1);
    panel = engine::FindObjectOfType<SettingPanel>();
    // The label proves two things at once: the switch stayed off, and the pop-up was built in the
    // stored language.
    EXPECT_EQ(panel->shakeObj->statusText->text(), "オフ");
    EXPECT_EQ(panel->effectObj->statusText->text(), "オフ");
    EXPECT_NEAR(panel->musicSlider->value(), 0.75f, 0.01f);
    EXPECT_EQ(panel->languageDropDown->captionText->text(), "日本語");
}

// The ghost (on by default) and reduced motion (off by default) open as stored, and a press on
// either is stored and kept across a restart.
TEST_F(SettingPanelTest, TheGhostAndReducedMotionSwitchesAreStoredAndKept) {
    // Reduced motion is seeded on, against its default, so both switches open on and one press
    // turns each off. After the restart, the ghost's off differs from its default, and reduced
    // motion's off shows that the seeded 1 was overwritten.
    OpenSettings([](engine::Prefs& p) { p.SetInt("isReducedMotion", 1); });
    EXPECT_TRUE(panel->ghostObj->isOn);
    EXPECT_TRUE(panel->motionObj->isOn);
    EXPECT_EQ(panel->motionObj->statusText->text(), "ON");
    world->Click(panel->ghostObj->node());
    world->Run(0.3);
    world->Click(panel->motionObj->node());
    world->Run(0.3);
    EXPECT_FALSE(world->hub->isGhostOn);
    EXPECT_FALSE(world->hub->isReducedMotion);

    Start();
    EXPECT_FALSE(world->hub->isGhostOn);
    EXPECT_FALSE(world->hub->isReducedMotion);
    world->Load("MainScene");
    world->hub->ShowSettingBox();
    world->Run(0.1);
    panel = engine::FindObjectOfType<SettingPanel>();
    EXPECT_EQ(panel->ghostObj->statusText->text(), "OFF");
    EXPECT_EQ(panel->motionObj->statusText->text(), "OFF");
}

// Closing is checked a frame after the click. The HintPanel itself stays in the scene, but its
// background must be hidden along with the pop-up.
TEST_F(SettingPanelTest, TheCloseButtonClosesThePopUp) {
    OpenSettings();
    world->Click(*panel->node().Find("Card/BtnClose"));
    world->Frame();
    EXPECT_EQ(engine::FindObjectOfType<SettingPanel>(), nullptr);
    EXPECT_FALSE(engine::FindObjectOfType<HintPanel>()->bg->activeSelf());
}

// The colour-vision list speaks the player's language, a choice is stored and kept across a
// restart, the road's objects are built in its colours, and a stored number the game does not
// know opens as the standard colours.
TEST_F(SettingPanelTest, TheColourVisionListIsStoredAndColoursTheRoad) {
    // The list has three entries, 0 to 2, so a stored 7 matches none of them.
    OpenSettings([](engine::Prefs& p) { p.SetInt("colourVision", 7); });
    EXPECT_EQ(world->hub->colourVision, ColourVision::Standard);
    EXPECT_EQ(panel->colourDropDown->captionText->text(), "Standard");
    world->Click(panel->colourDropDown->node());
    engine::Node* list = panel->colourDropDown->list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->ChildCount(), 3);
    world->Click(*list->GetChild(1));
    EXPECT_EQ(world->hub->colourVision, ColourVision::RedGreen);
    EXPECT_EQ(panel->colourDropDown->captionText->text(), "Red-green");

    // A new language renames the choices.
    world->Click(panel->languageDropDown->node());
    world->Click(*panel->languageDropDown->list()->GetChild(1));
    ASSERT_EQ(world->hub->languageID, LocalLanguage::Chinese);
    EXPECT_EQ(panel->colourDropDown->captionText->text(), "红绿色弱");

    // The road pieces are built straight from their templates, without loading a race, so the
    // templates are registered here first.
    RegisterTrackTemplates();
    // Each pair names a template and the child whose material carries the colour: the pad of a
    // speed cell and the coin of a gold cell.
    for (const auto& [kind, part] : {std::pair{"Speed_Cell", "Pad"}, std::pair{"Gold_Cell", "Coin"}}) {
        engine::Node* pad = engine::Instantiate(RoadObj_Logic::TemplatePath(5, kind));
        ASSERT_NE(pad, nullptr) << kind;
        const ThemePalette colours = ThemePalette::Of(RoadSkin::Science, ColourVision::RedGreen);
        // The material holds the palette colour after Lifted(), so the expected value goes through
        // it as well. The string_view makes the comparison one of text, not of pointers.
        EXPECT_EQ(
            pad->Find(part)->GetComponent<engine::MeshRenderer>()->material.color(),
            ThemePalette::Lifted(std::string_view(kind) == "Gold_Cell" ? colours.gold : colours.speedPad))
            << kind;
    }

    // Entry 1 must now be stored in place of the seeded 7, and the list must open on it.
    Start();
    EXPECT_EQ(world->hub->colourVision, ColourVision::RedGreen);
    world->Load("MainScene");
    world->hub->ShowSettingBox();
    world->Run(0.1);
    panel = engine::FindObjectOfType<SettingPanel>();
    EXPECT_EQ(panel->colourDropDown->value(), 1);
}

// Fixture for the tips, which are already present in the "Loading" scene. The set-up is in the
// constructor, where googletest's ASSERT macros cannot be used, so the test that needs net checks
// it for null itself.
class TipsTest : public screentest::ScreenTest {
protected:
    TipsTest() {
        Seed();
        Start();
        world->Load("Loading");
        net = engine::FindObjectOfType<NetworkTipsPanel>();
    }
    // Sets the reported network state, then lets the given time pass in steps of 0.1 s. The state
    // holds until the next call.
    void Network(bool up, double seconds) {
        engine::Device::Global().SetNetworkReachableOverride(up);
        world->Run(seconds, 0.1);
    }
    NetworkTipsPanel* net = nullptr;
};

// The network is down for 8 + 8 = 16 s in all, but the second up between them restarts the count,
// so no tip is due yet.
TEST_F(TipsTest, TheNetworkTipNeedsMoreThanTenSecondsWithoutABreak) {
    ASSERT_NE(net, nullptr);
    Network(false, 8);
    Network(true, 1);
    Network(false, 8);
    EXPECT_FALSE(net->isShowBox);
    EXPECT_FALSE(net->root->activeSelf());
    // The second outage now lasts 8 + 3.05 = 11.05 s without a break, which is past the ten
    // seconds.
    Network(false, 3.05);
    EXPECT_TRUE(net->isShowBox);
    EXPECT_TRUE(net->root->activeInHierarchy());
    Network(true, 2);
    EXPECT_TRUE(net->root->activeInHierarchy()) << "it stays once shown";
}

// Coming back to "Loading" must not add a second copy beside the one that lived through the scene
// change.
TEST_F(TipsTest, TipsLiveAcrossScenesOneOfEach) {
    world->Load("MainScene");
    world->Load("Loading");
    EXPECT_EQ(engine::FindObjectsOfType<NetworkTipsPanel>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<NoADSTipsPanel>(true).size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<UserManager>(true).size(), 1u);
}

TEST_F(TipsTest, AFailedRewardedAdvertShowsTheNoAdsTipUntilClosed) {
    ASSERT_NE(NoADSTipsPanel::Ins, nullptr);
    // ShowNoADSTipsPanel is a hook that must be set before it can be called. The test calls it
    // directly and runs no advert.
    ASSERT_TRUE(AllSdkManager::ShowNoADSTipsPanel);
    AllSdkManager::ShowNoADSTipsPanel();
    engine::Node* root = NoADSTipsPanel::Ins->root.Get();
    EXPECT_TRUE(root->activeInHierarchy());
    world->Click(*root->Find("Card/Button"));
    EXPECT_FALSE(root->activeSelf());
}

} // namespace

// Another program holds the store while the player earns a coin: the tip says so in the player's
// language, once per run; the coin is kept and written when the store is free again.
TEST_F(TipsTest, AStoreThatCannotBeWrittenShowsTheSaveTipOncePerRun) {
    auto* save = engine::FindObjectOfType<SaveTipsPanel>();
    ASSERT_NE(save, nullptr);
    ASSERT_NE(save->words.Get(), nullptr);
    // With the store free, a second passes without the tip, so its later appearance is down to the
    // lock.
    world->Run(1.0, 0.1);
    EXPECT_FALSE(save->root->activeSelf());

    const int gold = world->hub->goldCnt;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir.File("prefs.db").c_str(), &other), SQLITE_OK);
    // SQLite takes the exclusive lock at once, and until this connection commits no other
    // connection can write to the file.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    world->hub->ChangeGold(1);
    world->Run(1.0, 0.1);
    EXPECT_TRUE(save->root->activeInHierarchy());
    EXPECT_EQ(save->words->node().GetComponent<engine::Text>()->text(),
              "Progress cannot be saved: another program is using the game's data");
    world->Click(*save->root->Find("Card/Button"));
    EXPECT_FALSE(save->root->activeSelf());
    // The lock is still held, so this coin cannot be written either, yet the tip that was closed
    // must stay closed.
    world->hub->ChangeGold(1);
    world->Run(1.0, 0.1);
    EXPECT_FALSE(save->root->activeSelf()) << "once per run";

    // The lock has to go before the flush, which would otherwise meet the same busy store.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(engine::PlayerPrefs::Flush());
    // Both coins earned under the lock arrive: a balance of 10 beforehand would be stored as 12.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("goldCnt"), gold + 2);
}

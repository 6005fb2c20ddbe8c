// The pop-up host: every row of its event table, the background, and the gift-offer bookkeeping.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "engine/core/Templates.h"
#include "ui/ScreenWorld.h"
#include "ui/common/PanelInit.h"
#include "ui/screens/popups/HintPanel.h"

namespace {

// A stand-in pop-up that takes every form of InitInfo and remembers what it was given.
class StandInBox : public engine::Component,
                   public IPanelInitId,
                   public IPanelInitMallItem,
                   public IPanelInitGiftItem,
                   public IPanelInitItemCount {
public:
    // Each overload writes its own prefix, so a row's expected text shows which form the host
    // called as well as the value it passed; InitInfo(3, 5) leaves "count 3 5", InitInfo(3) would
    // leave "id 3".
    void InitInfo(int id) override { got = "id " + std::to_string(id); }
    void InitInfo(const MallItemCfg& item) override { got = "item " + std::to_string(item.id); }
    void InitInfo(const GiftItemCfg& pack) override { got = "pack " + std::to_string(pack.id); }
    void InitInfo(int kind, int count) override { got = fmt::format("count {} {}", kind, count); }
    // Stays "-" when no InitInfo is called, which is what the rows for pop-ups without an argument
    // expect.
    std::string got = "-";
};

class HintPanelTest : public screentest::ScreenTest {
protected:
    // The order matters: the level is seeded before the world starts, and the scene must be loaded
    // before the host can be found, because Paths() reads the template paths out of the host's own
    // fields.
    HintPanelTest() {
        Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 4); });
        Start();
        world->Load("MainScene");
        host = engine::FindObjectOfType<HintPanel>();
        for (const std::string* path : Paths()) {
            if (*path != host->settingPanel) {
                engine::Templates::Register(*path, [](engine::Node& root) {
                    root.AddComponent<engine::RectTransform>();
                    root.AddComponent<StandInBox>();
                });
            }
        }
    }
    // Works from the copied strings, so the clean-up doesn't need the host or its fields to be
    // alive still.
    ~HintPanelTest() override {
        for (const std::string& path : registered_) {
            engine::Templates::Unregister(path);
        }
    }
    // Returns pointers into the host's fields, so host must be set first and must outlive the
    // result. Each call also appends all the paths to registered_, so a second call would have the
    // destructor unregister each of them twice.
    std::vector<const std::string*> Paths() {
        std::vector<const std::string*> paths{
            &host->selectedCountryBox, &host->mallBox,        &host->buySkinBox, &host->getItemPanel,
            &host->notEnoughGoldBox,   &host->joinCountryBox, &host->voteBox,    &host->selectCountryBox,
            &host->giftBoxPanel,       &host->rankPanel,      &host->wheelPanel};
        for (const std::string* p : paths) {
            registered_.push_back(*p);
        }
        return paths;
    }
    HintPanel* host = nullptr;
    std::vector<std::string> registered_;
};

// Raises each event through the hub and looks only at the node tree, so it covers the host's
// subscription, its choice of template and parent, and the argument it hands on.
TEST_F(HintPanelTest, EveryEventOpensItsPopUpUnderItsParentWithItsArgument) {
    MallItemCfg item;
    item.id = 102;
    GiftItemCfg pack;
    pack.id = 1001;
    UserManager& hub = *world->hub;
    engine::Node* bg = host->bg.Get();
    engine::Node* self = &host->node();
    engine::Node* select = host->selectCountryParent.Get();
    struct Row {
        const char* event;
        std::function<void()> raise;
        std::string path;
        engine::Node* parent;
        std::string init;
    };
    // The get-item template appears in three rows, each reaching a different InitInfo: an item, a
    // pack, and a kind with a count. The lambdas capture item, pack and hub by reference, so they
    // may run only inside this test.
    const Row rows[] = {
        {"SelectedCountryBall", [&] { hub.SelectedCountryBall(205); }, host->selectedCountryBox, bg,
         "id 205"},
        {"ShowMallBox", [&] { hub.ShowMallBox(); }, host->mallBox, bg, "-"},
        {"ShowMallItemBox", [&] { hub.ShowMallItemBox(item); }, host->buySkinBox, bg, "item 102"},
        {"BuyItemSuccess", [&] { hub.OnBuyItemSuccessEvent(item); }, host->getItemPanel, bg, "item 102"},
        {"ShowNoGoldBox", [&] { hub.ShowNoGoldBox(); }, host->notEnoughGoldBox, bg, "-"},
        {"ShowJoinCountryBox", [&] { hub.ShowJoinCountryBox(301); }, host->joinCountryBox, self, "id 301"},
        {"ShowVoteBox", [&] { hub.ShowVoteBox(102); }, host->voteBox, self, "id 102"},
        {"ShowSelectedCountryBox", [&] { hub.ShowSelectedCountryBox(); }, host->selectCountryBox, select,
         "-"},
        {"ShowGiftBoxPanel", [&] { hub.ShowGiftBoxPanel(); }, host->giftBoxPanel, bg, "-"},
        {"ShowBuyGiftSuccess", [&] { hub.ShowBuyGiftSuccess(pack); }, host->getItemPanel, bg, "pack 1001"},
        {"ShowRankPanel", [&] { hub.ShowRankPanel(); }, host->rankPanel, bg, "-"},
        {"ShowWheelPanel", [&] { hub.ShowWheelPanel(); }, host->wheelPanel, bg, "-"},
        {"ShowGetItem", [&] { hub.ShowGetItem(3, 5); }, host->getItemPanel, bg, "count 3 5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Emptied for each row, so the sound checked below can't be left over from an earlier
        // pop-up.
        world->sound->Clear();
        row.raise();
        // A new pop-up is expected as the parent's last child, whatever else hangs there. With no
        // children this is -1, and the assertion stops before GetChild.
        const int last = row.parent->ChildCount() - 1;
        ASSERT_GE(last, 0);
        engine::Node* box = row.parent->GetChild(last);
        EXPECT_EQ(box->name(), engine::Templates::LastSegment(row.path));
        ASSERT_NE(box->GetComponent<StandInBox>(), nullptr);
        EXPECT_EQ(box->GetComponent<StandInBox>()->got, row.init);
        // The layout reset: the pop-up fills its parent.
        auto* rt = box->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0.0f));
        EXPECT_EQ(rt->sizeDelta(), glm::vec2(0.0f));
        EXPECT_EQ(box->localScale(), glm::vec3(1.0f));
        // The scene's pop-up sound.
        ASSERT_FALSE(world->sound->played().empty());
        EXPECT_EQ(world->sound->played().back().clip, "Audio/Whoosh");
        // Removed at once, so the next row under the same parent can't mistake this box for its
        // own.
        engine::DestroyImmediate(box);
    }
}

TEST_F(HintPanelTest, TheBackgroundShowsExactlyWhileItHoldsAPopUp) {
    engine::Node* bg = host->bg.Get();
    EXPECT_FALSE(bg->activeSelf());
    // A vote box hangs under the host: no background.
    world->hub->ShowVoteBox(101);
    // A frame passes first, so a background switched on during the update would be caught as well.
    world->Frame();
    EXPECT_FALSE(bg->activeSelf());
    world->hub->ShowMallBox();
    // Checked without a frame in between: the background must be on as soon as the event returns.
    EXPECT_TRUE(bg->activeSelf()) << "shown with its first pop-up";
    world->hub->ShowGetItem(1, 1);
    world->Frame();
    EXPECT_EQ(bg->ChildCount(), 2);

    // A press on the background closes both pop-ups under it, not the vote box.
    world->Click(*bg);
    world->Frame();
    EXPECT_EQ(bg->ChildCount(), 0);
    EXPECT_FALSE(bg->activeSelf());
    EXPECT_NE(host->node().Find("VoteBoxPanel"), nullptr);
}

TEST_F(HintPanelTest, ADisabledHostOpensNothing) {
    int raised = 0;
    // A second listener proves that the event itself was raised, so the empty background is down
    // to the disabled host and not to a silent hub.
    engine::Connection c = world->hub->OnShowMallBoxEvent.Connect([&] { ++raised; });
    host->SetEnabled(false);
    world->hub->ShowMallBox();
    world->Frame();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(host->bg->ChildCount(), 0);
    host->SetEnabled(true);
    world->hub->ShowMallBox();
    EXPECT_EQ(host->bg->ChildCount(), 1);
    // The listener writes to the local counter, so it is cut off before that goes out of scope.
    c.Disconnect();
}

TEST_F(HintPanelTest, GiftOffersAreRecordedAtTwelveAndSixtyMinutesOfPlay) {
    UserManager& hub = *world->hub;
    // Counts entries instead of just finding one, so a double recording shows as 2.
    auto offered = [&](int id) {
        return std::count(hub.haveShowItemIDList.begin(), hub.haveShowItemIDList.end(), id);
    };
    hub.playGameTime = 10;
    world->Frame();
    EXPECT_EQ(offered(1001), 0);

    hub.playGameTime = 12;
    world->Frame();
    EXPECT_EQ(offered(1001), 1);
    EXPECT_EQ(hub.buyGiftChannel, 5);
    // Reset so that a second recording of the first offer would show as 5 again during the half
    // second that follows.
    hub.buyGiftChannel = 0;
    world->Run(0.5);
    EXPECT_EQ(offered(1001), 1);
    EXPECT_EQ(hub.buyGiftChannel, 0) << "recorded once, never again";

    hub.playGameTime = 59;
    world->Frame();
    EXPECT_EQ(offered(1002), 0);
    hub.playGameTime = 60;
    world->Frame();
    EXPECT_EQ(offered(1002), 1);
    // Still 0 from the reset above: recording the second offer leaves the channel alone, unlike
    // the first, which sets 5.
    EXPECT_EQ(hub.buyGiftChannel, 0);
}

// Starting straight at 60 makes both offers due together. One is recorded per frame, 1001 and then
// 1002, and comparing the whole list checks the order and rules out duplicates.
TEST_F(HintPanelTest, AtSixtyMinutesTheSecondOfferWaitsForTheFirst) {
    UserManager& hub = *world->hub;
    hub.playGameTime = 60;
    world->Frame();
    EXPECT_EQ(hub.haveShowItemIDList, std::vector<int>{1001});
    world->Frame();
    EXPECT_EQ(hub.haveShowItemIDList, (std::vector<int>{1001, 1002}));
}

} // namespace

// The shop, the gift packs with the reward panel, and the lucky wheel, through the main screen's
// pop-up host and the real event system.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "bridge/AllSdkManager.h"
#include "bridge/NativeContract.h"
#include "config/GiftItemCfg.h"
#include "config/MallItemCfg.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/Utils.h"
#include "ui/ScreenWorld.h"
#include "ui/common/UIWordItem.h"
#include "ui/screens/gift/GetItemPanel.h"
#include "ui/screens/gift/GiftItem.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/gift/PlayGiftPanel.h"
#include "ui/screens/shop/BuySkinBox.h"
#include "ui/screens/shop/GoldItemPanel.h"
#include "ui/screens/shop/MallBox.h"
#include "ui/screens/shop/MallItems.h"
#include "ui/screens/shop/NotEnoughGoldBox.h"
#include "ui/screens/shop/RoadItem.h"
#include "ui/screens/shop/SkinItem.h"
#include "ui/screens/wheel/WheelPanel.h"

namespace {

// Skins, roads and bought offers share this one id list, so the same search answers for skin 105,
// road 2 and pack 1001.
bool Owned(const UserManager& hub, int id) {
    return std::find(hub.haveMallItemIDList.begin(), hub.haveMallItemIDList.end(), id) !=
           hub.haveMallItemIDList.end();
}

// The mark needs a child named "Cnt" with a text somewhere below it, since neither lookup is
// checked. On the advert and share marks the text reads as progress over cost, such as "2/3".
std::string CntOf(engine::Node* mark) {
    return mark->Find("Cnt")->GetComponentInChildren<engine::Text>(true)->text();
}

class ShopTest : public screentest::ScreenTest {
protected:
    // The main screen with the bridge, whose rewarded adverts are granted at once.
    void OpenMainScreen() {
        Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 4); });
        Start(true);
        // Set after Start, through the started world's host. The test that starts a second time
        // has to repeat it.
        world->host->SetRewardedAd(bridge::DesktopNativeHost::RewardedAd::Grant);
        world->Load("MainScene");
    }
    // Runs two frames between the request and the search, so the items are there to be looked up.
    // The result is null if no box came up.
    MallBox* OpenShop() {
        world->hub->ShowMallBox();
        world->Frame();
        world->Frame();
        return engine::FindObjectOfType<MallBox>();
    }
    // The cast picks the kind and the id picks the item, so an id of the other kind, or one not
    // listed at the moment, gives null. The list changes with the tab: switch tabs first, then
    // look up.
    template <class Item> Item* ItemOf(MallBox& box, int id) {
        for (auto& h : box.itemList) {
            auto* item = dynamic_cast<Item*>(h.Get());
            if (item != nullptr && item->itemCfg->id == id) {
                return item;
            }
        }
        return nullptr;
    }
    // Keeps the order of the list, so tests can compare positions too. An entry that is not a skin
    // is taken to be a road without a check, so the list may hold just these two kinds.
    static std::vector<int> Listed(MallBox& box) {
        std::vector<int> ids;
        for (auto& h : box.itemList) {
            auto* skin = dynamic_cast<SkinItem*>(h.Get());
            auto* road = dynamic_cast<RoadItem*>(h.Get());
            ids.push_back(skin != nullptr ? skin->itemCfg->id : road->itemCfg->id);
        }
        return ids;
    }
};

TEST_F(ShopTest, AnAdvertSkinWatchedTwiceIsOwnedAndInUseOnTheThirdAdvertAfterARestart) {
    OpenMainScreen();
    // Two watched adverts are counted directly on the hub, without showing any. That leaves the
    // skin one short of its cost of 3.
    world->hub->AddWatchADItemCnt(105);
    world->hub->AddWatchADItemCnt(105);
    // The progress is the profile's: it survives the restart.
    Start(true);
    world->host->SetRewardedAd(bridge::DesktopNativeHost::RewardedAd::Grant);
    world->Load("MainScene");
    MallBox* box = OpenShop();
    ASSERT_NE(box, nullptr);
    SkinItem* skin = ItemOf<SkinItem>(*box, 105);
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->adLabel->activeSelf());
    EXPECT_FALSE(skin->goldBg->activeSelf());
    EXPECT_EQ(CntOf(skin->adLabel.Get()), "2/3");
    // The click asks for the third advert. The host grants it, and the short run that follows
    // gives the answer time to reach the shop.
    world->Click(skin->node());
    world->Run(0.2);
    EXPECT_TRUE(Owned(*world->hub, 105));
    EXPECT_EQ(world->hub->usingBallSkinID, 105);
    EXPECT_TRUE(skin->curUseLabl->activeSelf());
    EXPECT_FALSE(skin->adLabel->activeSelf());
    // The old skin's mark goes with the refresh of every shown item.
    EXPECT_FALSE(ItemOf<SkinItem>(*box, 101)->curUseLabl->activeSelf());
}

// The progress follows every share at once, and the share that reaches the cost unlocks the skin.
TEST_F(ShopTest, AShareSkinsProgressFollowsEachShareAndTheShareThatReachesItsCostUnlocksIt) {
    OpenMainScreen();
    MallBox* box = OpenShop();
    ASSERT_NE(box, nullptr);
    // The test answers the share sheet itself by calling this object, so it must exist before the
    // first callback.
    ASSERT_NE(AllSdkManager::Ins, nullptr);
    SkinItem* skin = ItemOf<SkinItem>(*box, 114); // 3 shares
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(CntOf(skin->shareLabel.Get()), "0/3");
    // A share made elsewhere counts on the label but buys nothing by itself.
    AllSdkManager::Ins->ShareCallback("success");
    EXPECT_EQ(CntOf(skin->shareLabel.Get()), "1/3");
    // A share asked for from the skin: the share sheet answers later.
    skin->OnBtnCallback();
    AllSdkManager::Ins->ShareCallback("success");
    EXPECT_EQ(CntOf(skin->shareLabel.Get()), "2/3");
    // Two of three shares are counted here, so even a share asked for from the skin does not
    // unlock it yet.
    EXPECT_FALSE(Owned(*world->hub, 114));
    // The third request. Its answer brings the count from 2 to 3, which meets the cost and both
    // unlocks the skin and puts it in use.
    skin->OnBtnCallback();
    AllSdkManager::Ins->ShareCallback("success");
    EXPECT_TRUE(Owned(*world->hub, 114));
    EXPECT_EQ(world->hub->usingBallSkinID, 114);
    // The unlock spends the shares: 3 counted less a cost of 3 leaves 0.
    EXPECT_EQ(world->hub->shareCnt, 0);
    EXPECT_FALSE(skin->shareLabel->activeSelf());
    EXPECT_TRUE(skin->curUseLabl->activeSelf());
}

// Having more shares than the cost tells a subtraction from a reset: 5 less 2 must leave 3, where
// a count set back to zero would show 0.
TEST_F(ShopTest, AShareSkinSpendsItsCostOfShares) {
    OpenMainScreen();
    MallBox* box = OpenShop();
    ASSERT_NE(box, nullptr);
    world->hub->ChangeShareCnt(5);
    SkinItem* skin = ItemOf<SkinItem>(*box, 114);
    ASSERT_NE(skin, nullptr);
    // A copy of the row is changed, so the row the skin pointed to keeps its cost of 3.
    MallItemCfg two = *skin->itemCfg;
    two.cost = 2;
    // Initialising the shown item again redraws its label from the changed row. The count is not
    // capped at the cost, hence "5/2".
    skin->Init(two);
    EXPECT_EQ(CntOf(skin->shareLabel.Get()), "5/2");
    // (Below the list's visible part: pressed directly.)
    skin->OnBtnCallback();
    EXPECT_EQ(world->hub->shareCnt, 3);
    EXPECT_TRUE(Owned(*world->hub, 114));
    EXPECT_EQ(world->hub->usingBallSkinID, 114);
    EXPECT_FALSE(skin->shareLabel->activeSelf());
}

// Follows one refused purchase through its whole chain: confirmation, offer of gold, advert,
// reward panel. Each box must be gone before the next step is judged.
TEST_F(ShopTest, TooLittleGoldClosesTheConfirmationAndOffersGold) {
    OpenMainScreen();
    // 50 short of the 200 that skin 102 costs, so the confirmation still opens and the refusal
    // comes at its buy button.
    world->hub->ChangeGold(150);
    MallBox* box = OpenShop();
    ASSERT_NE(box, nullptr);
    world->Click(ItemOf<SkinItem>(*box, 102)->node());
    auto* confirm = engine::FindObjectOfType<BuySkinBox>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->priceText->text(), "200");
    // The title names what is bought; the button says what to do.
    EXPECT_EQ(confirm->titleWord->node().GetComponent<engine::Text>()->text(), "Unlock Ruby?");
    // One box serves both kinds of item and shows the object of the kind being bought, with the
    // other hidden.
    EXPECT_TRUE(confirm->skinObj->node().activeSelf());
    EXPECT_FALSE(confirm->roadObj->node().activeSelf());
    world->Click(*confirm->node().Find("Card/BtnBuy"));
    world->Frame();
    EXPECT_EQ(engine::FindObjectOfType<BuySkinBox>(), nullptr);
    auto* offer = engine::FindObjectOfType<NotEnoughGoldBox>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->addGoldText->text(), "+25");
    // A refused purchase takes no gold and grants nothing.
    EXPECT_EQ(world->hub->goldCnt, 150);
    EXPECT_FALSE(Owned(*world->hub, 102));

    // The advert for gold: the box goes at once, the gold and its reward panel come with the advert.
    world->Click(*offer->node().Find("Card/BtnWatchAD"));
    world->Run(0.2);
    EXPECT_EQ(engine::FindObjectOfType<NotEnoughGoldBox>(), nullptr);
    // The advert adds the offered 25 to the untouched 150.
    EXPECT_EQ(world->hub->goldCnt, 175);
    EXPECT_EQ(engine::FindObjectOfType<GoldItemPanel>()->goldText->text(), "175")
        << "the shop's gold counter follows";
    auto* reward = engine::FindObjectOfType<GetItemPanel>();
    ASSERT_NE(reward, nullptr);
    // A single reward fills slot 0, whatever its kind. A pack's rewards sit in slots of their own
    // instead, as the pack tests show.
    EXPECT_EQ(reward->SlotPicture(0)->sprite(), "UI/Wheel/Gold_1");
    EXPECT_EQ(reward->itemNameList[0]->text(), "Gold");
    EXPECT_EQ(reward->itemCntList[0]->text(), "+25");
    // Slightly longer than the panel's 2 s, so that it has closed by the time of the search.
    world->Run(2.1);
    EXPECT_EQ(engine::FindObjectOfType<GetItemPanel>(), nullptr)
        << "the reward panel closes itself after 2 s";
}

// The same purchase with enough gold, on a road: 2000 less 1500 leaves 500, and the road in use
// changes rather than the ball skin.
TEST_F(ShopTest, EnoughGoldBuysAndUsesTheItem) {
    OpenMainScreen();
    world->hub->ChangeGold(2000);
    MallBox* box = OpenShop();
    // The shop opens on the skins, so the roads have to be listed before one can be looked up.
    world->Click(*box->node().Find("Card/TabRoads"));
    EXPECT_EQ(Listed(*box), (std::vector<int>{1, 2, 3, 4, 5}));
    RoadItem* road = ItemOf<RoadItem>(*box, 2);
    EXPECT_EQ(road->priceText->text(), "1,500") << "in the language's number form";
    // A road is bought through its own button, while the skin tests click the item's node.
    world->Click(*road->buyBtn);
    world->Click(*engine::FindObjectOfType<BuySkinBox>()->node().Find("Card/BtnBuy"));
    EXPECT_EQ(world->hub->goldCnt, 500);
    EXPECT_TRUE(Owned(*world->hub, 2));
    EXPECT_EQ(world->hub->usingRoadSkinID, 2);
    EXPECT_FALSE(road->buyBtn->activeSelf());
    EXPECT_TRUE(road->isUsingLabel->activeSelf());
}

TEST_F(ShopTest, AnOwnedSkinInUseChangesNothing) {
    OpenMainScreen();
    MallBox* box = OpenShop();
    int refreshes = 0;
    // The handler writes to a local of this test, so the connection must be cut before the test
    // returns. A later refresh would otherwise write to a variable that is gone.
    auto c = world->hub->OnRefreshMallBoxEvent.Connect([&] { ++refreshes; });
    world->Click(ItemOf<SkinItem>(*box, 101)->node());
    world->Frame();
    // Unchanged state alone would not show this: the click must not announce a refresh either.
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(world->hub->usingBallSkinID, 101);
    // The starting possessions are road 1 and ball skin 101. The comparison covers order and
    // duplicates, so adding 101 a second time would fail.
    EXPECT_EQ(world->hub->haveMallItemIDList, (std::vector<int>{1, 101}));
    EXPECT_EQ(engine::FindObjectOfType<BuySkinBox>(), nullptr);
    c.Disconnect();
}

TEST_F(ShopTest, ShareSkinsAreListedOnlyWhileSharingIsShown) {
    OpenMainScreen();
    MallBox* box = OpenShop();
    std::vector<int> skins = Listed(*box);
    EXPECT_EQ(skins.size(), 22u);
    EXPECT_EQ(skins.front(), 101);
    // Id 100 is not for sale, and the picture test below leaves it out as well.
    EXPECT_EQ(std::count(skins.begin(), skins.end(), 100), 0);
    // The flag is changed while the shop is open. Going to the roads and back lists the skins
    // anew, and the new list is the one judged.
    AllSdkManager::Ins->isShowShare = false;
    world->Click(*box->node().Find("Card/TabRoads"));
    EXPECT_FALSE(box->boxList[0]->activeSelf());
    // The marks of both tabs share one list: with the roads chosen, 1 and 3 are on and 0 is off.
    EXPECT_TRUE(box->selectedBtnList[1]->activeSelf());
    EXPECT_TRUE(box->selectedBtnList[3]->activeSelf());
    EXPECT_FALSE(box->selectedBtnList[0]->activeSelf());
    world->Click(*box->node().Find("Card/TabSkins"));
    skins = Listed(*box);
    // 22 skins less the three share skins 108, 114 and 121.
    EXPECT_EQ(skins.size(), 19u);
    for (int share : {108, 114, 121}) {
        EXPECT_EQ(std::count(skins.begin(), skins.end(), share), 0) << share;
    }
}

// Visits the node first, then its children in order, at any depth. Nothing asks whether a node is
// active, so hidden parts are visited too. The callback must not add or remove children, because
// the count is read again at each step.
void Walk(engine::Node& n, const std::function<void(engine::Node&)>& f) {
    f(n);
    for (int i = 0; i < n.ChildCount(); ++i) {
        Walk(*n.GetChild(i), f);
    }
}

// Every picture the pop-ups name, shown now or set later by their rules, is built; every word
// they show has a row.
TEST_F(ShopTest, EveryPictureAndWordOfThePopUpsExists) {
    OpenMainScreen();
    // Names given by hand, because the pop-ups may set them later and no node need carry them
    // while the test collects. The set drops those found again.
    std::set<std::string> sprites{"UI/Wheel/Gold_1",
                                  "UI/Mall/MallItem/item_motor_101",
                                  "UI/Gift/Item/recoverUnless",
                                  "UI/Gift/Item/NoAD",
                                  "UI/Gift/Item/Card",
                                  "UI/Gift/Item/shield",
                                  "UI/Gift/Item/recover",
                                  "UI/Gift/Item/gold"};
    // Ids above 100 are skins and need a second picture named by the bare id. Row 105 adds two
    // names, "UI/Mall/MallItem/105" among them, while road 2 adds just the one from ItemPicture.
    for (const auto& [id, row] : world->cfg->mallItemCfgDic) {
        if (id != 100) {
            sprites.insert(mall::ItemPicture(id));
        }
        if (id > 100) {
            sprites.insert("UI/Mall/MallItem/" + std::to_string(id));
        }
    }
    std::set<int> words;
    // Adds to the same two sets on each call, so it can run after each change of what is shown.
    // The frames let newly opened boxes build their items first.
    const auto collect = [&] {
        world->Frame();
        world->Frame();
        for (engine::Node* root : engine::SceneManager::ActiveScene()->GetRootNodes()) {
            Walk(*root, [&](engine::Node& n) {
                if (auto* image = n.GetComponent<engine::Image>();
                    image != nullptr && !image->sprite().empty()) {
                    sprites.insert(image->sprite());
                }
                if (auto* word = n.GetComponent<UIWordItem>()) {
                    words.insert(word->wordId);
                }
            });
        }
        // The wheel's lights and the gift items take their pictures from lists. The walk sees just
        // the picture set at that moment, so the lists are added whole.
        if (auto* wheel = engine::FindObjectOfType<WheelPanel>()) {
            sprites.insert(wheel->lightSprList.begin(), wheel->lightSprList.end());
        }
        for (GiftItem* item : engine::FindObjectsOfType<GiftItem>()) {
            sprites.insert(item->itemSprList.begin(), item->itemSprList.end());
        }
    };
    world->hub->ShowMallBox();
    collect();
    // The shop is collected a second time because the road items replace the skin items in its
    // list.
    world->Click(*engine::FindObjectOfType<MallBox>()->node().Find("Card/TabRoads"));
    collect();
    world->hub->ShowMallItemBox(*world->cfg->mallItemCfgDic.Get(102));
    world->hub->ShowNoGoldBox();
    world->hub->ShowGiftBoxPanel();
    world->hub->ShowWheelPanel();
    collect();
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(engine::Resources::Global().ResolveFile(sprite, {".png"}).has_value()) << sprite;
    }
    for (int id : words) {
        // With position 0, rfind looks for '#' at the very start alone and gives 0 if it is there.
        // A word without a row is recognised by that leading '#'.
        EXPECT_NE(CommonFunc::UIWord(id).rfind('#', 0), 0u) << id;
    }
}

// ---- Gift packs ----

TEST_F(ShopTest, Pack2002TwiceGivesTwentyShieldsAndAnHourOfNoAdsFromTheFirstStart) {
    OpenMainScreen();
    world->hub->ShowGiftBoxPanel();
    world->Frame();
    world->Frame();
    GiftItem* pack = nullptr;
    for (GiftItem* item : engine::FindObjectsOfType<GiftItem>()) {
        if (item->itemCfg->id == 2002) {
            pack = item;
        }
    }
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<GiftItem>().size(), 3u) << "only the packs above 2000";
    // Taken before buying, so the check holds for whatever number the profile starts with. Two
    // packs of 10 shields add 20.
    const int shields = world->hub->shieldCnt;
    // The clock may tick during the purchases, so it is read before and after. With readings of
    // 1000 and 1001 the stop time must lie from 4600 to 4601; two hours added together would give
    // about 8200 and fail.
    const int64_t start = FrameWork::Utils::GetTime();
    pack->OnBuyBtn();
    pack->OnBuyBtn();
    const int64_t end = FrameWork::Utils::GetTime();
    EXPECT_EQ(world->hub->shieldCnt, shields + 20);
    EXPECT_GE(world->hub->noADStopTime, start + 3600);
    EXPECT_LE(world->hub->noADStopTime, end + 3600);
    // These packs can be bought again, so they are not recorded as owned, unlike the offers 1001
    // and 1002.
    EXPECT_FALSE(Owned(*world->hub, 2002));
    world->Frame();
    auto* reward = engine::FindObjectOfType<GetItemPanel>();
    ASSERT_NE(reward, nullptr);
    // Each kind of reward in a pack has its own slot, and the slots of kinds not in the pack stay
    // hidden.
    EXPECT_EQ(reward->SlotPicture(1)->sprite(), "UI/Gift/Item/shield");
    EXPECT_EQ(reward->SlotPicture(2)->sprite(), "UI/Gift/Item/NoAD");
    EXPECT_FALSE(reward->itemList[0]->activeSelf());
    EXPECT_FALSE(reward->itemList[3]->activeSelf());
}

TEST_F(ShopTest, Pack2003PassesItsGoldInOneCall) {
    OpenMainScreen();
    // Records each change rather than the sum: gold passed in two parts would reach the same total
    // but give two entries.
    std::vector<int> changes;
    auto c = world->hub->OnChangeGoldEvent.Connect([&](int delta) { changes.push_back(delta); });
    const int trials = world->hub->tryPlayRoadSkin;
    gift::GrantPack(2003);
    EXPECT_EQ(changes, (std::vector<int>{4800}));
    EXPECT_EQ(world->hub->tryPlayRoadSkin, trials + 10);
    c.Disconnect();
}

TEST_F(ShopTest, TheOffersBecomeOwnedOneAfterTheOther) {
    OpenMainScreen();
    // The channel is set before buying because the purchase reports it, as the text "3".
    world->hub->buyGiftChannel = 3;
    const int ballTrials = world->hub->tryPlayBallSkin;
    const int roadTrials = world->hub->tryPlayRoadSkin;
    EXPECT_EQ(gift::OfferPackId(), 1001);
    for (int expected : {1001, 1002}) {
        // A new panel for each round, since the panel finds out by itself which offer is next.
        // Owning 1001 makes 1002 the next one, and owning both leaves 0.
        engine::Node* made = engine::Instantiate("UI/Panel/PlayGiftPanel");
        world->Frame();
        world->Frame();
        auto* panel = made->GetComponent<PlayGiftPanel>();
        ASSERT_NE(panel->itemCfg, nullptr);
        EXPECT_EQ(panel->itemCfg->id, expected);
        EXPECT_EQ(panel->priceText->text(), expected == 1001 ? "$1" : "$3");
        EXPECT_EQ(panel->itemIntroduceTextList[0]->text(), expected == 1001 ? "×6" : "×10");
        EXPECT_EQ(panel->itemIntroduceTextList[1]->text(), expected == 1001 ? "1 h" : "3 h");
        // Forgets earlier calls, so the count of one below covers this purchase alone.
        world->host->ClearRecords();
        panel->OnBuyBtn();
        world->Frame();
        EXPECT_TRUE(Owned(*world->hub, expected));
        // "BuyGift" with the offer's channel, under its readable name.
        const auto sent = world->host->CallsTo(bridge::native::kFirebase, "SendEventWithParameter");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].args,
                  (engine::NativeArgs{std::string("BuyGift"), std::string("Channel"), std::string("3")}));
        auto* reward = engine::FindObjectOfType<GetItemPanel>();
        ASSERT_NE(reward, nullptr);
        EXPECT_EQ(reward->SlotPicture(3)->sprite(), "UI/Gift/Item/recoverUnless");
        EXPECT_EQ(reward->SlotPicture(5)->sprite(), "UI/Gift/Item/Card");
        EXPECT_EQ(reward->itemNameList[4]->text(), "No ads");
        EXPECT_EQ(reward->itemCntList[4]->text(), expected == 1001 ? "1 h" : "3 h")
            << "each item shows its own amount";
        // Lets the reward panel close before the next round. Otherwise the search there could find
        // this one and check the wrong amounts.
        world->Run(2.1);
        EXPECT_EQ(engine::FindObjectOfType<GetItemPanel>(), nullptr);
    }
    EXPECT_EQ(gift::OfferPackId(), 0) << "the offer button hides";
    // The totals over both rounds match the amounts the panels showed: ×6 on the first, ×10 on the
    // second.
    EXPECT_EQ(world->hub->tryPlayBallSkin, ballTrials + 6);
    EXPECT_EQ(world->hub->tryPlayRoadSkin, roadTrials + 10);
}

// ---- Lucky wheel ----

class WheelTest : public screentest::ScreenTest {
protected:
    // The wheel alone (no screen around it): a thousand spins stay quick.
    void SetUp() override {
        Seed();
        Start();
        // A fixed seed makes the draws the same on each run, so the check that all six sectors
        // come up gives a steady result.
        engine::Random::SeedGlobal(7);
        made = engine::Instantiate("UI/Panel/WheelPanel");
        world->Frame();
        wheel = made->GetComponent<WheelPanel>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // wheel without checking it.
        ASSERT_NE(wheel, nullptr);
    }
    // Spins and runs frames of dt until the wheel stops; false if it never does.
    bool SpinToStop(double dt) {
        // A spin that is refused leaves isRotating false as well, so a true result alone does not
        // prove that the wheel turned. Give enough gold first.
        wheel->OnBuyBtn();
        return world->RunUntil([this] { return !wheel->isRotating; }, dt, 20000);
    }
    engine::Node* made = nullptr;
    WheelPanel* wheel = nullptr;
};

TEST_F(WheelTest, EverySpinStopsInsideItsDrawnSectorAndGrantsItsPrize) {
    // Pays for exactly 1000 spins at 10 each, with 5 left over to prove at the end that no spin
    // was charged twice.
    world->hub->ChangeGold(1000 * 10 + 5);
    std::set<int> seen;
    for (int spin = 0; spin < 1000; ++spin) {
        const int score = world->hub->contributionScore;
        const int gold = world->hub->goldCnt;
        wheel->OnBuyBtn();
        // The sector is drawn at the press, before the wheel turns. It is copied because itemId
        // goes back to -1 after the light show.
        const int sector = wheel->itemId;
        ASSERT_GE(sector, 0);
        ASSERT_EQ(world->hub->goldCnt, gold - 10);
        // Frames of varied length, as a real device gives.
        const double dt = spin % 3 == 0 ? 1.0 / 30 : spin % 3 == 1 ? 1.0 / 60 : 1.0 / 20;
        ASSERT_TRUE(world->RunUntil([this] { return !wheel->isRotating; }, dt, 20000)) << spin;
        const float a = wheel->WheelAngle();
        ASSERT_TRUE(WheelPanel::InRange(a, wheel->rotateAngleList[sector]))
            << "spin " << spin << " angle " << a;
        ASSERT_EQ(world->hub->contributionScore, score + wheel->addScoreList[sector]) << spin;
        ASSERT_TRUE(wheel->selectedImgList[sector]->activeSelf());
        seen.insert(sector);
        // The light show ends by clearing the sector.
        ASSERT_TRUE(world->RunUntil([this] { return wheel->itemId == -1; }, 1.0 / 60, 120));
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(world->hub->goldCnt, 5);
}

TEST_F(WheelTest, TheDrawTableAndTheRangeAcrossZero) {
    // The first and last draw of each sector. Out of 1000 draws the sectors get 200, 300, 300,
    // 100, 50 and 50.
    const std::pair<int, int> draws[] = {{0, 0},   {199, 0}, {200, 1}, {499, 1}, {500, 2}, {799, 2},
                                         {800, 3}, {899, 3}, {900, 4}, {949, 4}, {950, 5}, {999, 5}};
    for (auto [r, sector] : draws) {
        EXPECT_EQ(WheelPanel::SectorOfDraw(r), sector) << r;
    }
    // A sector across the top is written with a negative start, while the wheel's angle runs from
    // 0 to 360: 331 stands for -29 and is inside. The ends 330 and 30 are outside, and so is
    // exactly 0.
    const std::pair<float, float> zero{-30, 30};
    for (float a : {331.0f, 359.9f, 0.1f, 29.9f}) {
        EXPECT_TRUE(WheelPanel::InRange(a, zero)) << a;
    }
    for (float a : {330.0f, 30.0f, 0.0f, 180.0f}) {
        EXPECT_FALSE(WheelPanel::InRange(a, zero)) << a;
    }
    EXPECT_FALSE(WheelPanel::InRange(90.0f, {30, 90}));
    EXPECT_TRUE(WheelPanel::InRange(89.0f, {30, 90}));
}

TEST_F(WheelTest, ClosingMidSpinGrantsThePrizeOnce) {
    world->hub->ChangeGold(30);
    wheel->OnBuyBtn();
    // Read while the wheel still exists, as the panel is destroyed below and must not be used
    // afterwards.
    const int prize = wheel->addScoreList[wheel->itemId];
    world->Run(1.0);
    // Makes sure that the panel is closed during the turn and not after it.
    ASSERT_TRUE(wheel->isRotating);
    world->engine().Destroy(*made);
    // Runs on after the closing, so that a second grant arriving late would show in the score.
    world->Run(3.0);
    EXPECT_EQ(world->hub->contributionScore, prize);
}

TEST_F(WheelTest, ClosingDuringTheLightShowGrantsNothingMore) {
    world->hub->ChangeGold(30);
    ASSERT_TRUE(SpinToStop(1.0 / 60));
    // The wheel has stopped, so this score already holds the prize.
    const int score = world->hub->contributionScore;
    ASSERT_NE(wheel->itemId, -1) << "the light show runs";
    // A new spin waits for the show.
    wheel->OnBuyBtn();
    // One spin paid from 30 leaves 20. The press during the show must not take another 10.
    EXPECT_EQ(world->hub->goldCnt, 20);
    EXPECT_FALSE(wheel->isRotating);
    world->engine().Destroy(*made);
    world->Run(1.0);
    EXPECT_EQ(world->hub->contributionScore, score);
}

// The wheel's prize is the vote box's points ("My points"), and the gold counter shows the spin's price
// paid from the next frame.
TEST_F(WheelTest, ThePrizeIsNamedAsTheVoteBoxNamesItAndTheGoldFollowsTheSpin) {
    world->hub->ChangeGold(25);
    world->Frame();
    EXPECT_EQ(wheel->goldText->text(), "25");
    wheel->OnBuyBtn();
    world->Frame();
    EXPECT_EQ(wheel->goldText->text(), "15");
    engine::Node* made = engine::Instantiate("UI/Panel/GetItemPanel");
    auto* reward = made->GetComponent<GetItemPanel>();
    ASSERT_NE(reward, nullptr);
    // Kind 1 is the points. Name and amount can be read at once, with no frame in between.
    reward->InitInfo(1, 50);
    EXPECT_EQ(reward->itemNameList[0]->text(), "Points");
    EXPECT_EQ(reward->itemCntList[0]->text(), "+50");
}

TEST_F(WheelTest, ASpinWithNineGoldChangesNothing) {
    // One less than the price, the largest amount that must still be refused.
    world->hub->ChangeGold(9);
    wheel->OnBuyBtn();
    EXPECT_EQ(world->hub->goldCnt, 9);
    EXPECT_FALSE(wheel->isRotating);
    // No sector was drawn, so the refusal comes before the draw.
    EXPECT_EQ(wheel->itemId, -1);
    EXPECT_EQ(wheel->priceOnceText->text(), "10 per spin");
}

} // namespace

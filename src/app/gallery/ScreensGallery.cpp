/*
 * Fills the gallery with its pictures: an entry holds a name, the scene to load, an optional step
 * that brings that scene to the wanted state, and a time to let it run. Registering shows nothing;
 * the steps are stored and run later, when they reach the game through UserManager::Ins, a search
 * by type, or CfgMgr. Because the profile in UserManager is shared by the pictures, Main and
 * Contribution also carry a close step that empties what they filled in, and SaveTip one that
 * takes its tip down.
 */
#include "app/gallery/GalleryParts.h"

#include <string>

#include "app/gallery/Gallery.h"
#include "config/CfgMgr.h"
#include "config/UsedWordIds.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "profile/UserManager.h"
#include "scenes/LoadingScene.h"
#include "ui/screens/country/CountryGroup.h"
#include "ui/screens/country/CountryItem.h"
#include "ui/screens/country/SelectedCountryPanel.h"
#include "ui/screens/loading/Loading.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/shop/MallBox.h"
#include "ui/screens/tips/SaveTipsPanel.h"
#include "ui/screens/wheel/WheelPanel.h"

namespace gallery {

namespace {

// Gives null when no object of that type is found, so callers test the result before using it.
template <class T> T* Find() {
    return engine::FindObjectOfType<T>();
}

// Does nothing when there is no UserManager, which spares the steps their own null test. It takes
// a plain function pointer, so a lambda with captures does not convert to it; the steps that
// capture mallRow or pack go through WithHub.
void Hub(void (*call)(UserManager&)) {
    if (UserManager::Ins != nullptr) {
        call(*UserManager::Ins);
    }
}

} // namespace

// The three entries share the Loading scene and differ in what is done to it: the first passes
// nullptr and is left to run by itself, the other two change the Loading object.
void RegisterLoadingScreens() {
    // The bar a second into its fill.
    RegisterGalleryScreen({"Loading", "Loading", nullptr, 1.0});
    // A returning player's profile on its way back.
    RegisterGalleryScreen({"LoadingRestoring", "Loading",
                           [] {
                               // Searched for when the step runs, not at registration, since the
                               // object belongs to a scene that is loaded later.
                               if (Loading* loading = engine::FindObjectOfType<Loading>()) {
                                   loading->ShowRestoring(true);
                               }
                           },
                           0.5});
    // A slow web account server after the bar filled.
    RegisterGalleryScreen({"LoadingConnecting", "Loading",
                           [] {
                               if (Loading* loading = engine::FindObjectOfType<Loading>()) {
                                   loading->ShowWaitLine(kConnectingWord);
                               }
                           },
                           0.5});
}

// The economy pop-ups over the main screen.
void RegisterShopScreens() {
    // Looks a row up at the moment a step runs, so registering does not need the config to be
    // loaded. The steps capture this lambda by value, because they outlive this function and a
    // reference to it would dangle. Its result can be null, so each user tests the row first.
    const auto mallRow = [](int id) {
        const CfgMgr* cfg = CfgMgr::Instance.Get();
        return cfg != nullptr ? cfg->mallItemCfgDic.Get(id) : nullptr;
    };
    RegisterGalleryScreen({"Shop", "MainScene", WithHub([](UserManager& h) { h.ShowMallBox(); }), 0.5});
    RegisterGalleryScreen({"ShopRoads", "MainScene", WithHub([](UserManager& h) {
                               h.ShowMallBox();
                               if (auto* box = engine::FindObjectOfType<MallBox>()) {
                                   // The press on the tab is queued on the box with a delay of
                                   // 0.05 instead of following ShowMallBox at once; that is well
                                   // within the 0.5 of the entry, so the tab has changed by then.
                                   box->Invoke("GalleryTab", 0.05f, [box] { box->OnBtnClick(1); });
                               }
                           }),
                           0.5});
    // When row 102 is not in the config the step opens nothing and the plain main scene is left.
    RegisterGalleryScreen({"BuySkin", "MainScene", WithHub([mallRow](UserManager& h) {
                               if (auto row = mallRow(102)) {
                                   h.ShowMallItemBox(*row);
                               }
                           }),
                           0.5});
    RegisterGalleryScreen({"BuyRoad", "MainScene", WithHub([mallRow](UserManager& h) {
                               if (auto row = mallRow(4)) {
                                   h.ShowMallItemBox(*row);
                               }
                           }),
                           0.5});
    RegisterGalleryScreen(
        {"NotEnoughGold", "MainScene", WithHub([](UserManager& h) { h.ShowNoGoldBox(); }), 0.5});
    RegisterGalleryScreen(
        {"GetGold", "MainScene", WithHub([](UserManager& h) { h.ShowGetItem(2, 25); }), 0.5});
    // Hands row 105 straight to the handler of a finished purchase, so the reward appears without
    // the purchase box being used first.
    RegisterGalleryScreen({"GetSkin", "MainScene", WithHub([mallRow](UserManager& h) {
                               if (auto row = mallRow(105)) {
                                   h.OnBuyItemSuccessEvent(*row);
                               }
                           }),
                           0.5});
    // One entry for each id, named GetGift1001 and GetGift2003. The step captures pack by value,
    // as the loop variable is long gone when it runs.
    for (int pack : {1001, 2003}) {
        RegisterGalleryScreen({"GetGift" + std::to_string(pack), "MainScene", WithHub([pack](UserManager& h) {
                                   const CfgMgr* cfg = CfgMgr::Instance.Get();
                                   if (auto row = cfg != nullptr ? cfg->giftItemCfgDic.Get(pack) : nullptr) {
                                       h.ShowBuyGiftSuccess(*row);
                                   }
                               }),
                               0.5});
    }
    RegisterGalleryScreen(
        {"GiftBox", "MainScene", WithHub([](UserManager& h) { h.ShowGiftBoxPanel(); }), 0.5});
    // This panel is made from a template held by HintPanel, not by a UserManager call, so the step
    // finds that object itself and does nothing without it.
    RegisterGalleryScreen(WithAdverts({"PlayGift", "MainScene",
                                       [] {
                                           if (auto* host = engine::FindObjectOfType<HintPanel>()) {
                                               host->CreateBoxWithTemplate(host->playGiftPanel,
                                                                           host->bg.Get());
                                           }
                                       },
                                       0.5}));
    RegisterGalleryScreen(
        WithAdverts({"Wheel", "MainScene", WithHub([](UserManager& h) { h.ShowWheelPanel(); }), 0.5}));
    // Stopped on sector 1 (rotation 60°, inside its range 30-90): its prize under the pointer, marked,
    // and the reward card the stop opens over it.
    RegisterGalleryScreen({"WheelWon", "MainScene", WithHub([](UserManager& h) {
                               h.ShowWheelPanel();
                               if (auto* wheel = engine::FindObjectOfType<WheelPanel>()) {
                                   // 60 is the middle of the range 30-90, as far as it can be from
                                   // both edges. The result is written onto the panel directly,
                                   // with no spin. Index 1 in selectedImgList, itemNameImgList and
                                   // addScoreList must stay in step with this angle, or the mark
                                   // and the reward would belong to another sector.
                                   wheel->wheel->SetLocalEulerAngles({0, 0, 60});
                                   wheel->selectedImgList[1]->SetActive(true);
                                   wheel->itemNameImgList[1]->SetColor(wheel->selectedColor);
                                   wheel->lightObj->SetSprite(wheel->lightSprList[1]);
                                   h.ShowGetItem(1, wheel->addScoreList[1]);
                               }
                           }),
                           0.5});
}

// A player some races in: gold, points and votes, and a ranking with their country fifth. Put
// back after the picture, so the other screens keep the gallery's fresh profile.
void ShowAPlayerSomeRacesIn(UserManager& hub) {
    // ChangeGold takes a difference, so the target less the present count ends at 1250 from any
    // start: with 0 it adds 1250, with 1250 it adds 0. The votes work the same way, and running
    // this twice does not pile anything up.
    hub.ChangeGold(1250 - hub.goldCnt);
    hub.ChangeHaveVoteCnt(160 - hub.haveVoteCnt);
    SetScore(hub, 85);
    RankList list = UserManager::DefaultRankList(12);
    for (size_t i = 0; i < list.Ranks.size(); ++i) {
        // Scores fall by 370 a row: 5000, 4630, 4260, 3890, 3520, 3150 and so on, down to 930 at
        // index 11. The sum is unsigned because of i and would pass below zero from index 14, so a
        // longer list needs a smaller step.
        list.Ranks[i].Integral = static_cast<int>(5000 - 370 * i);
        if (list.Ranks[i].CountryType == hub.myCountryID()) {
            // Gives 5000 - 1480 - 10 = 3510, ten under the 3520 of index 4 and above the 3150 of
            // index 5. With the country among the first five rows, four others stay ahead of it.
            // The rows are not reordered here.
            list.Ranks[i].Integral = 5000 - 370 * 4 - 10;
        }
    }
    hub.SetRankList(list);
    // Comes last, once the points and the list are both in place.
    hub.RefreshRankInfo();
}
// The undoing half of ShowAPlayerSomeRacesIn: taking away the present counts leaves zero, and the
// ranking is emptied. It does not bring back earlier values, so it fits a profile that began
// empty.
void ForgetThePlayerSomeRacesIn() {
    Hub([](UserManager& h) {
        h.ChangeGold(-h.goldCnt);
        h.ChangeHaveVoteCnt(-h.haveVoteCnt);
        SetScore(h, 0);
        h.rankDataList.clear();
    });
}

void RegisterMainScreens() {
    // ShowAPlayerSomeRacesIn has the very signature Hub asks for and is passed by name. The entry
    // is a local variable so that its close step can be set before it is moved into the gallery.
    GalleryScreen main{"Main", "MainScene", [] { Hub(ShowAPlayerSomeRacesIn); }, 0.5};
    main.close = ForgetThePlayerSomeRacesIn;
    RegisterGalleryScreen(std::move(main));
    GalleryScreen contribution{"Contribution", "MainScene",
                               [] {
                                   Hub([](UserManager& h) {
                                       // The profile is filled before the panel opens, so the
                                       // panel has figures to show from the start.
                                       ShowAPlayerSomeRacesIn(h);
                                       h.ShowContributionPanel();
                                   });
                               },
                               0.8};
    contribution.close = ForgetThePlayerSomeRacesIn;
    RegisterGalleryScreen(std::move(contribution));
    // The tip of a store that cannot be written, and a vote the server refused.
    // The tips live on the first scene's canvas, kept across scenes: shown for the picture only.
    GalleryScreen saveTip{"SaveTip", "MainScene",
                          [] {
                              // Puts the first scene's objects, the tips among them, into the
                              // active scene; the search below depends on it.
                              if (engine::Scene* scene = engine::SceneManager::ActiveScene()) {
                                  BuildFirstSceneObjects(*scene);
                              }
                              if (auto* tips = engine::FindObjectOfType<SaveTipsPanel>()) {
                                  tips->ShowTip(SaveTipsPanel::kFullWordId);
                              }
                          },
                          0.5};
    // The panel outlives the scene, so without this step the tip would still cover the pictures
    // that follow.
    saveTip.close = [] {
        if (auto* tips = engine::FindObjectOfType<SaveTipsPanel>()) {
            tips->OnClickCloseBtn();
        }
    };
    RegisterGalleryScreen(std::move(saveTip));
    RegisterGalleryScreen({"VoteRefused", "MainScene",
                           [] {
                               if (UserManager* hub = UserManager::Ins) {
                                   // The refusal is staged: the step sets 40 points, opens the
                                   // vote box for 102 and then puts the hint up itself, with its
                                   // text fetched by word id.
                                   SetScore(*hub, 40);
                                   hub->ShowVoteBox(102);
                                   hub->ShowHint(hub->GetWordWithID(UserManager::kVoteUnavailableWordId));
                               }
                           },
                           0.5});
    RegisterGalleryScreen({"Settings", "MainScene",
                           [] {
                               if (UserManager::Ins != nullptr) {
                                   UserManager::Ins->ShowSettingBox();
                               }
                           },
                           0.5});
}

void RegisterCountryScreens() {
    RegisterGalleryScreen(
        {"CountrySelect", "MainScene", [] { Hub([](UserManager& h) { h.ShowSelectedCountryBox(); }); }, 0.5});
    RegisterGalleryScreen({"CountryList", "MainScene",
                           [] {
                               // The box has to be opened first, since the search that follows is
                               // for the panel it brings up.
                               Hub([](UserManager& h) { h.ShowSelectedCountryBox(); });
                               if (auto* panel = Find<SelectedCountryPanel>()) {
                                   panel->OnStateBtn(4);
                                   if (!panel->itemList.empty() && panel->itemList[1]) {
                                       panel->itemList[1]->OnBtnClick();
                                   }
                               }
                           },
                           0.5});
    // Calls SelectedCountryBall with 204 directly, so the selection box need not be opened before
    // it.
    RegisterGalleryScreen({"CountryConfirm", "MainScene",
                           [] { Hub([](UserManager& h) { h.SelectedCountryBall(204); }); }, 0.5});
    RegisterGalleryScreen(
        {"CountryJoined", "MainScene", [] { Hub([](UserManager& h) { h.ShowJoinCountryBox(101); }); }, 0.6});
    // The gallery's profile has no points and no ranking yet: the pictures show some.
    RegisterGalleryScreen(WithAdverts({"VoteBox", "MainScene",
                                       [] {
                                           Hub([](UserManager& h) {
                                               // Points are set before the box opens, so that it
                                               // opens with 120 to spend.
                                               SetScore(h, 120);
                                               h.ShowVoteBox(102);
                                           });
                                       },
                                       0.5}));
    RegisterGalleryScreen({"Ranking", "MainScene",
                           [] {
                               Hub([](UserManager& h) {
                                   // Uses the same falling scores as ShowAPlayerSomeRacesIn but
                                   // leaves the player's own country at the score of its row. The
                                   // list is set before the panel opens on it.
                                   RankList list = UserManager::DefaultRankList(12);
                                   for (size_t i = 0; i < list.Ranks.size(); ++i) {
                                       list.Ranks[i].Integral = static_cast<int>(5000 - 370 * i);
                                   }
                                   h.SetRankList(list);
                                   h.ShowRankPanel();
                               });
                           },
                           0.5});
    RegisterGalleryScreen({"CountryBoard", "CountryBoard",
                           [] {
                               // This scene is filled through its own CountryGroup, so the step
                               // needs no UserManager.
                               if (auto* group = Find<CountryGroup>()) {
                                   group->InitInfo(5);
                               }
                           },
                           1.5});
    RegisterGalleryScreen({"FlagBalls", "FlagBalls", nullptr, 0.2});
}

} // namespace gallery

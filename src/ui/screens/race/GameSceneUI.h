#pragma once
// GameSceneUI — the race's overlay: gold, "LEVEL  n", the progress bar and the rank; before the
// first touch a finger sweep and three try-out items (a ball skin, a shield, a road skin), each
// paid from its stored count, free during a no-ads period, or for a rewarded advert; and the host
// of every box of the race. It opens each box from its template under itself (filling it), on the
// hub's events: the recover box at a crash (the revive-offer rule: past recoverCntInGame crashes,
// off level 1 and outside a revive-limitless period, the fail box follows 0.1 s later instead),
// the fail box, the success box (the first-success box on level 1), the vote box and the item box.
// It subscribes while enabled; disabling it also cancels its pending delayed calls.
//
// Its offered-skin and road draws come from the presentation source (engine::Random::Ui()), so the
// race a seed gives is the same with or without the HUD.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
class RectTransform;
class Text;
} // namespace engine
namespace uikit {
class ProgressBar;
}
class GiftItemCfg;
class UserManager;

class GameSceneUI : public engine::Component {
public:
    static constexpr const char* kRecoverBoxPath = "UI/Race/RecoverBox";
    static constexpr const char* kFailBoxPath = "UI/Race/FailBoxPanel";
    static constexpr const char* kSuccessBoxPath = "UI/Race/SuccessBoxPanel";
    static constexpr const char* kFirstSuccessBoxPath = "UI/Race/FirstSuccessBoxPanel";
    static constexpr const char* kCongratulationBoxPath = "UI/Race/CongratulationBoxPanel";

    engine::Handle<engine::Text> goldCntText;
    engine::Handle<uikit::ProgressBar> progressSlider;
    // The player's marker on the progress bar, kept at the head of its fill.
    engine::Handle<engine::RectTransform> progressMarker;
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Text> leveText;
    engine::Handle<engine::Node> fingerObj;
    std::string successBoxTemplate = kSuccessBoxPath;
    std::string firstSuccessBoxTemplate = kFirstSuccessBoxPath;
    std::string failBoxTemplate = kFailBoxPath;
    std::string recoverBoxTemplate = kRecoverBoxPath;
    std::string getItemTemplate = "UI/Panel/GetItemPanel";
    std::string voteBoxTemplate = "UI/Panel/VoteBoxPanel";
    std::string playGiftPanelTemplate = "UI/Panel/PlayGiftPanel";
    // Hidden when the race starts: the pre-race controls.
    std::vector<engine::Handle<engine::Node>> needHideObjList;
    // Each with children "PopUp" (its text child "Cnt") and "AD"; the ball's also "Ball".
    engine::Handle<engine::Node> ballSkinBtn;
    engine::Handle<engine::Node> shieldSkinBtn;
    engine::Handle<engine::Node> roadSkinBtn;
    // Opens the gift offer (ShowPlayGiftPanel); shown only while an offer is left to buy.
    engine::Handle<engine::Node> giftBtn;
    int dir = 1;
    float moveOffset = 443.0f;
    float moveOnceTime = 1.0f;
    int ballId = 101;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // ---- Buttons ----
    void OnTryBall();
    void OnShieldAD();
    void OnRoadBtn();
    void ShowPlayGiftPanel();

    // A box of templatePath under the HUD, filling it, with the race's pop-up sound; null (one error
    // line) when the template is not registered.
    engine::Node* CreateBoxWithTemplate(const std::string& templatePath);
    // The count badges of the three buttons from the hub's stock.
    void RefreshCounts();

    // The offered skin: uniform in [101, 109), drawn again while it is the skin in use, at most 9 times.
    static int DrawOfferedBall(int usingSkin);
    // The road theme tried: uniform among the four themes other than onScreen, so a try-out always
    // changes the road.
    static int DrawOfferedRoad(int onScreen);

private:
    void MoveFinger();
    void OnShowRecoverBox();
    void OnShowFailBox();
    void OnShowSuccessBox();
    void GiftChannel(int value, bool later);
    // Grants when the count pays, or in a no-ads period, or after a granted advert.
    void TryOut(bool (UserManager::*useCount)(int), void (*grant)(GameSceneUI&));

    std::vector<engine::Connection> connections_;
    std::vector<engine::RoutineHandle> delays_;
    std::string shownGold_;
};

/*
 * Runs the race HUD from the profile hub's events: a start hides the pre-race controls, progress
 * and rank update their widgets, and recover, fail, success, vote and item events each open a box.
 * Start prepares the buttons and the offered ball before the race, and Update keeps the gift
 * button and the gold text current. The try-out buttons share TryOut, which spends a stocked use
 * or goes through a reward ad before granting. Boxes go through CreateBoxWithTemplate, which marks
 * them for the back key. Delayed steps are kept in delays_ so that OnDisable can stop them.
 */
#include "ui/screens/race/GameSceneUI.h"

#include <algorithm>

#include "bridge/AllSdkManager.h"
#include "config/GiftItemCfg.h"
#include "config/UsedWordIds.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "framework/CommonFunc.h"
#include "framework/Utils.h"
#include "profile/UserManager.h"
#include "sound/GameAudioMgr.h"
#include "track/RoadMgr.h"
#include "ui/common/PanelInit.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/pause/RacePopup.h"
#include "ui/screens/results/RaceBoxRules.h"

namespace {

constexpr int kFirstGiftId = 1001;

// GiftChannel asks this before it records a channel, so an owner of the pack keeps the channel
// already stored.
bool OwnsFirstGift(const UserManager& hub) {
    return std::find(hub.haveMallItemIDList.begin(), hub.haveMallItemIDList.end(), kFirstGiftId) !=
           hub.haveMallItemIDList.end();
}

// A count of 2 shows the badge with "x2" and hides the AD mark; a count of 0 hides the badge and
// shows the mark. The button and each of its parts may be absent, and then that part is skipped.
void ShowBadge(engine::Node* button, int count) {
    if (button == nullptr) {
        return;
    }
    if (engine::Node* popUp = button->Find("PopUp")) {
        popUp->SetActive(count > 0);
        if (engine::Node* cnt = popUp->Find("Cnt")) {
            if (auto* text = cnt->GetComponentInChildren<engine::Text>(true)) {
                text->SetText("x" + std::to_string(count));
            }
        }
    }
    if (engine::Node* ad = button->Find("AD")) {
        ad->SetActive(count == 0);
    }
}

// An empty handle is passed over, so HUD pieces that were not set, or are already gone, need no
// check by the caller.
void Hide(const engine::Handle<engine::Node>& node) {
    if (engine::Node* n = node.Get()) {
        n->SetActive(false);
    }
}

} // namespace

void GameSceneUI::OnEnable() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // The handlers capture this, so they may live only as long as the component is enabled;
    // OnDisable disconnects them.
    connections_ = {
        hub->OnGameStartEvent.Connect([this] {
            if (AllSdkManager::Ins != nullptr) {
                AllSdkManager::Ins->CancleInterstitialAD();
                AllSdkManager::Ins->CancleLoadingAppOpenAD();
            }
            UserManager::Ins->isPlaying = true;
            for (const auto& obj : needHideObjList) {
                Hide(obj);
            }
        }),
        hub->OnChangeGamePregressEvent.Connect([this](float) {
            if (uikit::ProgressBar* bar = progressSlider.Get()) {
                // The event's own number is ignored and the hub's current progress is read
                // instead. The marker then takes the value back from the bar, so the two can't
                // disagree: a bar at 0.4 puts both anchors at x 0.4.
                bar->SetValue(UserManager::Ins->curGameProgress);
                if (engine::RectTransform* marker = progressMarker.Get()) {
                    const float at = bar->value();
                    marker->SetAnchors({at, 0.5f}, {at, 0.5f});
                }
            }
        }),
        hub->OnChangeGameRankEvent.Connect([this](int) {
            if (engine::Text* t = rankText.Get()) {
                t->SetText(std::to_string(UserManager::Ins->curGameRank));
            }
        }),
        // The badges follow the stock at once: a pack bought in the race adds to it.
        hub->OnChangeStockEvent.Connect([this] { RefreshCounts(); }),
        hub->OnShowRecoverBoxEvent.Connect([this] { OnShowRecoverBox(); }),
        hub->OnShowFailBoxEvent.Connect([this] { OnShowFailBox(); }),
        hub->OnShowSuccessBoxEvent.Connect([this] { OnShowSuccessBox(); }),
        hub->OnShowVoteBoxEvent.Connect([this](int countryID) {
            if (engine::Node* box = CreateBoxWithTemplate(voteBoxTemplate)) {
                // The box is already built and attached when it gets its argument. A template
                // without this interface still opens, just without the country id.
                if (auto* init = box->GetComponent<IPanelInitId>()) {
                    init->InitInfo(countryID);
                }
            }
        }),
        hub->OnGetItemEvent.Connect([this](int item, int count) {
            if (engine::Node* box = CreateBoxWithTemplate(getItemTemplate)) {
                if (auto* init = box->GetComponent<IPanelInitItemCount>()) {
                    init->InitInfo(item, count);
                }
            }
        }),
        hub->OnBuyGiftEvent.Connect([this](const GiftItemCfg& pack) {
            if (engine::Node* box = CreateBoxWithTemplate(getItemTemplate)) {
                if (auto* init = box->GetComponent<IPanelInitGiftItem>()) {
                    init->InitInfo(pack);
                }
            }
        }),
    };
}

// Besides the connections, this stops the delayed fail box and gift records, so none of them fires
// after the HUD is disabled. Handles stay in delays_ until now, so StopRoutine also gets those of
// routines that have already finished.
void GameSceneUI::OnDisable() {
    for (engine::Connection& c : connections_) {
        c.Disconnect();
    }
    connections_.clear();
    CancelInvoke();
    for (engine::RoutineHandle h : delays_) {
        StopRoutine(h);
    }
    delays_.clear();
}

namespace {
// A uniform integer in [a, b), drawn again while it is `avoid`, at most `redraws` times.
int DrawAvoiding(int a, int b, int avoid, int redraws) {
    engine::Random& rnd = engine::Random::Ui();
    int id = rnd.Range(a, b);
    // The limit keeps the loop finite, at the price that the avoided id can still come out if each
    // draw hits it. An avoid value outside the range never causes a redraw.
    for (int redraw = 0; redraw < redraws && id == avoid; ++redraw) {
        id = rnd.Range(a, b);
    }
    return id;
}
} // namespace

// The upper bound is exclusive, so the offer is one of 101 to 108. With 9 redraws the skin in use
// comes back only when ten draws in a row hit it.
int GameSceneUI::DrawOfferedBall(int usingSkin) {
    return DrawAvoiding(101, 109, usingSkin, 9);
}

// Excludes the current road without redrawing: it draws from one value fewer and shifts the ids
// from onScreen upwards by one. With 5 roads and 3 on screen the draw gives 1 to 4; 1 and 2 stay,
// while 3 and 4 become 4 and 5. An onScreen outside the valid ids excludes nothing, so any road
// may come.
int GameSceneUI::DrawOfferedRoad(int onScreen) {
    if (onScreen < 1 || onScreen > RoadSkinCount) {
        return engine::Random::Ui().Range(1, RoadSkinCount + 1);
    }
    const int id = engine::Random::Ui().Range(1, RoadSkinCount);
    return id >= onScreen ? id + 1 : id;
}

void GameSceneUI::Start() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    const int level = hub->RaceLevelID();
    if (level == 1) {
        raceboxes::Send("EnterLevel1");
    } else if (level == 2) {
        raceboxes::Send("EnterLevel2");
    }
    // Drawn once and kept, so the ball pictured on the button is the one OnTryBall later grants.
    ballId = DrawOfferedBall(hub->usingBallSkinID);
    // Without a country the ball and shield offers stay hidden; the road button is not touched
    // here.
    const bool hasCountry = hub->myCountryID() != 0;
    if (engine::Node* b = ballSkinBtn.Get()) {
        b->SetActive(hasCountry);
        if (engine::Node* ball = b->Find("Ball")) {
            FrameWork::Utils::ChangeObjImageSpr(
                *ball, "UI/Mall/MallItem/item_motor_" + std::to_string(ballId), false);
        }
    }
    if (engine::Node* s = shieldSkinBtn.Get()) {
        s->SetActive(hasCountry);
    }
    if (engine::Text* t = leveText.Get()) {
        t->SetText(CommonFunc::UIWordWith(kRaceLevelWord, std::to_string(level)));
    }
    // The player starts in last place: with 5 opponents the rank begins at 6.
    hub->ChangeGameRank(raceboxes::AiAmount(level) + 1);
    RefreshCounts();
    MoveFinger();
}

void GameSceneUI::RefreshCounts() {
    const UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    ShowBadge(ballSkinBtn.Get(), hub->tryPlayBallSkin);
    ShowBadge(shieldSkinBtn.Get(), hub->shieldCnt);
    ShowBadge(roadSkinBtn.Get(), hub->tryPlayRoadSkin);
}

// Each finished move flips dir and starts the next, so the finger swings without end: with
// moveOffset 100 and dir 1 it goes to x 100, then -100, then 100 again. The callback holds a
// handle, so the chain ends when the HUD is gone.
void GameSceneUI::MoveFinger() {
    engine::Node* finger = fingerObj.Get();
    if (finger == nullptr) {
        return;
    }
    const engine::Handle<GameSceneUI> self(this);
    engine::DOLocalMoveX(*finger, moveOffset * static_cast<float>(dir), moveOnceTime)
        .SetEase(engine::Ease::InOutCubic)
        .OnComplete([self] {
            if (GameSceneUI* ui = self.Get()) {
                ui->dir = -ui->dir;
                ui->MoveFinger();
            }
        });
}

void GameSceneUI::Update() {
    if (engine::Node* g = giftBtn.Get()) {
        const bool offered = gift::OfferPackId() != 0;
        // The offer is checked again each frame, but the node is switched only when the answer
        // changes.
        if (g->activeSelf() != offered) {
            g->SetActive(offered);
        }
    }
    const UserManager* hub = UserManager::Ins;
    engine::Text* gold = goldCntText.Get();
    if (hub == nullptr || gold == nullptr) {
        return;
    }
    // The same number keeps its text (and its laid-out glyphs).
    std::string text = std::to_string(hub->goldCnt);
    if (text != shownGold_) {
        gold->SetText(text);
        shownGold_ = std::move(text);
    }
}

// ---- Try-out buttons ----

void GameSceneUI::TryOut(bool (UserManager::*useCount)(int), void (*grant)(GameSceneUI&)) {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    // The stocked use is tried first, even for a player without ads, so such a player spends stock
    // while there is some and is still granted the try-out when there is none. This path refreshes
    // the badges because the count may have changed.
    if ((hub->*useCount)(-1) || hub->IsNoAD()) {
        grant(*this);
        RefreshCounts();
        return;
    }
    // The ad may end after the HUD is gone, so the callback checks a handle before granting. grant
    // is a plain function pointer and can't capture, which is why it takes the HUD as its
    // argument.
    const engine::Handle<GameSceneUI> self(this);
    raceboxes::ShowRewardAD([self, grant] {
        if (GameSceneUI* ui = self.Get()) {
            grant(*ui);
        }
    });
}

void GameSceneUI::OnTryBall() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    TryOut(&UserManager::ChangeTryPlayBallSkin, [](GameSceneUI& ui) {
        UserManager::Ins->UseBallSkinOnGame(ui.ballId);
        Hide(ui.ballSkinBtn);
    });
}

void GameSceneUI::OnShieldAD() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    if (UserManager::Ins != nullptr) {
        // Sent on each press, before it is known whether the shield will be granted.
        raceboxes::SendWithParameter("TryShieldLevel", "Level",
                                     std::to_string(UserManager::Ins->RaceLevelID()));
    }
    TryOut(&UserManager::ChangeShieldCnt, [](GameSceneUI& ui) {
        Hide(ui.shieldSkinBtn);
        UserManager::Ins->UseShieldOnGame();
    });
}

void GameSceneUI::OnRoadBtn() {
    raceboxes::Play(GameAudioMgr::BtnClick);
    TryOut(&UserManager::ChangeTryPlayRoadSkin, [](GameSceneUI& ui) {
        // The road actually laid out comes first, since it may differ from the profile's choice;
        // the profile's id serves only when there is no RoadMgr.
        const int onScreen =
            RoadMgr::Ins ? static_cast<int>(RoadMgr::Ins->roadSkin) : UserManager::Ins->usingRoadSkinID;
        UserManager::Ins->UseBallSkinOnGame(DrawOfferedRoad(onScreen));
        Hide(ui.roadSkinBtn);
    });
}

void GameSceneUI::ShowPlayGiftPanel() {
    CreateBoxWithTemplate(playGiftPanelTemplate);
}

// ---- Boxes ----

engine::Node* GameSceneUI::CreateBoxWithTemplate(const std::string& templatePath) {
    if (templatePath.empty() || !engine::Templates::Has(templatePath)) {
        engine::Log::Error("GameSceneUI: no box template \"" + templatePath + "\"; nothing opens");
        return nullptr;
    }
    engine::Node* box = engine::Instantiate(templatePath, &node());
    // The marker takes its number on construction, so adding it to each box as it is made is what
    // lets RacePopup::CloseTopmost find the latest one.
    box->AddComponent<RacePopup>();
    box->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    box->SetLocalScale(glm::vec3(1.0f));
    if (auto* rt = box->GetComponent<engine::RectTransform>()) {
        rt->SetAnchoredPosition({0.0f, 0.0f});
        rt->SetSizeDelta({0.0f, 0.0f});
    }
    // Every box dims the race and takes the presses around its card, so a press beside it starts,
    // steers or tries out nothing. The panels shared with the main screen (whose pop-up layer has
    // one dim for them all) get theirs here, behind their card.
    if (box->Find("Backdrop") == nullptr) {
        engine::Image* dim = uikit::Backdrop(box);
        // As first sibling the dim lies behind the card, so the card's own buttons still get their
        // presses.
        dim->node().SetAsFirstSibling();
        // The backdrop's own alpha is saved before it is zeroed, as it is the target of the fade.
        const float alpha = dim->color.a;
        dim->color.a = 0.0f;
        engine::DOFade(*dim, alpha, 0.25f).SetUpdate(true);
    }
    raceboxes::Play(GameAudioMgr::ShowPanel);
    return box;
}

// The count rises before the check, so with recoverCntInGame at 2 the first two calls open the box
// and the third leads to the fail box. Level 1 and players with limitless recovery get the recover
// box whatever the count.
void GameSceneUI::OnShowRecoverBox() {
    UserManager& hub = *UserManager::Ins;
    ++hub.curGameRecoverCnt;
    if (!hub.IsRecoverLimitless() && hub.curGameRecoverCnt > hub.recoverCntInGame && hub.RaceLevelID() != 1) {
        // The fail box is asked for through the hub, so it arrives by the same event and handler
        // as any other failure. The handle is kept so OnDisable can stop the wait.
        delays_.push_back(StartRoutine(FrameWork::Utils::DelayToInvokeDo(
            [] {
                if (UserManager::Ins != nullptr) {
                    UserManager::Ins->ShowFailBox();
                }
            },
            0.1f)));
        return;
    }
    CreateBoxWithTemplate(recoverBoxTemplate);
}

void GameSceneUI::OnShowFailBox() {
    UserManager& hub = *UserManager::Ins;
    hub.isPlaying = false;
    ++hub.failCnt;
    CreateBoxWithTemplate(failBoxTemplate);
    // Level 1 failures raise failCnt too but record no channel. A player whose first failure was
    // there therefore gets the first record at the third.
    if (hub.RaceLevelID() != 1 && (hub.failCnt == 1 || hub.failCnt == 3 || hub.failCnt == 7)) {
        GiftChannel(4, true);
    }
}

void GameSceneUI::OnShowSuccessBox() {
    UserManager& hub = *UserManager::Ins;
    hub.isPlaying = false;
    // The level as raced (the box advances the profile's level when it opens).
    const int level = hub.RaceLevelID();
    // The first level's win has a box of its own.
    CreateBoxWithTemplate(level == 1 ? firstSuccessBoxTemplate : successBoxTemplate);
    // The level cases come before the recover count and exclude it: winning level 6 after one
    // recovery records channel 1, not 3. On other levels exactly 1, 5 or 10 recoveries record
    // channel 3, and 2 records nothing.
    if (level == 6) {
        GiftChannel(1, false);
    } else if (level == 15) {
        GiftChannel(2, false);
    } else if (hub.curGameRecoverCnt == 1 || hub.curGameRecoverCnt == 5 || hub.curGameRecoverCnt == 10) {
        GiftChannel(3, true);
    }
}

void GameSceneUI::GiftChannel(int value, bool later) {
    auto record = [value] {
        UserManager* hub = UserManager::Ins;
        // Ownership is checked when the record runs, not when it is scheduled, so a pack bought
        // during the half-second wait leaves the channel as it was.
        if (hub != nullptr && !OwnsFirstGift(*hub)) {
            hub->buyGiftChannel = value;
        }
    };
    if (!later) {
        record();
        return;
    }
    delays_.push_back(StartRoutine(FrameWork::Utils::DelayToInvokeDo(record, 0.5f)));
}

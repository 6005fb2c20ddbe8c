#include "scenes/HeadlessRace.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "profile/UserManager.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "scenes/GameScene.h"
#include "track/RoadMgr.h"
#include "ui/screens/results/RecoverBox.h"

std::string RaceResult::ToJson() const {
    return fmt::format(
        R"({{"level":{},"finished":{},"rank":{},"gold":{},"crashes":{},"raceSeconds":{},"frames":{}}})",
        level, finished ? "true" : "false", rank, gold, crashes, std::round(raceSeconds * 1000.0) / 1000.0,
        frames);
}

void RaceOfferAnswer::OnEnable() {
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return;
    }
    recover_ = hub->OnShowRecoverBoxEvent.Connect([this] {
        // The race screen has just opened its box, or will ask for the fail box instead.
        if (engine::FindObjectOfType<RecoverBox>() == nullptr) {
            return;
        }
        ++recoverOffers;
        if (!answer) {
            return;
        }
        Invoke("AnswerOffer", answerDelay, [this] {
            RecoverBox* box = engine::FindObjectOfType<RecoverBox>();
            if (box == nullptr || box->IsClosed()) {
                return;
            }
            if (answer()) {
                box->Recover();
            } else {
                box->OnExitBtn();
            }
        });
    });
    fail_ = hub->OnShowFailBoxEvent.Connect([this] { isFailed = true; });
    success_ = hub->OnShowSuccessBoxEvent.Connect([this] { isSucceeded = true; });
}

void RaceOfferAnswer::OnDisable() {
    recover_.Disconnect();
    fail_.Disconnect();
    success_.Disconnect();
}

void HeadlessRace::Start() {
    RegisterGameScene();
    engine::SceneManager::LoadScene("Game");
    frames_ = 0;
    startedAt_ = endedAt_ = -1.0;
    level_ = UserManager::Ins != nullptr ? UserManager::Ins->curLevelID : 0;
    engine_.Step(frameSeconds); // built
    ++frames_;
    if (onFrame) {
        onFrame();
    }
    if (GameMgr::Ins && GameMgr::Ins->player) {
        GameMgr::Ins->player->node().AddComponent<Autopilot>()->player = GameMgr::Ins->player;
        auto* boxes = GameMgr::Ins->node().AddComponent<RaceOfferAnswer>();
        const bool takeRevive = revive;
        boxes->answer = [takeRevive] { return takeRevive; };
    }
    engine_.Step(frameSeconds); // the level started (or could not be)
    ++frames_;
    if (onFrame) {
        onFrame();
    }
}

bool HeadlessRace::Started() const {
    return RoadMgr::Ins && RoadMgr::Ins->isInitRoad;
}

bool HeadlessRace::Step() {
    const auto* boxes = engine::FindObjectOfType<RaceOfferAnswer>();
    // A level the track could not plan has no road and no finish: nothing to run.
    if (boxes == nullptr || boxes->isSucceeded || boxes->isFailed || frames_ >= maxFrames || !Started()) {
        return false;
    }
    engine_.Step(frameSeconds);
    ++frames_;
    if (onFrame) {
        onFrame();
    }
    const PlayerBall* player = GameMgr::Ins ? GameMgr::Ins->player.Get() : nullptr;
    if (startedAt_ < 0.0 && player != nullptr && player->isCanRun) {
        startedAt_ = engine::Time::GameTime();
    }
    if (boxes->isSucceeded || boxes->isFailed) {
        endedAt_ = engine::Time::GameTime();
        return false;
    }
    return true;
}

RaceResult HeadlessRace::Run() {
    Start();
    while (Step()) {
    }
    return Result();
}

RaceResult HeadlessRace::Result() const {
    RaceResult r;
    const UserManager* hub = UserManager::Ins;
    const auto* boxes = engine::FindObjectOfType<RaceOfferAnswer>();
    // The level raced (a success box advances the profile's level as it opens).
    r.level = level_;
    if (hub != nullptr) {
        r.rank = hub->curGameRank;
        r.gold = hub->curGameGoldID;
        r.crashes = hub->curGameRecoverCnt;
    }
    r.finished = boxes != nullptr && boxes->isSucceeded;
    const double end = endedAt_ >= 0.0 ? endedAt_ : engine::Time::GameTime();
    r.raceSeconds = startedAt_ >= 0.0 ? end - startedAt_ : 0.0;
    r.frames = frames_;
    return r;
}

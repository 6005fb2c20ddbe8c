/*
 * Runs a race by stepping the engine from a loop. Start loads the scene, spends one frame building
 * it, hangs a RaceOfferAnswer on the GameMgr node and spends a second frame on the level's start.
 * Step checks that component's end flags before and after each further frame, and Result reads the
 * outcome. With a replay, cursors walk its counted runs of frames and steering and its list of
 * taps, so the frames have to be stepped in order from Start.
 */
#include "scenes/HeadlessRace.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/PauseStack.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "profile/UserManager.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RaceRecorder.h"
#include "scenes/GameScene.h"
#include "track/RoadMgr.h"
#include "ui/screens/results/RecoverBox.h"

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
        // The box is looked up again when the delay ends, since it may have closed or gone by
        // then. answer is asked after that check, so it is not called for a closed box.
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
    if (replay != nullptr) {
        RaceRecorder::PlayNextOnSeed(replay->seed);
    }
    engine::SceneManager::LoadScene("Game");
    frames_ = 0;
    startedAt_ = endedAt_ = -1.0;
    stepRun_ = steerRun_ = tap_ = 0;
    stepInRun_ = steerInRun_ = replayStep_ = 0;
    level_ = UserManager::Ins != nullptr ? UserManager::Ins->curLevelID : 0;
    engine_.Step(frameSeconds); // built
    ++frames_;
    if (onFrame) {
        onFrame();
    }
    if (replay != nullptr) {
        // The race goes on from the clock it was raced on.
        engine::Time& t = engine_.time();
        // Set between the build frame and the frame that starts the level: set earlier, the build
        // frame's own time would be added on top of the recorded clock.
        t.time = replay->time;
        t.unscaledTime = replay->unscaledTime;
        t.fixedTime = replay->fixedTime;
        t.SetFixedAccumulator(replay->fixedAccumulator);
        if (GameMgr::Ins && GameMgr::Ins->player) {
            // Each call uses up one recorded input. With runs of 2 and 3, calls 1 and 2 return the
            // first run's input, calls 3 to 5 the second's, and call 6 an empty input. The loop
            // also steps over runs with a count of 0.
            GameMgr::Ins->player->steerSource = [this]() -> SteerInput {
                // Past the recorded steering the finger stays off.
                while (steerRun_ < replay->steering.size() &&
                       steerInRun_ >= replay->steering[steerRun_].count) {
                    ++steerRun_;
                    steerInRun_ = 0;
                }
                if (steerRun_ >= replay->steering.size()) {
                    return {};
                }
                ++steerInRun_;
                return replay->steering[steerRun_].input;
            };
            // Its answer stays empty, so it hears the events and counts offers while the replay's
            // taps do the answering.
            GameMgr::Ins->node().AddComponent<RaceOfferAnswer>();
        }
        StepReplayFrame(); // the level started (or could not be)
        return;
    }
    if (GameMgr::Ins && GameMgr::Ins->player) {
        GameMgr::Ins->player->node().AddComponent<Autopilot>()->player = GameMgr::Ins->player;
        auto* boxes = GameMgr::Ins->node().AddComponent<RaceOfferAnswer>();
        // Copied, so changing revive after Start does not affect this race.
        const bool takeRevive = revive;
        boxes->answer = [takeRevive] { return takeRevive; };
    }
    engine_.Step(frameSeconds); // the level started (or could not be)
    ++frames_;
    if (onFrame) {
        onFrame();
    }
}

void HeadlessRace::StepReplayFrame() {
    while (stepRun_ < replay->steps.size() && stepInRun_ >= replay->steps[stepRun_].count) {
        ++stepRun_;
        stepInRun_ = 0;
    }
    const Replay::StepKind kind =
        stepRun_ < replay->steps.size() ? replay->steps[stepRun_].kind : Replay::StepKind::Run;
    ++stepInRun_;
    ++replayStep_;
    // The taps of this frame are answered where the race's own answers come: with its routines.
    auto* boxes = engine::FindObjectOfType<RaceOfferAnswer>();
    // replayStep_ is already raised, so the first replayed frame is step 1. The list is expected
    // in rising order of step: with taps at 5, 3 and 6, the tap at 3 waits behind the one at 5 and
    // is then dropped, as its frame has passed.
    for (; tap_ < replay->taps.size() && replay->taps[tap_].step <= replayStep_; ++tap_) {
        if (replay->taps[tap_].step != replayStep_ || boxes == nullptr) {
            continue;
        }
        const Replay::Tap tap = replay->taps[tap_].tap;
        boxes->Invoke("ReplayTap", 0.0f, [tap] {
            RecoverBox* box = engine::FindObjectOfType<RecoverBox>();
            const bool open = box != nullptr && !box->IsClosed();
            if (tap == Replay::Tap::Revive && open) {
                box->Recover();
            } else if (tap == Replay::Tap::Decline && open) {
                box->OnExitBtn();
            } else if (tap == Replay::Tap::Shield && UserManager::Ins != nullptr) {
                UserManager::Ins->UseShieldOnGame();
            }
        });
    }
    engine::PauseStack& pauses = engine_.pauses();
    if (kind == Replay::StepKind::Still) {
        pauses.Push(engine::PauseReason::Player);
    } else {
        pauses.Pop(engine::PauseReason::Player);
    }
    // A NoTime frame moves the clock by nothing but still counts as a frame and still calls
    // onFrame.
    engine_.Step(kind == Replay::StepKind::NoTime ? 0.0 : frameSeconds);
    ++frames_;
    // An offer waits for the replay's answer, never for its own countdown.
    if (RecoverBox* box = engine::FindObjectOfType<RecoverBox>()) {
        box->speed = 0.0f;
    }
    if (onFrame) {
        onFrame();
    }
}

bool HeadlessRace::Started() const {
    return RoadMgr::Ins && RoadMgr::Ins->isInitRoad;
}

bool HeadlessRace::Step() {
    // The component is missing when Start found no GameMgr or player. Its flags stay set, so
    // further calls after the end keep returning false without stepping.
    const auto* boxes = engine::FindObjectOfType<RaceOfferAnswer>();
    // A level the track could not plan has no road and no finish: nothing to run.
    if (boxes == nullptr || boxes->isSucceeded || boxes->isFailed || frames_ >= maxFrames || !Started()) {
        return false;
    }
    if (replay != nullptr) {
        if (replayStep_ >= replay->StepCount()) {
            return false;
        }
        StepReplayFrame();
    } else {
        engine_.Step(frameSeconds);
        ++frames_;
        if (onFrame) {
            onFrame();
        }
    }
    const PlayerBall* player = GameMgr::Ins ? GameMgr::Ins->player.Get() : nullptr;
    // Latched once, on the first frame after which the ball can run, so the frames before it are
    // not part of raceSeconds.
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
    // The recorder's result, as the game takes it, once the race is over.
    if (const RaceRecorder* recorder = RaceRecorder::Current(); recorder != nullptr && recorder->ended()) {
        return recorder->replay().result;
    }
    // Put together from the hub and the box flags when no ended recorder is there. It can be asked
    // for in mid-race, when the current time stands in for the end: started at 3.0 and ended at
    // 45.5 gives 42.5 seconds, never started gives 0.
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

/*
 * Fills one Replay from the component callbacks: Awake copies the clock, Start subscribes to the
 * hub and the ball's steering, Update adds a step per frame and LateUpdate samples the path. The
 * end event only sets flags; a later LateUpdate reads the result from the hub and saves it. Steps
 * and taps count frames from the one that ran Awake, so they share one numbering.
 */
#include "race/RaceRecorder.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "profile/UserManager.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"

std::string RaceRecorder::bestFolder;

namespace {

RaceRecorder* gCurrent = nullptr;
// Used up by the next TakeSeed, so a requested seed holds for one race.
std::optional<uint64_t> gNextSeed;

} // namespace

std::string RaceRecorder::BestPath(const std::string& folder, int level) {
    return fmt::format("{}/best-{}.rwr", folder, level);
}

std::optional<Replay> RaceRecorder::LoadBest(int level) {
    if (bestFolder.empty()) {
        return std::nullopt;
    }
    const std::string path = BestPath(bestFolder, level);
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be checked counts as no best run.
    // Only a file that exists but fails to load is logged.
    if (!std::filesystem::exists(path, ec)) {
        return std::nullopt;
    }
    std::string error;
    std::optional<Replay> best = Replay::Load(path, &error);
    if (!best) {
        engine::Log::Warning(
            fmt::format("Replay: the best run of level {} ({}) is {}; it is not used", level, path, error));
    }
    return best;
}

uint64_t RaceRecorder::TakeSeed() {
    const uint64_t seed = gNextSeed ? *gNextSeed : engine::Random::Global().Next();
    gNextSeed.reset();
    engine::Random::SeedGlobal(seed);
    return seed;
}

void RaceRecorder::PlayNextOnSeed(uint64_t seed) {
    gNextSeed = seed;
}

RaceRecorder* RaceRecorder::Current() {
    return gCurrent;
}

bool RaceRecorder::Racing() {
    return gCurrent != nullptr && !gCurrent->ended_;
}

void RaceRecorder::Awake() {
    gCurrent = this;
    const engine::Time& t = node().engine().time();
    buildFrame_ = t.frameCount;
    // Marks the build frame as already recorded, so the first step belongs to the frame after it.
    lastStepFrame_ = t.frameCount;
    replay_.time = t.time;
    replay_.unscaledTime = t.unscaledTime;
    replay_.fixedTime = t.fixedTime;
    replay_.fixedAccumulator = t.fixedAccumulator();
    replay_.frameCount = t.frameCount;
    replay_.theme = GameMgr::RaceTheme(false);
    if (const UserManager* hub = UserManager::Ins) {
        replay_.reviveAllowance = hub->recoverCntInGame;
        replay_.unlimitedRevives = hub->IsRecoverLimitless();
    }
}

void RaceRecorder::Start() {
    if (UserManager* hub = UserManager::Ins) {
        recover_ = hub->OnRecoverEvent.Connect([this] { Tap(Replay::Tap::Revive); });
        shield_ = hub->OnUseShieldOnGameEvent.Connect([this] { Tap(Replay::Tap::Shield); });
        fail_ = hub->OnShowFailBoxEvent.Connect([this] {
            // Has to come before End, because Tap ignores everything once ended_ is set.
            Tap(Replay::Tap::Decline);
            End(false);
        });
        success_ = hub->OnShowSuccessBoxEvent.Connect([this] { End(true); });
    }
    if (PlayerBall* ball = player.Get()) {
        ball->onSteer = [this](const SteerInput& in) {
            if (!ended_) {
                replay_.AddSteer(in);
            }
        };
    }
}

void RaceRecorder::OnDestroy() {
    recover_.Disconnect();
    shield_.Disconnect();
    fail_.Disconnect();
    success_.Disconnect();
    // A newer recorder may have registered in its Awake before this one is destroyed; its entry
    // must stay.
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
}

uint32_t RaceRecorder::StepNow() const {
    return static_cast<uint32_t>(node().engine().time().frameCount - buildFrame_);
}

// Tap and End call this as well as Update, so the current frame has its step even if the event
// arrives before Update. lastStepFrame_ keeps it to one step a frame.
void RaceRecorder::RecordStep() {
    const engine::Time& t = node().engine().time();
    if (ended_ || lastStepFrame_ == t.frameCount) {
        return;
    }
    lastStepFrame_ = t.frameCount;
    // Tested first: when both deltas are zero, the other order would file the frame as Still.
    if (t.unscaledDeltaTime == 0.0f) {
        replay_.AddStep(Replay::StepKind::NoTime);
    } else if (t.deltaTime == 0.0f) {
        replay_.AddStep(Replay::StepKind::Still);
    } else {
        replay_.AddStep(Replay::StepKind::Run);
    }
}

void RaceRecorder::Update() {
    RecordStep();
}

void RaceRecorder::LateUpdate() {
    const engine::Time& t = node().engine().time();
    const PlayerBall* ball = player.Get();
    if (!ended_ && ball != nullptr) {
        if (startedAt_ < 0.0 && ball->isCanRun) {
            startedAt_ = t.time;
        }
        // The ball's place at each mark of race time it has reached.
        if (startedAt_ >= 0.0 && ball->ballPosTrans) {
            const double since = t.time - startedAt_;
            // Mark n falls at n * kGhostSeconds, so the first sample is taken as the run starts. A
            // long frame that passes several marks stores the same place for each, which keeps
            // index and time in line. The 1e-9 absorbs rounding just below a mark.
            while (static_cast<double>(replay_.ghost.size()) * Replay::kGhostSeconds <= since + 1e-9) {
                replay_.ghost.push_back({ball->ballPosTrans->position().x, ball->Distance()});
            }
        }
    }
    if (ended_ && !resultTaken_) {
        Finish();
    }
}

void RaceRecorder::Tap(Replay::Tap tap) {
    if (!ended_) {
        RecordStep();
        replay_.taps.push_back({StepNow(), tap});
    }
}

void RaceRecorder::End(bool finished) {
    if (ended_) {
        return;
    }
    RecordStep();
    const engine::Time& t = node().engine().time();
    ended_ = true;
    finishedRace_ = finished;
    endFrame_ = t.frameCount;
    endedAt_ = t.time;
}

void RaceRecorder::Finish() {
    resultTaken_ = true;
    ReplayResult& r = replay_.result;
    if (const UserManager* hub = UserManager::Ins) {
        r.level = hub->curGameLevelID;
        r.rank = hub->curGameRank;
        r.gold = hub->curGameGoldID;
        r.crashes = hub->curGameRecoverCnt;
    }
    replay_.level = r.level;
    r.finished = finishedRace_;
    // A race that ended before the first touch has startedAt_ at -1, and subtracting that would
    // give a false time.
    r.raceSeconds = startedAt_ >= 0.0 ? endedAt_ - startedAt_ : 0.0;
    // Both end frames count: built in frame 500 and ended in 620 gives 121.
    r.frames = static_cast<int>(endFrame_ - buildFrame_ + 1);
    engine::Log::Info("Race over: " + r.ToJson());
    KeepBest();
}

void RaceRecorder::KeepBest() {
    if (bestFolder.empty()) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(bestFolder, ec);
    std::string error;
    const std::string last = bestFolder + "/last.rwr";
    // Written for failed races too, and a failure here does not stop the best run from being
    // saved.
    if (!replay_.Save(last, &error)) {
        engine::Log::Warning(fmt::format("Replay: {} {}", last, error));
    }
    if (!replay_.result.finished) {
        return;
    }
    // A kept file that does not load comes back empty, so a finished race then replaces it.
    const std::optional<Replay> kept = LoadBest(replay_.level);
    if (kept && !replay_.result.BetterThan(kept->result)) {
        return;
    }
    const std::string path = BestPath(bestFolder, replay_.level);
    if (replay_.Save(path, &error)) {
        engine::Log::Info(fmt::format("Replay: the best run of level {} is now {}", replay_.level,
                                      replay_.result.ToJson()));
    } else {
        engine::Log::Warning(fmt::format("Replay: {} {}", path, error));
    }
}

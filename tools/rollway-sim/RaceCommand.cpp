// race --level N [--no-revive]: the first scene's long-lived objects as boot makes them (on a store
// in memory: every race is a first run), then one whole race of the level with the autopilot at 60
// frames per second, then
//   {"level":N,"finished":bool,"rank":r,"gold":g,"crashes":c,"raceSeconds":s,"frames":f}
// Revive offers are taken unless --no-revive; the fourth crash off level 1 ends the race. A level the
// level table lacks, or one the track cannot plan, is an error (exit 1) before any frame is run.
// --record FILE also writes the race's replay there; --ghost FILE races against that replay's ghost
// (which changes nothing in the race).
//
// replay FILE: the same boot, then the race the replay holds (its seed, level, theme, steering and
// taps), and the same line as race. A file of another build, or a damaged one, is refused (exit 1).
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "config/CfgMgr.h"
#include "config/CfgRead.h"
#include "config/LevelCfg.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "race/GhostBall.h"
#include "race/RaceRecorder.h"
#include "scenes/AppServices.h"
#include "scenes/HeadlessRace.h"

namespace {

// The first scene's objects as boot makes them, logged in; then the race, with the replay when one
// is given. The process's exit code.
int RunRace(const char* command, int level, bool revive, const Replay* replay,
            const std::string& recordPath) {
    const engine::Settings& settings = engine::Settings::Global();
    // The game server is used only when the settings name one; otherwise the client runs locally.
    const bool useServer =
        !settings.GetBool("gameServer.isUseLocal") &&
        settings.GetString("gameServer.ipPort") != engine::Settings().GetString("gameServer.ipPort");
    engine::Engine engine;
    // The first scene's long-lived objects, as boot makes them.
    AppServices services(engine);
    if (!services.TablesLoaded()) {
        return 1;
    }
    if (!CfgMgr::Instance->Get<LevelCfg>(CfgType::Level, level)) {
        int first = 0;
        int last = 0;
        for (const auto& [id, row] : CfgMgr::Instance->levelCfgDic) {
            first = first == 0 ? id : std::min(first, id);
            last = std::max(last, id);
        }
        std::fprintf(stderr, "%s: level %d has no row in the level table (its levels are %d to %d)\n",
                     command, level, first, last);
        return 1;
    }
    if (ServerDataMgr::Ins != nullptr) {
        ServerDataMgr::Ins->IsUseLocal = !useServer;
    }
    // Until the login has finished (the bridge's user id, the profile loaded again), at most 6 s.
    for (int frame = 0; frame < 360 && !services.Hub().isLoginFinish; ++frame) {
        engine.Step(1.0 / 60.0);
    }
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return 1;
    }
    hub->curLevelID = level;
    if (replay != nullptr) {
        // The revives the player's profile allowed.
        hub->recoverCntInGame = replay->reviveAllowance;
        hub->recoverLimitlessStopTime = replay->unlimitedRevives ? std::numeric_limits<int>::max() : 0;
    }
    HeadlessRace race(engine);
    race.revive = revive;
    race.replay = replay;
    const RaceResult result = race.Run();
    if (!race.Started()) {
        std::fprintf(stderr, "%s: level %d could not be started (see the track's error above)\n", command,
                     level);
        return 1;
    }
    if (!recordPath.empty()) {
        const RaceRecorder* recorder = RaceRecorder::Current();
        std::string error;
        if (recorder == nullptr || !recorder->ended()) {
            std::fprintf(stderr, "%s: the race did not end; no replay written\n", command);
            return 1;
        }
        if (!recorder->replay().Save(recordPath, &error)) {
            std::fprintf(stderr, "%s: %s %s\n", command, recordPath.c_str(), error.c_str());
            return 1;
        }
    }
    std::printf("%s\n", result.ToJson().c_str());
    return 0;
}

} // namespace

int RaceCommand(const std::vector<std::string>& args) {
    int level = 1;
    bool revive = true;
    std::string record;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--level" && i + 1 < args.size()) {
            try {
                level = CfgRead::ParseInt(args[++i]);
            } catch (const CfgError&) {
                std::fprintf(stderr, "race: --level needs a whole number, not %s\n", args[i].c_str());
                return 2;
            }
        } else if (args[i] == "--no-revive") {
            revive = false;
        } else if (args[i] == "--record" && i + 1 < args.size()) {
            record = args[++i];
        } else if (args[i] == "--ghost" && i + 1 < args.size()) {
            std::string error;
            std::optional<Replay> ghost = Replay::Load(args[++i], &error);
            if (!ghost) {
                std::fprintf(stderr, "race: the ghost %s is refused: %s\n", args[i].c_str(), error.c_str());
                return 1;
            }
            GhostBall::RaceNextAgainst(std::move(ghost));
        } else {
            std::fprintf(stderr, "race: unknown argument %s\n", args[i].c_str());
            return 2;
        }
    }
    return RunRace("race", level, revive, nullptr, record);
}

int ReplayCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "replay: needs one replay file\n");
        return 2;
    }
    std::string error;
    const std::optional<Replay> replay = Replay::Load(args[0], &error);
    if (!replay) {
        std::fprintf(stderr, "replay: %s is refused: %s\n", args[0].c_str(), error.c_str());
        return 1;
    }
    engine::Settings::Global().Set("race.theme", std::to_string(replay->theme));
    return RunRace("replay", replay->level, true, &*replay, "");
}

// race --level N [--no-revive]: the first scene's long-lived objects as boot makes them (on a store
// in memory: every race is a first run), then one whole race of the level with the autopilot at 60
// frames per second, then
//   {"level":N,"finished":bool,"rank":r,"gold":g,"crashes":c,"raceSeconds":s,"frames":f}
// Revive offers are taken unless --no-revive; the fourth crash off level 1 ends the race. A level the
// level table lacks, or one the track cannot plan, is an error (exit 1) before any frame is run.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "config/CfgMgr.h"
#include "config/CfgRead.h"
#include "config/LevelCfg.h"
#include "online/ServerDataMgr.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "profile/UserManager.h"
#include "scenes/AppServices.h"
#include "scenes/HeadlessRace.h"

int RaceCommand(const std::vector<std::string>& args) {
    int level = 1;
    bool revive = true;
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
        } else {
            std::fprintf(stderr, "race: unknown argument %s\n", args[i].c_str());
            return 2;
        }
    }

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
        std::fprintf(stderr, "race: level %d has no row in the level table (its levels are %d to %d)\n",
                     level, first, last);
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
    HeadlessRace race(engine);
    race.revive = revive;
    const RaceResult result = race.Run();
    if (!race.Started()) {
        std::fprintf(stderr, "race: level %d could not be started (see the track's error above)\n", level);
        return 1;
    }
    std::printf("%s\n", result.ToJson().c_str());
    return 0;
}

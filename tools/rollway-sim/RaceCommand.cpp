// race --level N [--no-revive]: one whole race of the level with the autopilot at 60 frames per
// second, after the first scene's long-lived objects, then
//   {"level":N,"finished":bool,"rank":r,"gold":g,"crashes":c,"raceSeconds":s,"frames":f}
// Revive offers are taken unless --no-revive; the fourth crash off level 1 ends the race.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "config/CfgMgr.h"
#include "config/CfgRead.h"
#include "online/ServerDataMgr.h"
#include "platform/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/http/HttpClient.h"
#include "profile/UserManager.h"
#include "scenes/HeadlessRace.h"
#include "storage/DataSaveManager.h"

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
    engine::HttpClient http(settings.GetFloat("http.timeoutSeconds", 30.0f));
    engine::Engine engine;
    if (useServer) {
        http.MakeCurrent();
        engine.AddHook(http);
    }
    {
        engine::Node* boot = engine::Node::Create("Boot");
        const auto* cfg = boot->AddComponent<CfgMgr>();
        if (cfg->IsLoadFailed()) {
            return 1;
        }
        auto* server = boot->AddComponent<ServerDataMgr>();
        server->IsUseLocal = !useServer;
        boot->AddComponent<DataSaveManager>();
        boot->AddComponent<UserManager>();
        engine::DontDestroyOnLoad(boot);
        engine.Step(0.3); // the hub's timed first load
    }
    UserManager* hub = UserManager::Ins;
    if (hub == nullptr) {
        return 1;
    }
    hub->curLevelID = level;
    HeadlessRace race(engine);
    race.revive = revive;
    const RaceResult result = race.Run();
    std::printf("%s\n", result.ToJson().c_str());
    if (useServer) {
        engine.RemoveHook(http);
    }
    return 0;
}

#include "app/WebStatus.h"

#include <emscripten.h>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Quality.h"
#include "backends/web/PersistentFolder.h"
#include "profile/UserManager.h"

namespace webstatus {
namespace {

struct Status {
    long frames = 0;
    double firstFrameMs = 0;
    double lastFrameMs = 0;
    std::vector<std::string> scenes;
    bool raceFinished = false;
    UserManager* hub = nullptr;
    engine::ScopedConnection successBox;
    std::string json;
};

Status& Current() {
    static Status status;
    return status;
}

// Scene names are the game's own identifiers; a quote or backslash in one is escaped all the same.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) >= 0x20) {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

void OnFrame() {
    auto& s = Current();
    s.lastFrameMs = emscripten_get_now();
    if (s.frames++ == 0) {
        s.firstFrameMs = s.lastFrameMs;
        EM_ASM({
            Module.rollwayStatus = function() {
                return UTF8ToString(_rollway_status());
            };
            Module.rollwayChangeGold = function(amount) {
                return _rollway_change_gold(amount);
            };
        });
    }
    const std::string scene = engine::SceneManager::ActiveSceneName();
    if (s.scenes.empty() || s.scenes.back() != scene) {
        s.scenes.push_back(scene);
    }
    if (UserManager::Ins != s.hub) {
        s.hub = UserManager::Ins;
        s.successBox = s.hub != nullptr
                           ? s.hub->OnShowSuccessBoxEvent.Connect([] { Current().raceFinished = true; })
                           : engine::Connection{};
    }
}

} // namespace webstatus

extern "C" EMSCRIPTEN_KEEPALIVE const char* rollway_status() {
    auto& s = webstatus::Current();
    std::string scenes;
    for (const auto& name : s.scenes) {
        scenes += (scenes.empty() ? "" : ",") + webstatus::Quoted(name);
    }
    const UserManager* hub = UserManager::Ins;
    s.json =
        fmt::format("{{\"scene\":{},\"scenes\":[{}],\"frame\":{},\"timeMs\":{:.1f},\"firstFrameMs\":{:.1f},"
                    "\"raceFinished\":{},\"gold\":{},\"level\":{},\"quality\":{},\"saved\":{}}}",
                    webstatus::Quoted(s.scenes.empty() ? "" : s.scenes.back()), scenes, s.frames,
                    s.lastFrameMs, s.firstFrameMs, s.raceFinished, hub != nullptr ? hub->goldCnt : 0,
                    hub != nullptr ? hub->curLevelID : 0, engine::Quality::QualityLevel(),
                    engine::web::PersistentFolderSaved());
    return s.json.c_str();
}

// The profile's own gold change (the one a coin makes): stored, flushed and sent to the game server.
// False when there is no profile yet or the balance would fall below zero.
extern "C" EMSCRIPTEN_KEEPALIVE bool rollway_change_gold(int amount) {
    return UserManager::Ins != nullptr && UserManager::Ins->ChangeGold(amount);
}

#include "app/WebStatus.h"

#include <emscripten.h>

#include <fmt/format.h>
#include <string>
#include <vector>

#include "app/ScriptPlayer.h"
#include "backends/web/PersistentFolder.h"
#include "engine/Event.h"
#include "engine/core/Engine.h"
#include "engine/core/PauseStack.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Quality.h"
#include "engine/ui/UiQuery.h"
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

// A JSON string: a quote or backslash escaped, a line break as \n, other control characters left out.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (c == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(c) >= 0x20) {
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
            Module.rollwayUi = function() {
                return UTF8ToString(_rollway_ui());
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
    // The text is stored in Status because the caller gets a bare pointer into it; a local string
    // would be gone before the page could copy it. The next call overwrites it.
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

// What a player sees on the screen now, for the page's journeys: every shown text with its centre
// in the canvas's pixels (origin top-left) and whether a touch there presses something, the
// elements a touch reaches by name, the reasons game time stands still, and the game time in
// seconds.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rollway_ui() {
    static std::string json;
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        json = "null";
        return json.c_str();
    }
    const engine::UiQuery ui(*engine);
    const float height = static_cast<float>(engine::Screen::Height());
    std::string texts;
    for (const engine::UiQuery::Shown& shown : ui.texts()) {
        engine::Node* element = ScriptPlayer::PressableElement(shown.node);
        const bool pressable =
            element != nullptr && ui.CoveringAt(*element) == nullptr && ui.Reachable(*element);
        const glm::vec2 at = pressable ? engine::UiQuery::ScreenBox(*element).center() : shown.box.center();
        texts += fmt::format("{}{{\"text\":{},\"x\":{:.1f},\"y\":{:.1f},\"pressable\":{}}}",
                             texts.empty() ? "" : ",", webstatus::Quoted(shown.label), at.x, height - at.y,
                             pressable);
    }
    // The elements a touch reaches, by name, for the buttons without a text (a close cross).
    std::string elements;
    for (engine::Node* n : ScriptPlayer::PressableElements(ui)) {
        const glm::vec2 at = engine::UiQuery::ScreenBox(*n).center();
        elements += fmt::format("{}{{\"name\":{},\"x\":{:.1f},\"y\":{:.1f}}}", elements.empty() ? "" : ",",
                                webstatus::Quoted(n->name()), at.x, height - at.y);
    }
    std::string pauses;
    for (const engine::PauseReason reason : engine->pauses().reasons()) {
        pauses += fmt::format("{}{}", pauses.empty() ? "" : ",",
                              webstatus::Quoted(engine::PauseReasonName(reason)));
    }
    json = fmt::format(
        "{{\"width\":{},\"height\":{},\"texts\":[{}],\"elements\":[{}],\"pauses\":[{}],\"gameTime\":{:.3f}}}",
        engine::Screen::Width(), engine::Screen::Height(), texts, elements, pauses, engine->time().time);
    return json.c_str();
}

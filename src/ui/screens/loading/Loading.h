#pragma once
// Loading — the first screen. While an animated "LOADING ..." label cycles and the progress bar fills in
// loadingTime, it asks the web account server for the server time ("/init") and then for the
// country ranking ("/getRank"), hands the ranking to the profile and leaves: a player still on
// level 1 goes straight into the race ("Game"), everybody else to "MainScene".
//
// It leaves when the bar is full and the ranking has been handled, whichever comes last — or, with
// the bar full, maxWaitSeconds after it started whatever the web account server does (a server down
// or hung); the requests go on behind and their results reach the profile when they come. While a
// first run is restoring a returning player's profile (reads still out, or the user id still awaited)
// it waits for that instead, showing "Restoring your progress…" under the bar, up to firstRunWaitSeconds, so
// a returning player is not sent into the race on a starting level. An "/init" that fails for good (or
// answers with an error, or with text that is not JSON) still goes on to "/getRank" with a server time of 0;
// a failed "/getRank" gives the default ranking (UserManager::BuildRankList).
//
// When a configuration table failed to load, the screen shows which one on messageText and starts
// nothing: no bar, no request, no way out. Nothing may run on half-loaded tables.

#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
} // namespace engine
struct HttpCallBackArgs;

class Loading : public engine::Component {
public:
    engine::Handle<engine::Text> loadingText;
    // The bar's fill time; the setting "loading.barSeconds" replaces it (the page, whose assets are
    // all in memory by the time this screen starts, fills it in a fraction of a second).
    float loadingTime = 5.0f;
    float changeTextTime = 0.3f;
    engine::Handle<engine::Slider> progressBar;
    // Elapsed fill time; -1 while idle or once the bar is full.
    float countDown = -1.0f;
    // The dots after the loading word, one step each changeTextTime.
    std::vector<std::string> loadingTextList{"", " .", " ..", " ..."};
    int curTextIdx = 0;
    // True once the ranking reply has been handled.
    bool IsRequstData = false;
    // Where a table that failed to load is named (hidden otherwise).
    engine::Handle<engine::Text> messageText;
    // Under the bar while the screen waits: "Restoring your progress…" for a first run, "Connecting…"
    // for a slow web account server (hidden otherwise).
    engine::Handle<engine::Text> restoringText;
    // From the settings "loading.maxWaitSeconds" and "loading.firstRunWaitSeconds".
    float maxWaitSeconds = 10.0f;
    float firstRunWaitSeconds = 15.0f;
    // Seconds since the screen started.
    float elapsed = 0.0f;

    static constexpr int kRestoringWordId = 401;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnWebAccountInit(HttpCallBackArgs& args);
    void OnWebResponseRankList(HttpCallBackArgs& args);
    // The leave check: run when the bar is full, when the ranking has been handled and on every
    // login of the profile.
    void OnLoginEvent();
    void EnterMainScene();
    // Shows or hides "Restoring your progress…" under the bar.
    void ShowRestoring(bool shown);
    // The word under the bar ("Restoring your progress…", "Connecting…"); 0 hides the line.
    void ShowWaitLine(int wordId);
    // The loading word and its dots of step curTextIdx.
    std::string LoadingLine() const;

    // The text shown when a table failed to load.
    static std::string TableFailureMessage(const std::string& path, const std::string& reason);

private:
    void ChangeText();
    // Leaves when everything it waits for is done, or its time is up.
    void TryLeave();
    bool Restoring() const;
    // Posts path with the loading screen's fields; the reply reaches handler only while the screen lives.
    void Send(const std::string& path, void (Loading::*handler)(HttpCallBackArgs&));
    bool ShowTableFailure();

    engine::Connection login_;
    bool barFull_ = false;
    bool left_ = false;
    int waitLineWord_ = 0;
};

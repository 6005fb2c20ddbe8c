#pragma once
// RacePause — the race's pause screen, on the race HUD. The back key (Escape, the phone's back, a
// gamepad's Start) or the window losing focus opens the pause panel over the frozen race: the
// player's pause on the engine's pause stack, held until the race goes on. Resume closes the panel
// and counts 3-2-1 (on unscaled time; the race still stands) before it pops the pause; Home leaves to
// the main screen as the fail box's back does (the race session cleared). A focus lost during the
// countdown opens the panel again. While a result box is up the race is over: no pause. With a
// pop-up open over the race (a try-out's reward, the gift offer, the recover box, the vote box) the
// back key closes that pop-up instead, through its own close path.

#include <string>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class RacePause : public engine::Component {
public:
    static constexpr const char* kPausePanelPath = "UI/Race/PausePanel";
    static constexpr const char* kCountdownPath = "UI/Race/PauseCountdown";
    static constexpr int kCountdownFrom = 3;
    static constexpr int kPausedWordId = 330;
    static constexpr int kResumeWordId = 331;
    static constexpr int kHomeWordId = 332;
    static constexpr int kTapToContinueWordId = 410;

    std::string pausePanelTemplate = kPausePanelPath;
    std::string countdownTemplate = kCountdownPath;

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;

    // Opens the pause panel and pauses the race; false when it is open already or a result box
    // is up.
    bool Pause();
    // Closes the panel and starts the countdown.
    void Resume();
    // To the main screen, the race session cleared.
    void GoHome();
    // The back key: on the panel resumes; with a race pop-up open closes the topmost one; on the bare
    // race pauses; during the countdown it does nothing.
    void OnBack();

    bool panelOpen() const { return static_cast<bool>(panel_); }
    bool countingDown() const { return static_cast<bool>(countdown_); }
    // The digit the countdown shows (0 when none runs).
    int countdownDigit() const;

private:
    void ShowDigit();
    void EndCountdown();

    engine::Handle<engine::Node> panel_;
    engine::Handle<engine::Node> countdown_;
    float remaining_ = 0.0f;
    int shownDigit_ = 0;
};

#pragma once
// The scripted player: plays the steps of a play script (PlayScript.h) on the running game by what
// is on screen, as a player would. After every frame it looks at the UI (engine::UiQuery) and
// queues the input of its current step for the next frame: a tap is a press and a release at an
// element's centre through the same input queue as a touch, so the event system delivers it to
// whatever a finger there would reach; nothing calls a handler directly.
//
// Each step logs one line ("script 12: press "Shop" -> MainScene/Canvas/BtnShop"). A step that
// cannot be done logs the line, the step, why, and the texts that were on screen instead, and the
// player fails (exit status 3); a script that runs to its end quits the game (status 0). A press
// waits, up to kPressSeconds, for its element to be reachable and to stand still for a frame, so a
// pop-up still sliding in is pressed where it comes to rest. Times are the engine's unscaled time.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/PlayScript.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Engine;
class Node;
class UiQuery;
} // namespace engine

class ScriptPlayer {
public:
    static constexpr double kPressSeconds = 5.0;
    static constexpr int kFailedStatus = 3;

    // What the player needs of the game around it.
    class Host {
    public:
        virtual ~Host() = default;
        // Writes the frame as PNG; false with the reason in *error.
        virtual bool Screenshot(const std::string& path, std::string* error) = 0;
        // Ends the game as closing the window does.
        virtual void Quit() = 0;
    };

    enum class State { Running, Finished, Failed };

    ScriptPlayer(std::vector<ScriptStep> steps, engine::Engine& engine, Host& host);

    // The element a press on this node works: the node or the nearest one above it with an
    // interactable control or a pointer handler; null when nothing there takes a press.
    static engine::Node* PressableElement(engine::Node* node);
    // Every element a touch reaches that takes a press itself, in reading order.
    static std::vector<engine::Node*> PressableElements(const engine::UiQuery& ui);

    // After a frame is drawn: runs the steps that can be done now and queues the next frame's input.
    void AfterFrame();
    // The game ended (the window closed, the game quit) while steps were left: a failure.
    void GameEnded();

    State state() const { return state_; }
    // 0 once finished, kFailedStatus after a failure, 0 while running.
    int exitCode() const { return state_ == State::Failed ? kFailedStatus : 0; }

private:
    // Works on the current step; true when it is done.
    bool Advance(const ScriptStep& step, double now);
    bool Press(const ScriptStep& step, const engine::UiQuery& ui, double now);
    // The element the press of this step means, or null with the reason in *why.
    engine::Node* PressTarget(const ScriptStep& step, const engine::UiQuery& ui, std::string* why) const;
    void Fail(const ScriptStep& step, const std::string& why, const engine::UiQuery& ui);
    void Log(const ScriptStep& step, const std::string& tail = {}) const;

    std::vector<ScriptStep> steps_;
    engine::Engine& engine_;
    Host& host_;
    State state_ = State::Running;
    size_t index_ = 0;
    // The current step's progress.
    int phase_ = 0;
    double stepStart_ = 0.0;
    glm::vec2 at_{0.0f};
    float pixelsPerUnit_ = 1.0f;
    engine::Rect lastBox_;
    bool haveLastBox_ = false;
    bool started_ = false;
};

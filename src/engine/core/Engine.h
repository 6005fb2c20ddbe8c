#pragma once
// The engine: owns the node world (scenes), time, input, the routine scheduler and the frame loop.
//
// One engine is current at a time (the last one constructed; cleared when it is destroyed); the
// static accessors of Time, Input, Screen and SceneManager read it. Tests make one per test and
// drive it with Step(dt); the game calls Run(clock).
//
// The engine owns the physics of its node tree (colliders, trigger calls, ray casts), the routine
// scheduler and the tween manager. Systems outside the node tree join a frame at a named stage
// (FrameStages.h): the HTTP clients and the native host at the network poll, the renderer at render.
//
// One frame (Step):
//   1. input events (queued pointer/key events become this frame's state; pause notices)
//   2. fixed steps, as many as the accumulator holds (capped): FixedUpdate, then the physics stage
//      (collider poses synced, the physics step, OnTriggerEnter calls)
//   3. Start for components enabled since the last frame
//   4. Update
//   5. routines: routines and delayed calls that are due
//   6. tweens: the engine's tweens, on game time and unscaled time
//   7. network poll: HTTP completions, then the native side's messages, in the order added
//   8. LateUpdate
//   9. end of frame: pending destroys, then a requested scene load (then destroys it caused)
//  10. render: the renderer set, if any

#include <functional>
#include <memory>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentList.h"
#include "engine/core/FrameStages.h"
#include "engine/core/Input.h"
#include "engine/core/PauseStack.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

class Node;
class Component;
class Camera;
class SceneManager;
class PhysicsSystem;
class TweenManager;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    void MakeCurrent();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // Every reason game time stands still; the only writer of the time scale.
    PauseStack& pauses() { return pauses_; }
    const PauseStack& pauses() const { return pauses_; }
    Input& input() { return input_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineScheduler& routines() { return *routines_; }
    PhysicsSystem& physics() { return *physics_; }
    TweenManager& tweens() { return *tweens_; }

    // Runs exactly one frame with this real delta (seconds). A frame that will be followed at once
    // by another (catching up after a slow one) may leave out its render stage: only the last is
    // seen.
    enum class Draw { Yes, No };
    void Step(double deltaSeconds, Draw draw = Draw::Yes);
    // Runs frames on the clock until stop() holds or Quit is called; then, after a quit, sends
    // OnApplicationQuit. With targetFrameRate > 0 each frame waits out the rest of its share.
    void Run(Clock& clock, const std::function<bool()>& stop = {});
    int targetFrameRate = -1;
    bool inFrame() const { return inFrame_; }

    // The application quit flag; Run stops after the frame in which it was set.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The device went to the background (true) or came back; delivered as OnApplicationPause at the
    // next frame's input stage, where the Background pause is pushed (or popped) first.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    void SendApplicationQuit();

    // Whether the picture moves this frame (see docs/render.md, "Rest when nothing moves"): a
    // redraw was asked for since the last render stage, or a tween runs. A window's renderer
    // draws a frame in which nothing moves only when what it would draw differs from the last
    // frame it drew (FrameRest), so a still screen draws nothing new.
    bool somethingMoves() const;
    // The next render stage draws, whatever its lists show: for what changes the picture outside
    // the nodes (the window uncovered, a picture or font loaded) and for systems that animate on
    // their own (a playing animator, live particles). Kept until the render stage has run.
    void RequestRedraw() { redrawRequested_ = true; }

    // The network poll stage: each added once, run in the order added.
    void AddNetworkPoll(NetworkPollStage& stage);
    void RemoveNetworkPoll(NetworkPollStage& stage);
    // The render stage's renderer; null renders nothing.
    void SetRenderer(RenderStage* renderer) { renderer_ = renderer; }
    RenderStage* renderer() const { return renderer_; }
    // A stand-in for the physics stage (benchmarks time it); null restores the engine's physics.
    void SetPhysicsStage(PhysicsStage* stage);

    // Destroys at the end of the frame (OnDisable, then OnDestroy). Handles stay valid until then.
    void Destroy(Node& node);
    void Destroy(Component& component);
    // Destroys after this many seconds of game time (then at the end of that frame).
    void Destroy(Node& node, float delaySeconds);
    // Destroys now: callbacks run and handles read null at once. The memory is freed at the end of
    // the next frame (or with the engine), so code still running on the object touches no freed memory.
    void DestroyImmediate(Node& node);
    void DestroyImmediate(Component& component);

    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Components updated per phase (for tools and benchmarks).
    size_t updatingCount() const { return update_.size(); }

private:
    friend class Component;
    friend class Camera;

    void OnComponentLive(Component& c);
    void OnComponentDead(Component& c);
    void RunStartPass();
    void RunEndOfFrame();
    void ProcessDestroys();
    void FlushGraveyard();
    void DestroySubtreeCallbacks(Node& node);
    void ExpireSubtree(Node& node);
    void FinishComponent(Component& c);
    template <class F> void ForEachLiveComponent(F&& f);

    Time time_;
    PauseStack pauses_{time_};
    Input input_;
    Screen screen_;
    // Declared before the scenes so that they outlive every node and component.
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<SceneManager> scenes_;
    ComponentList fixed_{0};
    ComponentList update_{1};
    ComponentList late_{2};
    std::vector<Handle<Component>> pendingStart_;
    struct PendingDestroy {
        Handle<Node> node;
        Handle<Component> component;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<std::unique_ptr<Node>> deadNodes_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    PhysicsStage* physicsStage_ = nullptr;
    std::vector<NetworkPollStage*> networkPolls_;
    RenderStage* renderer_ = nullptr;
    std::vector<Camera*> cameras_;
    std::vector<bool> pauseNotices_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool shuttingDown_ = false;
    bool redrawRequested_ = false;
};

// The current engine's Destroy for game code; null is ignored.
void Destroy(Node* node);
void Destroy(Component* component);
void Destroy(Node* node, float delaySeconds);
void DestroyImmediate(Node* node);
void DestroyImmediate(Component* component);

} // namespace engine

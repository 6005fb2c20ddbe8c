#pragma once
// Behaviour attached to a node. The engine calls the hooks below in one order everywhere:
//
//   Awake       once, when the component exists on a node that is active in the hierarchy (at once
//               when added to an active node, else when the node first becomes active). Runs even
//               when the component is disabled.
//   OnEnable    each time it becomes enabled on a node active in the hierarchy (after Awake).
//   Start       once, at the next frame's start pass (before its first Update or FixedUpdate).
//   FixedUpdate per fixed step; Update and LateUpdate per frame; only while enabled and active.
//   OnDisable   when it is disabled, its node or an ancestor is deactivated, or it is destroyed.
//   OnDestroy   when it (or its node) is destroyed, if it ever woke.
//
// Only components whose type overrides FixedUpdate / Update / LateUpdate are put on the engine's
// per-phase lists, so idle components cost nothing per frame.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Node;
class Engine;
class Collider;

namespace detail {
enum Phase : unsigned { kFixedUpdate = 1u, kUpdate = 2u, kLateUpdate = 4u };
template <class T> constexpr unsigned PhasesOf();
// Lets a component's constructor reach its node (set by Node::AddComponent around the construction).
class ConstructionScope {
public:
    explicit ConstructionScope(Node& node);
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Node* previous_;
};
} // namespace detail

class Component : public Object {
public:
    Component();
    ~Component() override;

    Node& node() const { return *node_; }
    // The node is also the transform, as in the game's code.
    Node& transform() const { return *node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, awake and on a node that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    template <class T> T* GetComponent() const;

    // Routines (coroutines) run on this component. The first segment runs inside StartRoutine.
    // They end when the component is destroyed or its node deactivated (not when merely disabled).
    // Starting one on an inactive node is refused with an error line.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Named calls after a delay of game time; cancelled when the component is destroyed.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    // First call after delay, then every period (at most one call per frame).
    void InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                         std::function<void()> call);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

    bool IsDestroying() const { return destroying_; }
    bool hasStarted() const { return started_; }

private:
    friend class Node;
    friend class Engine;
    friend class ComponentList;
    friend class RoutineScheduler;

    // Brings the component's state in line with enabled + node activity: Awake, OnEnable, OnDisable.
    void Refresh();
    void StopRoutinesForDeactivation();
    void RunStart();

    Node* node_;
    Engine* engine_;
    unsigned phases_ = 0;
    int slots_[3] = {-1, -1, -1};
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false; // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    int routineCount_ = 0;
    int invokeCount_ = 0;
};

namespace detail {
// A phase counts when the type (or a base between it and Component) declares the hook. Hooks
// declared private cannot be inspected, so they count as overridden.
template <class T> constexpr unsigned PhasesOf() {
    unsigned phases = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            phases |= kFixedUpdate;
        }
    } else {
        phases |= kFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            phases |= kUpdate;
        }
    } else {
        phases |= kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            phases |= kLateUpdate;
        }
    } else {
        phases |= kLateUpdate;
    }
    return phases;
}
} // namespace detail

} // namespace engine

/*
 * Drives a component's life: binding to its node at construction, Awake once, then OnEnable and
 * OnDisable as its state changes. Refresh compares the wanted state with live_ and acts only on a
 * difference. Routines and delayed calls are handed to the engine's scheduler with this component
 * as their owner.
 */
#include "engine/core/Component.h"

#include <cassert>
#include <exception>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

namespace {
// Passes the node to the Component constructor without a parameter in each derived class;
// thread_local keeps threads apart.
thread_local Node* g_constructing = nullptr;

// An exception from a hook is logged and goes no further, so the caller carries on. State set
// before the call stays: an Awake that throws is not run again.
template <class F> void CallHook(const char* what, Component& c, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of '" + c.node().name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of '" + c.node().name() + "' failed");
    }
}
} // namespace

namespace detail {
// The earlier node is saved and restored, so a component added while another is being constructed
// does not disturb the outer scope.
ConstructionScope::ConstructionScope(Node& node) : previous_(g_constructing) {
    g_constructing = &node;
}
ConstructionScope::~ConstructionScope() {
    g_constructing = previous_;
}
} // namespace detail

Component::Component()
    : node_(g_constructing), engine_(g_constructing != nullptr ? &g_constructing->engine() : nullptr) {
    // Components are made by Node::AddComponent, which tells the constructor its node.
    assert(node_ != nullptr && "make components with Node::AddComponent");
    g_constructing = nullptr; // members of this component that are components themselves are a mistake
}

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Refresh();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && awoken_ && !destroying_ && node_->activeInHierarchy();
}

void Component::Refresh() {
    Node& n = *node_;
    // enabled_ is not tested here, so a disabled component still gets Awake once its node is
    // active.
    if (!awoken_ && !destroying_ && n.activeInHierarchy()) {
        // Set before the call, so a Refresh started from within Awake does not run it again.
        awoken_ = true;
        CallHook("Awake", *this, [this] { Awake(); });
    }
    // Awake may have changed anything; decide on the state as it is now.
    const bool shouldLive = awoken_ && enabled_ && !destroying_ && n.activeInHierarchy();
    if (shouldLive == live_) {
        return;
    }
    // Recorded before the hooks for the same reason: if OnEnable disables the component, the
    // nested Refresh sees it live and runs OnDisable.
    live_ = shouldLive;
    if (live_) {
        engine_->OnComponentLive(*this);
        CallHook("OnEnable", *this, [this] { OnEnable(); });
    } else {
        engine_->OnComponentDead(*this);
        CallHook("OnDisable", *this, [this] { OnDisable(); });
    }
}

void Component::StopRoutinesForDeactivation() {
    // Only the node's state counts, so this does nothing for a disabled component on an active
    // node.
    if (!node_->activeInHierarchy()) {
        engine_->routines().StopAll(this);
    }
}

void Component::RunStart() {
    started_ = true;
    CallHook("Start", *this, [this] { Start(); });
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine.valid()) {
        return {};
    }
    // The component's own enabled_ does not matter, so a disabled one may start routines on an
    // active node.
    if (destroying_ || !node_->activeInHierarchy()) {
        Log::Error("Routine not started: '" + node_->name() + "' is inactive");
        return {}; // the routine's frame goes with the Routine object
    }
    return engine_->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) {
        engine_->routines().Stop(this, handle);
    }
}

void Component::StopAllRoutines() {
    engine_->routines().StopAll(this);
}

void Component::Invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    if (!destroying_) {
        // The negative period sets a single call apart from a repeating one, whose period is
        // clamped to zero or more.
        engine_->routines().Invoke(this, name, delaySeconds, -1.0, std::move(call));
    }
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float periodSeconds,
                                std::function<void()> call) {
    if (!destroying_) {
        engine_->routines().Invoke(this, name, delaySeconds, std::max(0.0f, periodSeconds), std::move(call));
    }
}

void Component::CancelInvoke(const std::string& name) {
    engine_->routines().CancelInvoke(this, &name);
}

void Component::CancelInvoke() {
    // A null name stands for every pending call of this component, whereas the overload above
    // passes one name.
    engine_->routines().CancelInvoke(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    return engine_->routines().IsInvoking(this, &name);
}

bool Component::IsInvoking() const {
    return engine_->routines().IsInvoking(this, nullptr);
}

} // namespace engine

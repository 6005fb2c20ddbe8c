/*
 * Runs the node world one frame at a time: Step goes through its stages in a fixed order, walking
 * the three phase lists on the way, and Run repeats it against a clock. Components enter those
 * lists and the start queue through OnComponentLive and leave the lists through OnComponentDead.
 * Destruction is split in three: Destroy queues a handle, DestroyImmediate runs the callbacks and
 * expires the handles, and FlushGraveyard frees the memory. Callbacks may change the tree while a
 * pass runs, so the passes swap their queue out first, or hold handles and check them again before
 * a call.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

// No exception crosses the frame loop: a failing callback is logged and the frame goes on.
template <class F> void Guarded(const char* what, const Node& node, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        // The name can still be read when f destroyed the node, because destroyed nodes wait in
        // deadNodes_ until FlushGraveyard.
        Log::Error(std::string(what) + " of '" + node.name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of '" + node.name() + "' failed");
    }
}
} // namespace

Engine::Engine()
    : physics_(std::make_unique<PhysicsSystem>()), tweens_(std::make_unique<TweenManager>()),
      routines_(std::make_unique<RoutineScheduler>(time_)), scenes_(std::make_unique<SceneManager>(*this)) {
    physicsStage_ = physics_.get();
    MakeCurrent();
}

Engine::~Engine() {
    Engine* previous = g_current;
    g_current = this; // game code in OnDestroy reads this engine
    shuttingDown_ = true;
    // Order matters: the scenes go first so that OnDestroy can still use routines and tweens, then
    // the destroys those handlers queued are carried out, and only then are the routines cleared
    // and the dead objects freed.
    scenes_->DestroyAll();
    ProcessDestroys();
    routines_->Clear();
    FlushGraveyard();
    g_current = previous == this ? nullptr : previous;
    // Another engine was current before, so the current tween manager has to be that engine's
    // again.
    if (g_current != nullptr) {
        g_current->tweens_->MakeCurrent();
    }
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::MakeCurrent() {
    g_current = this;
    tweens_->MakeCurrent();
}

void Engine::AddNetworkPoll(NetworkPollStage& stage) {
    if (std::find(networkPolls_.begin(), networkPolls_.end(), &stage) == networkPolls_.end()) {
        networkPolls_.push_back(&stage);
    }
}

void Engine::RemoveNetworkPoll(NetworkPollStage& stage) {
    std::erase(networkPolls_, &stage);
}

void Engine::SetPhysicsStage(PhysicsStage* stage) {
    physicsStage_ = stage != nullptr ? stage : physics_.get();
}

template <class F> void Engine::ForEachLiveComponent(F&& f) {
    std::vector<Handle<Component>> all;
    scenes_->ForEachRoot([&](Node& root) {
        for (Component* c : root.GetComponentsInChildren<Component>(false)) {
            all.emplace_back(c);
        }
    });
    // The handles were collected before the first call, so f may destroy or disable components
    // further on: a destroyed one reads null and a disabled one is no longer live_, and both are
    // passed over.
    for (auto& h : all) {
        if (Component* c = h.Get(); c != nullptr && c->live_) {
            f(*c);
        }
    }
}

void Engine::SetApplicationPaused(bool paused) {
    pauseNotices_.push_back(paused);
}

void Engine::SendApplicationQuit() {
    ForEachLiveComponent(
        [](Component& c) { Guarded("OnApplicationQuit", c.node(), [&] { c.OnApplicationQuit(); }); });
}

void Engine::Step(double deltaSeconds, Draw draw) {
    if (inFrame_) {
        Log::Error("Engine::Step called inside a frame; ignored");
        return;
    }
    // With several engines alive, the one being stepped must be current, since game code reaches
    // time and input through Current().
    MakeCurrent();
    inFrame_ = true;
    time_.BeginFrame(deltaSeconds);

    // 1. Input events.
    input_.ProcessEvents();
    if (!pauseNotices_.empty()) {
        std::vector<bool> notices;
        // Taking the list out first means a notice queued by a handler waits for the next frame
        // instead of changing the list being walked.
        notices.swap(pauseNotices_);
        for (bool p : notices) {
            paused_ = p;
            if (p) {
                pauses_.Push(PauseReason::Background);
            } else {
                pauses_.Pop(PauseReason::Background);
            }
            ForEachLiveComponent([p](Component& c) {
                Guarded("OnApplicationPause", c.node(), [&] { c.OnApplicationPause(p); });
            });
        }
    }

    // 2. Fixed steps.
    const int steps = time_.TakeFixedSteps();
    for (int i = 0; i < steps; ++i) {
        time_.BeginFixedStep();
        fixed_.ForEach([](Component& c) {
            // Fixed steps run before the start pass, so a component enabled since the last frame
            // is already listed here but has not started; it gets its first FixedUpdate in a later
            // frame.
            if (c.started_) {
                Guarded("FixedUpdate", c.node(), [&] { c.FixedUpdate(); });
            }
        });
        // The physics step with its trigger calls.
        const float fixedDt = time_.fixedDeltaTime;
        physicsStage_->FixedStep(fixedDt);
        time_.EndFixedStep();
    }

    // 3. Start for new components.
    RunStartPass();

    // 4. Update.
    update_.ForEach([](Component& c) {
        if (c.started_) {
            Guarded("Update", c.node(), [&] { c.Update(); });
        }
    });

    // 5. Routines and delayed calls.
    routines_->Run();

    // 6. Tweens.
    const float unscaledDt = time_.unscaledDeltaTime;
    tweens_->Update(time_.deltaTime, unscaledDt);

    // 7. Network poll: a stage may add or remove others (a completion that closes a client).
    const auto polls = networkPolls_;
    for (NetworkPollStage* stage : polls) {
        // The walk uses a copy, so a stage removed by an earlier one is still in it and must be
        // looked up in the real list before the call. A stage added during the walk is first
        // polled next frame.
        if (std::find(networkPolls_.begin(), networkPolls_.end(), stage) != networkPolls_.end()) {
            stage->PollNetwork(unscaledDt);
        }
    }

    // 8. LateUpdate.
    late_.ForEach([](Component& c) {
        // A component enabled during Update is already on this list, but its Start waits for the
        // next frame, so it is skipped until then.
        if (c.started_) {
            Guarded("LateUpdate", c.node(), [&] { c.LateUpdate(); });
        }
    });

    // 9. End of frame.
    RunEndOfFrame();

    // 10. Render.
    if (renderer_ != nullptr && draw == Draw::Yes) {
        renderer_->Render();
        // Cleared only after drawing: a frame stepped with Draw::No leaves the request standing
        // for the next one that draws.
        redrawRequested_ = false;
    }
    inFrame_ = false;
}

bool Engine::somethingMoves() const {
    return redrawRequested_ || tweens_->ActiveCount() > 0;
}

void Engine::Run(Clock& clock, const std::function<bool()>& stop) {
    double last = clock.Now();
    while (!quitRequested_ && !(stop && stop())) {
        const double now = clock.Now();
        Step(now - last);
        // Taken before the sleep below, so the time slept counts in the next frame's delta.
        last = now;
        if (targetFrameRate > 0) {
            // At 60 frames per second a share is about 16.7 ms: a frame that took 5 ms sleeps
            // about 11.7 ms, while one that took 20 ms gives a negative rest and goes straight on.
            const double rest = 1.0 / targetFrameRate - (clock.Now() - now);
            if (rest > 0.0) {
                clock.Sleep(rest);
            }
        }
    }
    // Leaving because stop() held sends nothing unless a quit was requested as well.
    if (quitRequested_) {
        SendApplicationQuit();
    }
}

void Engine::RunStartPass() {
    // Components enabled by a Start run in this same pass.
    while (!pendingStart_.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(pendingStart_);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (c == nullptr || c->started_) {
                continue;
            }
            // Reset even when the component is not live: one disabled before its Start ran can
            // then be queued again by OnComponentLive when it is next enabled.
            c->startQueued_ = false;
            if (c->live_) {
                c->RunStart();
            }
        }
    }
}

void Engine::OnComponentLive(Component& c) {
    if ((c.phases_ & detail::kFixedUpdate) != 0u) {
        fixed_.Add(c);
    }
    if ((c.phases_ & detail::kUpdate) != 0u) {
        update_.Add(c);
    }
    if ((c.phases_ & detail::kLateUpdate) != 0u) {
        late_.Add(c);
    }
    // Re-enabling puts a component back on its lists but never queues a second Start; startQueued_
    // keeps one that is toggled several times before the pass from being queued twice.
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
    }
}

void Engine::OnComponentDead(Component& c) {
    // Called without looking at phases_, since Remove ignores a component that is not on the list.
    fixed_.Remove(c);
    update_.Remove(c);
    late_.Remove(c);
}

void Engine::RunEndOfFrame() {
    ProcessDestroys();
    scenes_->ProcessPendingLoad();
    // The scene load may have queued destroys of its own; without this second pass they would last
    // into the next frame.
    ProcessDestroys();
    FlushGraveyard();
}

void Engine::ProcessDestroys() {
    // OnDestroy handlers may queue more destroys; they are carried out in this same pass.
    while (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> batch;
        batch.swap(pendingDestroy_);
        for (auto& p : batch) {
            // An entry holds either a node or a component. Both read null when the object was
            // already destroyed, for instance along with its parent earlier in the batch.
            if (Node* n = p.node.Get()) {
                DestroyImmediate(*n);
            } else if (Component* c = p.component.Get()) {
                DestroyImmediate(*c);
            }
        }
    }
}

void Engine::FlushGraveyard() {
    // Destructors of components may drop handles or connections, never engine objects.
    while (!deadNodes_.empty() || !deadComponents_.empty()) {
        // The objects are freed when these locals go out of scope at the end of the turn,
        // components before nodes. The member lists are empty by then, so anything added meanwhile
        // gets another turn.
        auto nodes = std::move(deadNodes_);
        auto components = std::move(deadComponents_);
        deadNodes_.clear();
        deadComponents_.clear();
    }
}

void Engine::Destroy(Node& node) {
    if (node.destroying_ || node.destroyQueued_) {
        return;
    }
    node.destroyQueued_ = true;
    pendingDestroy_.push_back({Handle<Node>(&node), {}});
}

void Engine::Destroy(Component& component) {
    if (component.destroying_ || component.destroyQueued_) {
        return;
    }
    component.destroyQueued_ = true;
    pendingDestroy_.push_back({{}, Handle<Component>(&component)});
}

void Engine::Destroy(Node& node, float delaySeconds) {
    if (delaySeconds <= 0.0f) {
        Destroy(node);
        return;
    }
    // The handle is captured instead of the pointer, so the call does nothing if the node is
    // destroyed before the delay is over.
    routines_->Invoke(nullptr, "", delaySeconds, -1.0, [this, h = Handle<Node>(&node)] {
        if (Node* n = h.Get()) {
            Destroy(*n);
        }
    });
}

void Engine::DestroyImmediate(Node& node) {
    if (node.destroying_) {
        return;
    }
    // Whole subtree: OnDisable (parent before children), then OnDestroy (parent before children),
    // then every handle reads null and the subtree leaves the tree.
    std::vector<Node*> stack{&node};
    // The whole subtree is marked before any callback runs, so a destroy requested from a callback
    // for a node in it returns at once instead of starting over.
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroying_ = true;
        for (auto& child : n->children_) {
            stack.push_back(child.get());
        }
    }
    node.RefreshActive();
    DestroySubtreeCallbacks(node);
    ExpireSubtree(node);
    if (auto owned = node.DetachFromOwner()) {
        deadNodes_.push_back(std::move(owned));
    }
}

void Engine::DestroySubtreeCallbacks(Node& node) {
    // Walked by index, with the size read anew each turn, because OnDestroy may add components and
    // so move the vector's storage.
    for (size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (!c.destroying_) {
            c.destroying_ = true;
            c.Refresh();
            if (c.awoken_) {
                Guarded("OnDestroy", node, [&] { c.OnDestroy(); });
            }
        }
    }
    for (size_t i = 0; i < node.children_.size(); ++i) {
        Node& child = *node.children_[i];
        // Set again for a child that a callback attached after DestroyImmediate had marked the
        // subtree.
        child.destroying_ = true;
        child.RefreshActive();
        DestroySubtreeCallbacks(child);
    }
}

void Engine::ExpireSubtree(Node& node) {
    for (auto& c : node.components_) {
        FinishComponent(*c);
    }
    for (auto& child : node.children_) {
        ExpireSubtree(*child);
    }
    node.ExpireHandles();
}

void Engine::FinishComponent(Component& c) {
    // Both ways of destroying end here. Routines, delayed calls and list entries go before the
    // handles expire, so later passes do not reach the component.
    routines_->StopAll(&c);
    routines_->CancelInvoke(&c, nullptr);
    OnComponentDead(c);
    c.ExpireHandles();
}

void Engine::DestroyImmediate(Component& component) {
    if (component.destroying_) {
        return;
    }
    // Set before the callbacks, so a destroy of the same component from its own OnDisable or
    // OnDestroy is ignored.
    component.destroying_ = true;
    component.Refresh();
    if (component.awoken_) {
        Guarded("OnDestroy", component.node(), [&] { component.OnDestroy(); });
    }
    FinishComponent(component);
    auto& list = component.node().components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            // Ownership moves to the graveyard instead of ending here, because the caller may be a
            // method of this very component.
            deadComponents_.push_back(std::move(*it));
            list.erase(it);
            break;
        }
    }
}

void Destroy(Node* node) {
    if (node != nullptr && node->IsAlive()) {
        // Goes to the engine that the node belongs to, which need not be the current one.
        node->engine().Destroy(*node);
    }
}
void Destroy(Component* component) {
    if (component != nullptr && component->IsAlive()) {
        component->node().engine().Destroy(*component);
    }
}
void Destroy(Node* node, float delaySeconds) {
    if (node != nullptr && node->IsAlive()) {
        node->engine().Destroy(*node, delaySeconds);
    }
}
void DestroyImmediate(Node* node) {
    if (node != nullptr && node->IsAlive()) {
        node->engine().DestroyImmediate(*node);
    }
}
void DestroyImmediate(Component* component) {
    if (component != nullptr && component->IsAlive()) {
        component->node().engine().DestroyImmediate(*component);
    }
}

} // namespace engine

/*
 * Passes work from the posting thread to the frame loop through two static lists, one for
 * immediate and one for delayed items. A post locks its list, appends and raises the list's flag.
 * Update, on the published instance alone, moves the items to run into a member list under the
 * lock and calls them after releasing it. Awake and OnEnable publish the instance, and OnDisable
 * withdraws it.
 */
#include "framework/Loom.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

Loom* Loom::ins() {
    Initialize();
    return _ins.load();
}

void Loom::Initialize() {
    // isInitialized stays true when the Loom is disabled, so a later post does not make a second
    // node.
    if (isInitialized.load() || engine::Engine::Current() == nullptr) {
        return;
    }
    // The component's creation step publishes it and sets isInitialized.
    engine::Node* node = engine::Node::Create("Loom");
    node->AddComponent<Loom>();
    engine::DontDestroyOnLoad(node);
}

void Loom::AddToQueueNoDelay(Action action, std::any param) {
    AddToQueueHasDelay(std::move(action), std::move(param), 0.0f);
}

void Loom::AddToQueueHasDelay(Action action, std::any param, float time) {
    Initialize();
    if (time != 0.0f) {
        // An empty id means that no Loom has recorded its thread yet.
        assert((mainThread.load() == std::thread::id{} || mainThread.load() == std::this_thread::get_id()) &&
               "delayed work reads the game time: post it on the main thread");
        Post(DelayedQueueItem{std::move(action), std::move(param), engine::Time::GameTime() + time});
    } else {
        Post(NoDelayedQueueItem{std::move(action), std::move(param)});
    }
    WarnIfNobodyServes();
}

void Loom::Post(NoDelayedQueueItem item) {
    std::lock_guard lock(noDelayLock);
    listNoDelayActions.push_back(std::move(item));
    // Set under the lock that guards the list, so the flag and the list change together.
    hasNoDelayActions.store(true);
}

void Loom::Post(DelayedQueueItem item) {
    std::lock_guard lock(delayedLock);
    listDelayedActions.push_back(std::move(item));
    hasDelayedActions.store(true);
}

void Loom::WarnIfNobodyServes() {
    if (_ins.load() == nullptr) {
        engine::Log::Warning("Loom: no queue is running; the work waits until a Loom is enabled");
    }
}

void Loom::Awake() {
    mainThread.store(std::this_thread::get_id());
    _ins.store(this);
    isInitialized.store(true);
}

void Loom::OnEnable() {
    _ins.store(this);
}

void Loom::OnDisable() {
    // On failure compare_exchange_strong overwrites its expected value, so it gets a local copy.
    // If another Loom is published by now, it stays published.
    Loom* self = this;
    _ins.compare_exchange_strong(self, nullptr);
}

void Loom::Update() {
    // A Loom that a later one replaced leaves the queues to it.
    if (_ins.load() != this) {
        return;
    }
    RunNoDelayed();
    RunDelayed();
}

void Loom::RunNoDelayed() {
    if (!hasNoDelayActions.load()) {
        return;
    }
    {
        std::lock_guard lock(noDelayLock);
        currentActions.clear();
        std::move(listNoDelayActions.begin(), listNoDelayActions.end(), std::back_inserter(currentActions));
        listNoDelayActions.clear();
        hasNoDelayActions.store(false);
    }
    // The lock is released by now: noDelayLock is not recursive, and an action that posts new work
    // has to take it.
    for (auto& item : currentActions) {
        if (item.action) {
            item.action(item.param);
        }
    }
    currentActions.clear();
}

void Loom::RunDelayed() {
    if (!hasDelayedActions.load()) {
        return;
    }
    const double now = engine::Time::GameTime();
    {
        std::lock_guard lock(delayedLock);
        currentDelayed.clear();
        // Take the due items in posting order; the rest keep theirs.
        auto waiting = listDelayedActions.begin();
        // Compacts the list in place. With now at 7 and due times 5, 9 and 6, the items for 5 and
        // 6 are taken and 9 moves to the front, where waiting ends one past it.
        for (auto& item : listDelayedActions) {
            if (item.time <= now) {
                currentDelayed.push_back(std::move(item));
            } else {
                // Until the first due item is found, waiting points at the item itself, and moving
                // an object onto itself could lose its content.
                if (&*waiting != &item) {
                    *waiting = std::move(item);
                }
                ++waiting;
            }
        }
        listDelayedActions.erase(waiting, listDelayedActions.end());
        // Stays raised while items wait, or later frames would skip them.
        hasDelayedActions.store(!listDelayedActions.empty());
    }
    for (auto& item : currentDelayed) {
        if (item.action) {
            item.action(item.param);
        }
    }
    currentDelayed.clear();
}

void Loom::ResetForTests() {
    _ins.store(nullptr);
    // Lets the next Initialize make a node again.
    isInitialized.store(false);
    mainThread.store(std::thread::id{});
    {
        std::lock_guard lock(noDelayLock);
        listNoDelayActions.clear();
        hasNoDelayActions.store(false);
    }
    std::lock_guard lock(delayedLock);
    listDelayedActions.clear();
    hasDelayedActions.store(false);
}

#pragma once
// Loom — runs work on the main thread's frame loop. Any thread may post immediate work once the
// Loom exists (the first post, made on the main thread, creates it on its own keep-alive node
// "Loom"); the main thread posts delayed work, due after some game time.
//
//     Loom::AddToQueueNoDelay([](const std::any& p) { ShowFail(std::any_cast<int>(p)); }, 3);
//
// Each frame the Loom takes everything posted so far (and every delayed item that is due) under a
// short lock and runs it outside the lock, in posting order. Work posted while that runs, by the
// work itself too, waits for a later frame.
//
// The queues belong to the class, not to one component, so a thread may post at any moment without
// touching a component that is being destroyed. Only the published instance serves them. While no
// Loom is published (the last one was disabled) posts are kept, with a warning, and served as soon
// as a Loom is enabled again or a new one is made in a scene.

#include <any>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Component.h"

class Loom : public engine::Component {
public:
    using Action = std::function<void(const std::any&)>;

    struct NoDelayedQueueItem {
        Action action;
        std::any param;
    };
    struct DelayedQueueItem {
        Action action;
        std::any param;
        double time = 0.0; // game time from which the item is due
    };

    static inline std::atomic<bool> isInitialized{false};

    // Initialize(), then the published Loom (null while none is enabled).
    static Loom* ins();
    // Makes the Loom's node unless one was made already or no engine runs. Main thread.
    static void Initialize();

    // Runs action(param) on the next frame. Any thread, once the Loom exists.
    static void AddToQueueNoDelay(Action action, std::any param = {});
    // time 0: immediate work. Otherwise due at the current game time + time; game time is read on
    // the main thread only, so post delayed work from there.
    static void AddToQueueHasDelay(Action action, std::any param, float time);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Forgets the Loom and everything queued, for a fresh engine in the same process (tests, tools).
    static void ResetForTests();

private:
    static void Post(NoDelayedQueueItem item);
    static void Post(DelayedQueueItem item);
    static void WarnIfNobodyServes();
    void RunNoDelayed();
    void RunDelayed();

    static inline std::atomic<Loom*> _ins{nullptr};
    static inline std::atomic<std::thread::id> mainThread{};

    // Each list has its own lock; the flags let a frame skip an empty list without locking.
    static inline std::mutex noDelayLock;
    static inline std::vector<NoDelayedQueueItem> listNoDelayActions;
    static inline std::atomic<bool> hasNoDelayActions{false};
    static inline std::mutex delayedLock;
    static inline std::vector<DelayedQueueItem> listDelayedActions;
    static inline std::atomic<bool> hasDelayedActions{false};

    std::vector<NoDelayedQueueItem> currentActions;
    std::vector<DelayedQueueItem> currentDelayed;
};

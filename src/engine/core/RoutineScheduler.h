#pragma once
// Runs started routines and named delayed calls at the engine's routine pass, in start order.
// Owned by the Engine; components reach it through their own StartRoutine / Invoke.

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

namespace detail {
struct RoutineTask {
    uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Routine::Handle top;
    std::coroutine_handle<> current; // the innermost frame waiting
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    long long frame = 0; // frame in which the wait began
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopped = false;
};
} // namespace detail

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first segment now; returns an empty handle when it already finished.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(Component* owner, RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // owner may be null for engine timers (delayed destroys); those are cancelled only by id.
    uint64_t Invoke(Component* owner, std::string name, double delay, double period,
                    std::function<void()> fn);
    void CancelInvoke(Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string* name) const;

    // The routine pass: due delayed calls (in the order they were made), then due routines.
    void Run();
    // Destroys every routine and drops every call (engine shutdown).
    void Clear();

    void SetWait(detail::RoutineTask& task, std::coroutine_handle<> frame, const detail::WaitAwaiter& wait);

private:
    struct InvokeEntry {
        uint64_t id;
        Component* owner;
        std::string name;
        double due;
        double period; // < 0: once
        std::function<void()> fn;
        bool cancelled = false;
    };
    void Finish(detail::RoutineTask& task);
    bool Due(const detail::RoutineTask& task) const;
    void Resume(detail::RoutineTask& task);

    const Time& time_;
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

} // namespace engine

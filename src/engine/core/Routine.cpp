/*
 * Passes control between coroutine frames and the scheduler. Awaiting a routine starts the child
 * at once under the parent's task, a wait hands the suspended frame to the scheduler, and a child
 * that ends resumes its parent directly, within the same pass.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    const bool stopped = p.task != nullptr && p.task->stopped;
    // In a stopped task the awaiting parent is not resumed; control falls back to
    // RoutineScheduler::Resume, which destroys the whole chain.
    if (p.continuation && !stopped) {
        return p.continuation;
    }
    if (p.task != nullptr && !p.continuation) {
        p.task->finished = true;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends (with the routines awaiting it); the frame loop goes on.
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine stopped by an exception: " + what);
    if (task != nullptr) {
        task->stopped = true;
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) {
            h_.destroy();
        }
        h_ = other.h_;
        other.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) {
        h_.destroy();
    }
}

std::coroutine_handle<>
Routine::NestedAwaiter::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    child.promise().continuation = parent;
    // Sharing the task lets a wait deep inside the child suspend the chain as one started routine.
    child.promise().task = parent.promise().task;
    return child;
}

Routine::NestedAwaiter::~NestedAwaiter() {
    // Null after a move; otherwise this frees the child, also when the parent is destroyed
    // mid-wait.
    if (child) {
        child.destroy();
    }
}

namespace detail {

bool WaitAwaiter::await_ready() const {
    // Only Until can skip suspending; Wait(0) still gives up the current frame.
    return kind == WaitKind::Until && (!predicate || predicate());
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineTask* task = h.promise().task;
    if (task != nullptr && task->scheduler != nullptr) {
        task->scheduler->SetWait(*task, h, *this);
    }
}

} // namespace detail
} // namespace engine

/*
 * Keeps started coroutines and delayed calls in two lists and advances whatever is due on each
 * Run. A routine runs inside Resume until it waits, which records the frame and its wake condition
 * through SetWait, or until it ends, which leads to Finish. Routines and calls can start or cancel
 * others while a pass is under way, so entries are only marked dead and are erased once depth_ is
 * back to 0. The counters on each owning component must match the live entries, because they
 * decide whether a search is made at all.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Lets a wait end on time when summed frame times fall a rounding error short of the target.
constexpr double kTimeEpsilon = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

// Takes over the coroutine frame, which Finish later destroys. An empty routine gives an empty
// handle.
RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) {
        return {};
    }
    auto task = std::make_unique<detail::RoutineTask>();
    task->id = nextId_++;
    task->scheduler = this;
    task->owner = owner;
    task->top = h;
    task->current = h;
    task->frame = time_.frameCount;
    // Must be set before the first resume: a wait in the first segment finds the scheduler through
    // it.
    h.promise().task = task.get();
    detail::RoutineTask* raw = task.get();
    tasks_.push_back(std::move(task));
    if (owner != nullptr) {
        ++owner->routineCount_;
    }
    ++depth_; // keep the task in place while its first segment runs
    Resume(*raw);
    --depth_;
    // Read before the erase below, which frees finished tasks. Ids start at 1, so 0 can mean an
    // empty handle.
    const RoutineHandle handle{raw->finished ? 0 : raw->id};
    if (depth_ == 0) {
        std::erase_if(tasks_, [](const auto& t) { return t->finished; });
    }
    return handle;
}

void RoutineScheduler::Resume(detail::RoutineTask& task) {
    task.running = true;
    task.kind = detail::WaitKind::None;
    task.current.resume();
    task.running = false;
    // A routine that was stopped while it ran is destroyed here, once it has suspended and its
    // frame is no longer executing.
    if (task.finished || task.stopped) {
        Finish(task);
    }
}

void RoutineScheduler::Finish(detail::RoutineTask& task) {
    // Marked finished and cut from its owner before the frame is destroyed, so destructors in the
    // frame that call Stop or StopAll cannot finish it a second time.
    task.finished = true;
    if (task.owner != nullptr) {
        --task.owner->routineCount_;
        task.owner = nullptr;
    }
    if (task.top) {
        Routine::Handle top = task.top;
        task.top = nullptr;
        top.destroy(); // nested frames go with it: their awaiters live in the parent frames
    }
    task.predicate = nullptr;
}

void RoutineScheduler::Stop(Component* owner, RoutineHandle handle) {
    for (auto& task : tasks_) {
        if (task->id == handle.id && task->owner == owner && !task->finished) {
            task->stopped = true;
            // A running frame cannot be destroyed under its own feet; the flag makes Resume do it
            // afterwards.
            if (!task->running) {
                Finish(*task);
            }
            // Leaving at once also matters because Finish may have started routines and so
            // invalidated the loop's iterators.
            return;
        }
    }
}

void RoutineScheduler::StopAll(Component* owner) {
    if (owner == nullptr || owner->routineCount_ == 0) {
        return;
    }
    // Index loop: destroying a frame may start or stop other routines.
    for (size_t i = 0; i < tasks_.size() && owner->routineCount_ > 0; ++i) {
        detail::RoutineTask& task = *tasks_[i];
        if (task.owner == owner && !task.finished) {
            task.stopped = true;
            if (!task.running) {
                Finish(task);
            }
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const auto& t) { return t->id == handle.id && !t->finished && !t->stopped; });
}

// Unlike IsRunning, this still counts a stopped routine that has not yet returned to Resume.
size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

void RoutineScheduler::SetWait(detail::RoutineTask& task, std::coroutine_handle<> frame,
                               const detail::WaitAwaiter& wait) {
    // The waiting frame may be a nested one; it is resumed directly, and its parents follow as it
    // ends.
    task.current = frame;
    task.kind = wait.kind;
    task.frame = time_.frameCount;
    task.predicate = wait.predicate;
    switch (wait.kind) {
    case detail::WaitKind::GameTime:
        // At time 10 a wait of 0.5 gives 10.5, compared later with the same clock.
        task.until = time_.time + wait.seconds;
        break;
    case detail::WaitKind::UnscaledTime:
        task.until = time_.unscaledTime + wait.seconds;
        break;
    default:
        task.until = 0.0;
        break;
    }
}

bool RoutineScheduler::Due(const detail::RoutineTask& task) const {
    // Also holds back routines started by a delayed call earlier in the same pass.
    if (task.frame >= time_.frameCount) {
        return false; // a wait never ends in the frame it began
    }
    switch (task.kind) {
    case detail::WaitKind::GameTime:
        return time_.time + kTimeEpsilon >= task.until;
    case detail::WaitKind::UnscaledTime:
        return time_.unscaledTime + kTimeEpsilon >= task.until;
    case detail::WaitKind::Until:
        return !task.predicate || task.predicate();
    default:
        return true;
    }
}

uint64_t RoutineScheduler::Invoke(Component* owner, std::string name, double delay, double period,
                                  std::function<void()> fn) {
    const uint64_t id = nextId_++;
    // A negative delay counts as 0. The due time is in game time, so delayed calls stand still
    // while the scale is 0.
    invokes_.push_back(
        {id, owner, std::move(name), time_.time + std::max(0.0, delay), period, std::move(fn)});
    if (owner != nullptr) {
        ++owner->invokeCount_;
    }
    return id;
}

void RoutineScheduler::CancelInvoke(Component* owner, const std::string* name) {
    // Entries without an owner are not counted, so this shortcut is for owned ones only.
    if (owner != nullptr && owner->invokeCount_ == 0) {
        return;
    }
    for (auto& entry : invokes_) {
        if (!entry.cancelled && entry.owner == owner && (name == nullptr || entry.name == *name)) {
            // Marked rather than erased, since Run may be walking the list by index. Clearing fn
            // drops what it captured now.
            entry.cancelled = true;
            entry.fn = nullptr;
            if (owner != nullptr) {
                --owner->invokeCount_;
            }
        }
    }
}

bool RoutineScheduler::IsInvoking(const Component* owner, const std::string* name) const {
    if (owner != nullptr && owner->invokeCount_ == 0) {
        return false;
    }
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
        return !e.cancelled && e.owner == owner && (name == nullptr || e.name == *name);
    });
}

void RoutineScheduler::Run() {
    ++depth_;
    // Calls made during this pass wait for the next one.
    const size_t invokeCount = invokes_.size();
    for (size_t i = 0; i < invokeCount; ++i) {
        // Indexed afresh each time: a call may add entries and reallocate the vector, which would
        // leave a reference dangling.
        if (invokes_[i].cancelled || invokes_[i].due > time_.time + kTimeEpsilon) {
            continue;
        }
        std::function<void()> fn;
        if (invokes_[i].period < 0.0) {
            fn = std::move(invokes_[i].fn);
            // Retired before the call, so the callback sees IsInvoking as false for this entry and
            // may schedule the same name again.
            invokes_[i].cancelled = true;
            if (invokes_[i].owner != nullptr) {
                --invokes_[i].owner->invokeCount_;
            }
        } else {
            // Counts from the planned time, not the current one, so lateness does not add up: due
            // at 1.0 with period 0.5 and run at 1.02, it is next due at 1.5. An entry far behind
            // catches up one call per pass.
            invokes_[i].due += invokes_[i].period;
            fn = invokes_[i].fn; // the call may cancel its own entry
        }
        if (fn) {
            fn();
        }
    }
    const size_t taskCount = tasks_.size();
    for (size_t i = 0; i < taskCount; ++i) {
        // This reference stays valid while tasks_ grows, because each task is a separate heap
        // object.
        detail::RoutineTask& task = *tasks_[i];
        if (!task.finished && !task.stopped && !task.running && Due(task)) {
            Resume(task);
        }
    }
    --depth_;
    if (depth_ == 0) {
        std::erase_if(tasks_, [](const auto& t) { return t->finished; });
        std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
    }
}

void RoutineScheduler::Clear() {
    for (auto& task : tasks_) {
        if (!task->finished) {
            task->stopped = true;
            Finish(*task);
        }
    }
    tasks_.clear();
    for (auto& entry : invokes_) {
        // Cancelled entries have already been taken off their owner's count.
        if (!entry.cancelled && entry.owner != nullptr) {
            --entry.owner->invokeCount_;
        }
    }
    invokes_.clear();
}

} // namespace engine

#pragma once
// Routines: C++20 coroutines run by the engine on a component.
//
//     engine::Routine Blinker::Blink() {
//         for (;;) {
//             light->SetEnabled(!light->enabled());
//             co_await engine::Wait(0.5f);          // game time: pauses with timeScale 0
//         }
//     }
//     ... StartRoutine(Blink());
//
// The first segment runs inside StartRoutine. Waits end at the engine's routine pass, never in the
// frame they began. A routine may co_await another Routine, which then runs to its end first. The
// engine owns started routines; stopping one (or destroying its component) destroys its frames.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class RoutineScheduler;

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
struct RoutineTask;
}

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation; // the routine awaiting this one, if nested
        detail::RoutineTask* task = nullptr;  // the started routine this frame runs under

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    // Hands the frame over (the caller destroys it).
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // Awaiting a routine runs it to its end, then the awaiting one goes on.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
        void await_resume() const noexcept {}
        NestedAwaiter(Handle h) : child(h) {}
        NestedAwaiter(NestedAwaiter&& o) noexcept : child(o.child) { o.child = nullptr; }
        NestedAwaiter(const NestedAwaiter&) = delete;
        ~NestedAwaiter();
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter(Release()); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
enum class WaitKind { None, GameTime, UnscaledTime, NextFrame, Until };

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
} // namespace detail

// Waits this many seconds of game time (scaled; does not advance while timeScale is 0).
inline detail::WaitAwaiter Wait(float seconds) {
    return {detail::WaitKind::GameTime, seconds, {}};
}
// Waits this many seconds of unscaled time (goes on while the game is paused).
inline detail::WaitAwaiter WaitUnscaled(float seconds) {
    return {detail::WaitKind::UnscaledTime, seconds, {}};
}
// Goes on at the next frame's routine pass.
inline detail::WaitAwaiter NextFrame() {
    return {detail::WaitKind::NextFrame, 0.0, {}};
}
// Goes on at the first routine pass where predicate() holds (at once when it already holds).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, 0.0, std::move(predicate)};
}

} // namespace engine

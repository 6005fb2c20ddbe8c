#pragma once
// A multicast event. Handlers run in subscription order. Subscribing returns a Connection that the
// subscriber disconnects (or a ScopedConnection that disconnects itself). Handlers may subscribe,
// disconnect themselves or others, or destroy the connection of another handler during a dispatch:
// a handler added during a dispatch first runs on the next dispatch; a handler removed during a
// dispatch does not run later in that dispatch.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventSlotBase {
    bool connected = true;
};
} // namespace detail

class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::EventSlotBase> slot) : slot_(std::move(slot)) {}

    void Disconnect() {
        if (auto slot = slot_.lock()) {
            slot->connected = false;
        }
        slot_.reset();
    }
    bool Connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }

private:
    std::weak_ptr<detail::EventSlotBase> slot_;
};

// Disconnects when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : c_(std::exchange(other.c_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            c_.Disconnect();
            c_ = std::exchange(other.c_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { c_.Disconnect(); }

    void Disconnect() { c_.Disconnect(); }
    bool Connected() const { return c_.Connected(); }

private:
    Connection c_;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& slot : slots_) {
            slot->connected = false;
        }
    }

    [[nodiscard]] Connection Connect(Handler handler) {
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slots_.push_back(slot);
        return Connection(slot);
    }

    // Like C#'s "event += handler": the game's components keep the connection to undo it.
    Connection operator+=(Handler handler) { return Connect(std::move(handler)); }

    void Invoke(Args... args) {
        // Walk a snapshot so handlers can change the list; dead slots are swept afterwards.
        const auto count = slots_.size();
        ++dispatchDepth_;
        for (size_t i = 0; i < count && i < slots_.size(); ++i) {
            auto slot = slots_[i]; // keeps the slot alive while its handler runs
            if (slot->connected && slot->handler) {
                slot->handler(args...);
            }
        }
        --dispatchDepth_;
        if (dispatchDepth_ == 0) {
            std::erase_if(slots_, [](const auto& s) { return !s->connected; });
        }
    }
    void operator()(Args... args) { Invoke(args...); }

    // True when at least one handler is connected (the game's "if anyone listens").
    bool HasHandlers() const {
        for (const auto& slot : slots_) {
            if (slot->connected) {
                return true;
            }
        }
        return false;
    }
    size_t HandlerCount() const {
        size_t n = 0;
        for (const auto& slot : slots_) {
            n += slot->connected ? 1 : 0;
        }
        return n;
    }
    void DisconnectAll() {
        for (auto& slot : slots_) {
            slot->connected = false;
        }
        if (dispatchDepth_ == 0) {
            slots_.clear();
        }
    }

private:
    struct Slot : detail::EventSlotBase {
        Handler handler;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    int dispatchDepth_ = 0;
};

} // namespace engine

/*
 * Routes native calls to objects registered by name. Send decides under the lock whether to call
 * at once, post to the main thread or keep the call until a poster is set; each route ends in
 * Deliver, which looks the name up afresh. lock_ guards all shared state and is not recursive, so
 * targets and posters are called only after it is released.
 */
#include "engine/native/NativeReceiver.h"

#include <fmt/format.h>
#include <utility>

#include "engine/Log.h"

namespace engine {

NativeReceiver::Registration& NativeReceiver::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // Gives up the registration held so far before taking over the other's, which is left
        // empty so that its destructor unregisters nothing.
        Reset();
        receiver_ = std::exchange(other.receiver_, nullptr);
        name_ = std::move(other.name_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void NativeReceiver::Registration::Reset() {
    if (receiver_ != nullptr) {
        receiver_->Unregister(name_, id_);
        receiver_ = nullptr;
    }
}

NativeReceiver& NativeReceiver::Global() {
    static NativeReceiver receiver;
    return receiver;
}

NativeReceiver::Registration NativeReceiver::Register(std::string objectName, NativeMessageTarget& target) {
    std::lock_guard lock(lock_);
    const unsigned long long id = nextId_++;
    // Records the calling thread as the object's own, so Register must run on the thread where the
    // target expects its messages.
    objects_[objectName] = Entry{&target, std::this_thread::get_id(), id};
    return Registration(this, std::move(objectName), id);
}

bool NativeReceiver::HasObject(std::string_view objectName) const {
    std::lock_guard lock(lock_);
    return objects_.find(objectName) != objects_.end();
}

void NativeReceiver::Unregister(const std::string& name, unsigned long long id) {
    std::lock_guard lock(lock_);
    auto it = objects_.find(name);
    // If A (id 1) is replaced by B (id 2) under one name, resetting A finds id 2 and leaves B
    // registered.
    if (it != objects_.end() && it->second.id == id) {
        objects_.erase(it);
    }
}

void NativeReceiver::Send(const std::string& objectName, const std::string& method, const std::string& arg) {
    Poster poster;
    {
        std::lock_guard lock(lock_);
        auto it = objects_.find(objectName);
        // An unknown name counts as off-thread: it is posted or kept too, and may be registered by
        // the time Deliver runs.
        const bool onItsThread = it != objects_.end() && it->second.thread == std::this_thread::get_id();
        if (onItsThread) {
            poster = nullptr;
        } else if (poster_) {
            poster = poster_;
        } else {
            // The strings are captured by value because the work outlives this call; the captured
            // receiver must still exist when it runs.
            waiting_.push_back([this, objectName, method, arg] { Deliver(objectName, method, arg); });
            return;
        }
    }
    if (poster) {
        // Outside the lock: the poster takes a lock of its own.
        poster([this, objectName, method, arg] { Deliver(objectName, method, arg); });
        return;
    }
    Deliver(objectName, method, arg);
}

void NativeReceiver::SetMainThreadPoster(Poster poster) {
    std::vector<Work> waiting;
    {
        std::lock_guard lock(lock_);
        poster_ = poster;
        // Removing the poster leaves waiting calls in place for the next one.
        if (poster) {
            waiting.swap(waiting_);
        }
    }
    // Runs unlocked, so a poster that executes work immediately can enter Deliver.
    for (Work& work : waiting) {
        poster(std::move(work));
    }
}

void NativeReceiver::Deliver(const std::string& objectName, const std::string& method,
                             const std::string& arg) {
    NativeMessageTarget* target = nullptr;
    {
        std::lock_guard lock(lock_);
        auto it = objects_.find(objectName);
        if (it != objects_.end()) {
            target = it->second.target;
        }
    }
    if (target == nullptr) {
        Log::Warning(fmt::format("NativeReceiver: no object {} for {}", objectName, method));
        return;
    }
    // Called unlocked, so the target may register, reset or send from inside its handler.
    target->OnNativeMessage(method, arg);
}

} // namespace engine

#pragma once
// Calls from the native layer into the game: (object name, method, one string argument).
//
// A game object that answers the native layer (the bridge) registers under its name. A call made
// on the thread that registered the object runs at once; a call from any other thread (the phone's
// UI thread, a network callback of an advert library) is handed to the main-thread poster and runs
// on the frame loop, where the object is looked up again by name, so a call for an object that
// went away in the meantime is dropped with a warning instead of touching it.
//
// The poster is the game's main-thread queue; the bridge installs it. Calls from other threads that
// arrive before a poster is installed are kept and handed over when one is.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

class NativeMessageTarget {
public:
    virtual ~NativeMessageTarget() = default;
    // arg is "" for methods without an argument.
    virtual void OnNativeMessage(const std::string& method, const std::string& arg) = 0;
};

class NativeReceiver {
public:
    using Work = std::function<void()>;
    using Poster = std::function<void(Work)>;

    // Unregisters when destroyed (or reset); move only.
    class Registration {
    public:
        Registration() = default;
        ~Registration() { Reset(); }
        Registration(Registration&& other) noexcept { *this = std::move(other); }
        Registration& operator=(Registration&& other) noexcept;
        Registration(const Registration&) = delete;
        Registration& operator=(const Registration&) = delete;
        void Reset();
        explicit operator bool() const { return receiver_ != nullptr; }

    private:
        friend class NativeReceiver;
        Registration(NativeReceiver* receiver, std::string name, unsigned long long id)
            : receiver_(receiver), name_(std::move(name)), id_(id) {}
        NativeReceiver* receiver_ = nullptr;
        std::string name_;
        unsigned long long id_ = 0;
    };

    NativeReceiver() = default;
    NativeReceiver(const NativeReceiver&) = delete;
    NativeReceiver& operator=(const NativeReceiver&) = delete;

    // The receiver the native layer reaches.
    static NativeReceiver& Global();

    // A later registration under the same name replaces the earlier one (one bridge object at a
    // time); dropping the earlier registration then leaves the later one in place.
    [[nodiscard]] Registration Register(std::string objectName, NativeMessageTarget& target);
    bool HasObject(std::string_view objectName) const;

    // Any thread.
    void Send(const std::string& objectName, const std::string& method, const std::string& arg = {});

    // Hands over the calls that waited for it. An empty poster removes it.
    void SetMainThreadPoster(Poster poster);

private:
    struct Entry {
        NativeMessageTarget* target = nullptr;
        std::thread::id thread;
        unsigned long long id = 0;
    };

    void Unregister(const std::string& name, unsigned long long id);
    // On the object's own thread: finds it by name and calls it.
    void Deliver(const std::string& objectName, const std::string& method, const std::string& arg);

    mutable std::mutex lock_;
    std::map<std::string, Entry, std::less<>> objects_;
    unsigned long long nextId_ = 1;
    Poster poster_;
    std::vector<Work> waiting_;
};

} // namespace engine

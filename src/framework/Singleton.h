#pragma once
// Singleton<T> — a plain class made once, on first use, with T's default constructor.

#include <memory>

namespace FrameWork {

template <class T> class Singleton {
public:
    static T& Instance() {
        if (!Storage()) {
            Storage() = std::make_unique<T>();
        }
        return *Storage();
    }

protected:
    Singleton() = default;

private:
    static std::unique_ptr<T>& Storage() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

} // namespace FrameWork

#pragma once
// ClassObjectPool — recycles plain objects by their exact type, so a web request does not allocate a
// request object and a parameter map every time.
//
// Dequeue hands out a free object (or a new one) and the caller resets it; Enqueue takes it back. A
// type keeps its free objects only once it has been dequeued from this pool. Release trims every
// type's free objects to its reside count, dropping the oldest first. Dequeue, Enqueue and Release
// may be called from any thread; SetResideCount and Dispose from the main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace FrameWork {

class ClassObjectPool {
public:
    ClassObjectPool() = default;
    ClassObjectPool(const ClassObjectPool&) = delete;
    ClassObjectPool& operator=(const ClassObjectPool&) = delete;
    ~ClassObjectPool() { Dispose(); }

    template <class T> std::unique_ptr<T> Dequeue() {
        {
            std::lock_guard lock(mutex_);
            auto& queue = m_ClassObjectPoolDic[std::type_index(typeid(T))];
            if (!queue.empty()) {
                ErasedPtr erased = std::move(queue.front());
                queue.pop_front();
                return std::unique_ptr<T>(static_cast<T*>(erased.release()));
            }
        }
        return std::make_unique<T>();
    }

    // Takes the object back into the queue of its run-time type; an object whose type has no queue
    // yet is simply destroyed.
    template <class T> void Enqueue(std::unique_ptr<T> obj) {
        if (!obj) {
            return;
        }
        const std::type_index type(typeid(*obj));
        std::lock_guard lock(mutex_);
        auto found = m_ClassObjectPoolDic.find(type);
        if (found == m_ClassObjectPoolDic.end()) {
            return;
        }
        found->second.push_back(Erase(std::move(obj)));
    }

    template <class T> void SetResideCount(uint8_t count) {
        ClassObjectCount[std::type_index(typeid(T))] = count;
    }

    void Release();
    void Dispose();

    // Free objects of a type (for tests and the pool's log).
    template <class T> size_t FreeCount() const {
        std::lock_guard lock(mutex_);
        auto found = m_ClassObjectPoolDic.find(std::type_index(typeid(T)));
        return found == m_ClassObjectPoolDic.end() ? 0 : found->second.size();
    }

private:
    using ErasedPtr = std::unique_ptr<void, void (*)(void*)>;

    template <class T> static ErasedPtr Erase(std::unique_ptr<T> obj) {
        // Deleting through T is right: T is the exact type or has a virtual destructor.
        return ErasedPtr(obj.release(), [](void* p) { delete static_cast<T*>(p); });
    }

    std::unordered_map<std::type_index, uint8_t> ClassObjectCount;
    std::unordered_map<std::type_index, std::deque<ErasedPtr>> m_ClassObjectPoolDic;
    mutable std::mutex mutex_;
};

} // namespace FrameWork

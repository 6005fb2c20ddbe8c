#pragma once
// Lifetime tokens and weak handles for engine objects.
//
// Every engine object (node, component, tween target) owns a token. A Handle<T> remembers the object
// and a weak reference to its token; once the object is destroyed the token is gone and the handle
// reads as null. Nothing in the game keeps a raw pointer to an engine object across frames.

#include <memory>

namespace engine {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // A weak reference that expires when this object is destroyed (or marked destroyed).
    std::weak_ptr<const void> LifeToken() const { return life_; }
    // False once the object is destroyed or marked for destruction.
    bool IsAlive() const { return life_ != nullptr; }

protected:
    // From now on every handle to this object reads as null. The memory itself goes later.
    void ExpireHandles() { life_.reset(); }

private:
    std::shared_ptr<const void> life_;
};

template <class T> class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object) {
        if (object != nullptr) {
            life_ = object->LifeToken();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Handles compare by the object they were made from; two dead handles compare equal.
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace engine

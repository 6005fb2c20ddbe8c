#pragma once
// What the web account client needs from the object that owns it (the profile hub): a component
// its requests run on, the server clock that signs them, and the base addresses set in the scene.

#include <cstdint>
#include <string>

namespace engine {
class Component;
}

class HttpManagerOwner {
public:
    virtual ~HttpManagerOwner() = default;
    // Requests run as routines on this component and stop with it.
    virtual engine::Component& HttpRoutineHost() = 0;
    // Whole seconds: the server time plus the seconds since the app started. Read once per attempt.
    virtual int64_t CurrServerTime() const = 0;
    // Copied by HttpManager::Init.
    virtual std::string GetWebAccountUrl() const = 0;
    virtual std::string GetTestWebAccountUrl() const = 0;
    virtual bool GetIsTest() const = 0;
};

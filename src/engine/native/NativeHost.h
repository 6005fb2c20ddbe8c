#pragma once
// The native side of the game: the classes of the host app that the bridge reaches by name.
//
// On the phone a host backed by the app's own classes is installed; off the phone the desktop
// host plays the native side. The game never talks to a host directly: it makes NativeClass
// handles, and the host answers through the NativeReceiver.

#include <memory>
#include <string>

#include "engine/native/NativeValue.h"

namespace engine {

class NativeHost {
public:
    virtual ~NativeHost() = default;

    // Makes an object of the class with its no-argument constructor. False when the host has no
    // such class.
    virtual bool NewObject(const std::string& className) = 0;
    // Calls a static method of the class. False when the class or the method is unknown, or the
    // arguments do not fit the method.
    virtual bool CallStatic(const std::string& className, const std::string& method,
                            const NativeArgs& args) = 0;

    // The host that new NativeClass handles use; null removes it. Handles made earlier keep the host
    // they were made on for as long as it lives.
    static void Install(std::shared_ptr<NativeHost> host);
    static std::shared_ptr<NativeHost> Installed();
};

} // namespace engine

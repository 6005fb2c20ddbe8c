/*
 * Connects named native classes to whichever host is installed. The constructor takes the
 * installed host and has it make the object; only success stores a weak reference and sets valid_.
 * Later calls go to that same host, even if another has been installed since.
 */
#include "engine/native/NativeClass.h"

#include <fmt/format.h>
#include <mutex>

#include "engine/Log.h"

namespace engine {

namespace {

std::mutex hostLock;
std::shared_ptr<NativeHost> installedHost;

} // namespace

void NativeHost::Install(std::shared_ptr<NativeHost> host) {
    std::lock_guard lock(hostLock);
    installedHost = std::move(host);
}

std::shared_ptr<NativeHost> NativeHost::Installed() {
    // Returning a shared_ptr copy lets callers use the host after the lock is released, even if
    // Install replaces it meanwhile.
    std::lock_guard lock(hostLock);
    return installedHost;
}

NativeClass::NativeClass(std::string className) : className_(std::move(className)) {
    std::shared_ptr<NativeHost> host = NativeHost::Installed();
    if (host == nullptr) {
        Log::Error(fmt::format("NativeClass: no native host for {}", className_));
        return;
    }
    if (!host->NewObject(className_)) {
        Log::Error(fmt::format("NativeClass: the native layer has no class {}", className_));
        return;
    }
    host_ = host;
    valid_ = true;
}

bool NativeClass::CallStaticBoxed(std::string_view method, const NativeArgs& args) const {
    // The locked shared_ptr keeps the host alive until the call returns.
    std::shared_ptr<NativeHost> host = valid_ ? host_.lock() : nullptr;
    if (host == nullptr) {
        Log::Error(fmt::format("NativeClass: {}.{} called without a native object", className_, method));
        return false;
    }
    if (!host->CallStatic(className_, std::string(method), args)) {
        Log::Error(fmt::format("NativeClass: the native layer refused {}.{}", className_, method));
        return false;
    }
    return true;
}

} // namespace engine

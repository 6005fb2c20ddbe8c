#pragma once
// A handle to an object of a native class, made with the class's no-argument constructor, on which
// static methods are called by name with boxed arguments:
//
//     NativeClass reward("com.rollway.game.RewardAD");
//     reward.CallStatic("ShowAD");
//     activity.CallStatic("DoVibrate", 100);
//
// A handle whose class the host does not know (or made while no host is installed) is empty:
// it reads false and its calls do nothing, with one error line each. A handle never outlives its
// host's usefulness: once the host is gone its calls fail the same way.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/native/NativeHost.h"
#include "engine/native/NativeValue.h"

namespace engine {

class NativeClass {
public:
    NativeClass() = default;
    // Makes the object through the installed host.
    explicit NativeClass(std::string className);

    explicit operator bool() const { return valid_ && !host_.expired(); }
    const std::string& className() const { return className_; }

    // True when the host took the call.
    bool CallStaticBoxed(std::string_view method, const NativeArgs& args) const;

    template <class... Args> bool CallStatic(std::string_view method, Args&&... args) const {
        return CallStaticBoxed(method, NativeArgs{Box(std::forward<Args>(args))...});
    }

private:
    std::string className_;
    std::weak_ptr<NativeHost> host_;
    bool valid_ = false;
};

} // namespace engine

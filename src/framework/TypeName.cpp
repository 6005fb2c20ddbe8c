#include "framework/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace FrameWork {

std::string DemangledTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // Should demangling ever fail, the mangled name still tells the types apart.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

} // namespace FrameWork

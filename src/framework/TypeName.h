#pragma once
// Readable type names for log lines: the full C++ name with its namespaces ("FrameWork::Foo"),
// demangled from the compiler's type information.

#include <string>
#include <typeinfo>

namespace FrameWork {

std::string DemangledTypeName(const std::type_info& type);

template <class T> const std::string& TypeName() {
    static const std::string name = DemangledTypeName(typeid(T));
    return name;
}

} // namespace FrameWork

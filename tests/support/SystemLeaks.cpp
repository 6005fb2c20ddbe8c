/*
 * Latches a process-wide flag at construction and, in AddressSanitizer builds, turns leak tracking
 * off until the destructor restores it.
 */
#include "support/SystemLeaks.h"

#include <atomic>

namespace testsupport {

namespace {
std::atomic<bool> droveSystemLibraries{false};
}

bool DroveSystemLibraries() {
    return droveSystemLibraries.load();
}

IgnoreSystemLeaks::IgnoreSystemLeaks() {
    droveSystemLibraries.store(true);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}

} // namespace testsupport

#pragma once
// While one lives, allocations of this thread are left out of the leak report. For tests that
// drive system libraries (GL drivers, X, D-Bus, audio servers) which keep memory to the end of
// the process, some in modules already unloaded by then.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

class IgnoreSystemLeaks {
public:
    IgnoreSystemLeaks() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~IgnoreSystemLeaks() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    IgnoreSystemLeaks(const IgnoreSystemLeaks&) = delete;
    IgnoreSystemLeaks& operator=(const IgnoreSystemLeaks&) = delete;
};

} // namespace testsupport

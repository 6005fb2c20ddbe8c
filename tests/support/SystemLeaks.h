#pragma once
// While one lives, allocations of this thread are left out of the leak report. For tests that
// drive system libraries (GL drivers, X, D-Bus, audio servers) which keep memory to the end of
// the process, some in modules already unloaded by then.
//
// A process that made one also skips the leak check at exit (the test main ends it with _exit):
// the leak checker stops every thread to scan it, and in a process that loaded and unloaded a GL
// or audio driver that scan now and then crashes on the driver's leftovers ("Tracer caught
// signal 11"), failing a test that passed. What such a test allocated was left out already.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

// True once any IgnoreSystemLeaks was made in this process.
bool DroveSystemLibraries();

class IgnoreSystemLeaks {
public:
    IgnoreSystemLeaks();
    ~IgnoreSystemLeaks() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    IgnoreSystemLeaks(const IgnoreSystemLeaks&) = delete;
    IgnoreSystemLeaks& operator=(const IgnoreSystemLeaks&) = delete;
};

} // namespace testsupport

// The main of every test program: GoogleTest's, except that a process whose tests drove a GL or
// audio driver ends without the exit-time leak check (see support/SystemLeaks.h).

#include "support/SystemLeaks.h"

#include <cstdio>
#include <gmock/gmock.h>
#include <unistd.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (testsupport::DroveSystemLibraries()) {
        std::fflush(nullptr);
        _exit(result);
    }
    return result;
}

/*
 * Forks a child to run the work, reads its one-byte verdict from a pipe, then kills and reaps it.
 */
#include "support/KilledChild.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

bool RunInChildThenKill(const std::function<void(const ChildReport& report)>& work) {
    int ready[2];
    if (pipe(ready) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        close(ready[0]);
        const int out = ready[1];
        const ChildReport report = [out](bool ok) {
            const char status = ok ? '1' : '0';
            if (write(out, &status, 1) != 1 || !ok) {
                // _exit skips static destructors and atexit handlers copied from the parent.
                _exit(1);
            }
            for (;;) {
                pause();
            }
        };
        work(report);
        // Reached only when work returned without reporting.
        report(false);
    }
    // With the parent's write end closed, read returns 0 instead of blocking if the child dies
    // silently.
    close(ready[1]);
    char status = 0;
    const bool reported = read(ready[0], &status, 1) == 1;
    close(ready[0]);
    kill(child, SIGKILL);
    int waitStatus = 0;
    const bool reaped = waitpid(child, &waitStatus, 0) == child;
    return reported && status == '1' && reaped && WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == SIGKILL;
}

} // namespace testsupport

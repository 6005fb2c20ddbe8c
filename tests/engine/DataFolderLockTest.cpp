/*
 * Uses a second process to check that a data folder has one holder at a time and is free again
 * once that holder dies. The child takes the lock and sleeps while the parent tries the same
 * folder.
 */
#include "engine/DataFolderLock.h"
#include "support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::DataFolderLock;

// Another process holds the folder while it lives; killed, it lets go without any clean-up.
TEST(DataFolderLock, OneHolderPerFolderUntilItsProcessEndsEvenByAKill) {
    testsupport::TempDir dir;
    const std::string folder = dir.File("data");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        DataFolderLock lock;
        const char ok = lock.Acquire(folder) == DataFolderLock::Result::Acquired ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried the lock; without this the parent could get there first.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 1);

    DataFolderLock mine;
    EXPECT_EQ(mine.Acquire(folder), DataFolderLock::Result::HeldElsewhere);
    DataFolderLock other;
    EXPECT_EQ(other.Acquire(dir.File("elsewhere")), DataFolderLock::Result::Acquired);

    kill(child, SIGKILL);
    // Waits until the child is really gone, because kill only sends the signal.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(mine.Acquire(folder), DataFolderLock::Result::Acquired);
    mine.Release();
    EXPECT_EQ(other.Acquire(folder), DataFolderLock::Result::Acquired);
    close(ready[0]);
    close(ready[1]);
}

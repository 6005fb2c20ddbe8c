#pragma once
// One game per data folder: an advisory lock (flock) on "rollway.lock" in the folder, held while
// the lock object lives. The system lets go of it when the process ends, killed or not, so a stale
// lock file never keeps the game from starting. The browser has one page per origin and needs none:
// there every Acquire succeeds.

#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "rollway.lock";

    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result { Acquired, HeldElsewhere, Failed };
    // Makes the folder when needed. Failed (logged) when the lock file cannot be made at all: the
    // caller decides whether a game without the lock may go on.
    Result Acquire(const std::string& folder);
    void Release();

private:
    int fd_ = -1;
};

} // namespace engine

/*
 * Marks a data folder as in use by holding an exclusive flock on a file inside it. The open
 * descriptor is the lock: Acquire keeps it in fd_, and Release or the destructor closes it, which
 * lets the next program in. In an Emscripten build nothing is locked and Acquire always succeeds.
 */
#include "engine/DataFolderLock.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace engine {

DataFolderLock::~DataFolderLock() {
    Release();
}

DataFolderLock::Result DataFolderLock::Acquire(const std::string& folder) {
#if defined(__EMSCRIPTEN__)
    (void)folder;
    return Result::Acquired;
#else
    // Must come before the new open: flock treats two separate opens of a file as rivals even
    // within one process, so a lock still held on this folder would be reported as HeldElsewhere.
    Release();
    std::error_code ec;
    if (!folder.empty()) {
        // The error code is not checked here; if the folder could not be made, the open below
        // fails and logs the reason.
        std::filesystem::create_directories(folder, ec);
    }
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Never inherited: a program the game starts must not keep the folder locked after it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Warning(fmt::format("DataFolderLock: cannot make {} ({})", path, std::strerror(errno)));
        return Result::Failed;
    }
    // LOCK_NB makes the call return at once instead of waiting for the other holder to finish.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before the close, which may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Result::HeldElsewhere;
        }
        Log::Warning(fmt::format("DataFolderLock: cannot lock {} ({})", path, std::strerror(error)));
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
#endif
}

void DataFolderLock::Release() {
#if !defined(__EMSCRIPTEN__)
    if (fd_ >= 0) {
        ::close(fd_);
        // Marks the lock as not held, so a second Release does not close a descriptor number that
        // may since belong to another file.
        fd_ = -1;
    }
#endif
}

} // namespace engine

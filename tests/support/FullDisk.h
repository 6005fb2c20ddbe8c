#pragma once
// A disk that can run full under SQLite: while a FullDisk lives, every SQLite connection opened
// after it goes through it, and while Fill(true) holds, each write to a file of theirs fails as on
// a disk with no byte left (SQLITE_FULL, the code a real full disk gives). Reads, locks and the
// shared-memory index work as usual.

namespace testsupport {

class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void Fill(bool full);
};

} // namespace testsupport

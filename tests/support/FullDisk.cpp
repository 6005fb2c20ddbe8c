/*
 * Puts a wrapper around SQLite's default VFS, the layer through which it reaches files. The
 * constructor registers a copy of that VFS whose Open sets a wrapper file in front of the real
 * one. The wrapper's methods forward to the real file's methods, and Write alone looks at the full
 * flag first. Flag, real VFS and copy are shared by the whole process, so one FullDisk may live at
 * a time: a second would take the first one's copy for the real VFS, and Open would call itself.
 */
#include "support/FullDisk.h"

#include <atomic>
#include <sqlite3.h>

namespace testsupport {

namespace {

// Atomic because a connection may write on another thread than the one that calls Fill.
std::atomic<bool> gFull{false};
sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gVfs{};

// Our file, with the real one right behind it.
struct File {
    // Must stay first: SQLite passes a sqlite3_file*, which the functions below cast back to
    // File*.
    sqlite3_file base;
    sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->Real();
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    // Checked at each write, so Fill also acts on files already open; a refused write leaves the
    // real file as it was.
    return gFull ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), in, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2: no memory-mapped reads, which would go around the writes' check.
const sqlite3_io_methods kMethods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after xOpen if pMethods is set, even when the open failed. The wrapper
    // therefore gets its methods just when the real file has some to forward to.
    file->base.pMethods = nullptr;
    const int rc = gReal->xOpen(gReal, name, file->Real(), flags, outFlags);
    if (file->Real()->pMethods != nullptr) {
        file->base.pMethods = &kMethods;
    }
    return rc;
}

} // namespace

FullDisk::FullDisk() {
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = *gReal;
    gVfs.zName = "rollway-full-disk";
    // SQLite allocates this many bytes per file. With 8-byte pointers File takes 8, so a real size
    // of 120 gives 128.
    gVfs.szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile;
    gVfs.xOpen = Open;
    gVfs.pNext = nullptr;
    gFull = false;
    // The 1 makes it the default, used by connections that name no VFS.
    sqlite3_vfs_register(&gVfs, 1);
}

FullDisk::~FullDisk() {
    gFull = false;
    sqlite3_vfs_unregister(&gVfs);
    sqlite3_vfs_register(gReal, 1);
}

void FullDisk::Fill(bool full) {
    gFull = full;
}

} // namespace testsupport

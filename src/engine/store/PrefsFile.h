#pragma once
// The store's file: one PrefsBackend kept open while the store is, and the rules around it that are
// the same for every backend — the folders made on the way, a file that is not a store moved aside
// as "<name>.corrupt-YYYYMMDD-HHMMSS" (with the files that belong to it) and replaced by an empty
// one, a store that cannot be written read for its values where it can be, the log lines and the
// fault of the last failure.

#include "engine/store/Prefs.h"
#include "engine/store/PrefsBackend.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class PrefsFile {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // The platform's backend (MakePrefsBackend).
    explicit PrefsFile(WallClock clock);
    PrefsFile(WallClock clock, std::unique_ptr<PrefsBackend> backend);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens or creates the file (and its folders) and reads every row into rows. A file that is not
    // a store is moved aside and replaced by an empty one. False, logged, when no store could be
    // opened at path; rows then hold what a store that cannot be written (a full or read-only disk)
    // could still be read for.
    bool Open(const std::string& path, PrefsRows& rows);
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // How long a write waits for another connection's lock; 0 (the default) fails at once so a
    // flush never stalls a frame.
    void SetBusyTimeout(int milliseconds);
    // How long Open waits for another program that holds the file's lock (3 s unless told).
    void SetOpenWait(int milliseconds) { openWaitMs_ = milliseconds; }
    // Why the last Open or Write failed; None after one that succeeded.
    [[nodiscard]] PrefsFault LastFault() const { return fault_; }

    // One transaction: every row removed first when wipeAll is set, then each change. False, logged
    // and rolled back, when anything fails.
    bool Write(bool wipeAll, const PrefsChanges& changes);

    // The name a file at path is moved to when it turns out not to be a store.
    static std::string CorruptName(const std::string& path, std::chrono::system_clock::time_point when);

private:
    bool MoveAside(const std::string& path, std::string& movedTo);
    // Moves a file that is not a store aside for a new one, logging either way; false when it stays.
    bool SetAside(const std::string& path, const std::string& reason);

    WallClock clock_;
    std::unique_ptr<PrefsBackend> backend_;
    std::string path_;
    int openWaitMs_ = 3000;
    PrefsFault fault_ = PrefsFault::None;
};

} // namespace engine

#pragma once
// The SQLite side of Prefs: one connection with its prepared statements, kept open while the store is.
//
// The file holds one table, prefs(key, kind, value), where kind is the index of the value's
// alternative in PrefsValue (0 integer, 1 float, 2 string). Keys and values only ever reach SQLite as
// bound parameters.
//
// The browser build has no SQLite: its backend (web/PrefsFileFlat.cpp) keeps this same contract in
// one flat file, rewritten whole and atomically at each write, with its own record behind the handle.

#include "engine/store/Prefs.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsRows = std::map<std::string, PrefsValue>;
// Pending changes by key; an empty optional deletes the key.
using PrefsChanges = std::map<std::string, std::optional<PrefsValue>>;

class PrefsFile {
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    explicit PrefsFile(WallClock clock);
    ~PrefsFile();
    PrefsFile(const PrefsFile&) = delete;
    PrefsFile& operator=(const PrefsFile&) = delete;

    // Opens or creates the file (and its folders) and reads every row into rows. A file that is not
    // a store is moved aside and replaced by an empty one. False, logged, when no store could be
    // opened at path; rows then hold what a store that cannot be written (a full or read-only disk)
    // could still be read for.
    bool Open(const std::string& path, PrefsRows& rows);
    void Close();
    [[nodiscard]] bool IsOpen() const { return db_ != nullptr; }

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
    enum class Connect { Ok, NotAStore, Failed };

    Connect TryConnect(const std::string& path, PrefsRows& rows, std::string& reason);
    Connect Setup(std::string& reason);
    Connect LoadRows(PrefsRows& rows, std::string& reason);
    // Reads the rows of a store that cannot be opened for writing; false when it cannot be read either.
    // locked: another program still holds the file after the wait.
    bool ReadOnly(const std::string& path, bool locked, PrefsRows& rows);
    bool MoveAside(const std::string& path, std::string& movedTo);
    // Moves a file that is not a store aside for a new one, logging either way; false when it stays.
    bool SetAside(const std::string& path, const std::string& reason);
    void Rollback();

    WallClock clock_;
    std::string path_;
    int openWaitMs_ = 3000;
    PrefsFault fault_ = PrefsFault::None;
    int failedCode_ = 0; // SQLite's code for the last connection that failed
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace engine

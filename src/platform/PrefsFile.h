#pragma once
// The SQLite side of Prefs: one connection with its prepared statements, kept open while the store is.
//
// The file holds one table, prefs(key, kind, value), where kind is the index of the value's
// alternative in PrefsValue (0 integer, 1 float, 2 string). Keys and values only ever reach SQLite as
// bound parameters.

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

    // One transaction: every row removed first when wipeAll is set, then each change. False, logged
    // and rolled back, when anything fails.
    bool Write(bool wipeAll, const PrefsChanges& changes);

    // The name a file at path is moved to when it turns out not to be a store.
    static std::string CorruptName(const std::string& path, std::chrono::system_clock::time_point when);

    // What the platform adds around every store's file; set once at start-up, before a store opens.
    struct Storage {
        // The journal the file keeps: a write-ahead log on a disk. A browser keeps "DELETE", a
        // rollback journal that is gone after each commit, because it copies whole files to
        // persistent storage and a log would grow to megabytes between checkpoints.
        std::string journalMode = "WAL";
        // Runs after every change that reached the file: each written transaction and each open that
        // created, replaced or converted a store. The browser copies the folder to persistent storage.
        std::function<void(const std::string& path)> afterWrite;
    };
    static void SetStorage(Storage storage);

private:
    enum class Connect { Ok, NotAStore, Failed };

    Connect TryConnect(const std::string& path, PrefsRows& rows, std::string& reason);
    Connect Setup(std::string& reason);
    Connect LoadRows(PrefsRows& rows, std::string& reason);
    // Reads the rows of a store that cannot be opened for writing; false when it cannot be read either.
    bool ReadOnly(const std::string& path, PrefsRows& rows);
    bool MoveAside(const std::string& path, std::string& movedTo);
    void Rollback();

    WallClock clock_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace engine

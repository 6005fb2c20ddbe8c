#pragma once
// The player's key-value store: 32-bit integers, 32-bit floats and strings under string keys, kept in
// one file of the platform's store backend (PrefsBackend.h: SQLite on the desktop, a flat file in the
// browser). This front, its journal and the damaged-file rules are written once for every backend.
//
// Every row is loaded into memory at Open and reads are answered from memory, so a read sees every set
// at once, flushed or not. Sets, deletes and DeleteAll wait in memory until Flush writes them all in one
// transaction. The game flushes on every change (a coin is one), so a flush is a write into the
// write-ahead log without an fsync: a killed process keeps every flushed value and never leaves a
// damaged file; only a power cut may lose the last few flushes. A set that was never flushed is gone
// when the process is killed; Close and the destructor flush first.
//
// Failures never stop the game:
// - a file that is not a store of ours is moved aside as "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC, with
//   its -wal and -shm files), logged, and replaced by an empty store;
// - a flush that cannot write (disk full, read-only, locked) logs an error, keeps every pending change
//   in memory and returns false; the next flush tries again;
// - a file that cannot be opened at all leaves the store working in memory; each flush tries again;
// - a file another program holds is waited for at Open (3 s); its main file is never read without
//   a write-ahead log that may hold newer values.
// Fault() tells why writes fail, so the game can tell the player.
//
// A store that was never opened keeps its values in memory only and its flushes have nothing to do.
// One thread uses a store at a time (the game's main thread).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Why the store's file could not be written: the disk (or a limit on the file) is full, another
// program holds the file's lock, or anything else (a read-only disk, an I/O error).
enum class PrefsFault { None, Full, Locked, Unwritable };

class PrefsBackend;

class Prefs {
public:
    // Wall-clock time for the name of a moved-aside file; tests pass a fixed one.
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // How long Open waits for another program's lock on the file, and how long Close keeps trying to
    // write before it keeps the changes in the journal.
    struct Waits {
        std::chrono::milliseconds open{3000};
        std::chrono::milliseconds close{2000};
    };

    Prefs();
    explicit Prefs(WallClock clock);
    Prefs(WallClock clock, Waits waits);
    // Another backend than the platform's (tests hand in a fake one).
    Prefs(WallClock clock, Waits waits, std::unique_ptr<PrefsBackend> backend);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (or creates, with its folders) the store at filePath and loads every value; an open store
    // is closed first. False when the file cannot be opened: the store then works in memory and
    // every Flush tries to open the file again.
    bool Open(const std::string& filePath);
    // Flushes, then lets go of the file. The store is empty and unopened afterwards.
    void Close();
    [[nodiscard]] bool IsOpen() const;
    [[nodiscard]] const std::string& FilePath() const;

    [[nodiscard]] bool HasKey(const std::string& key) const;
    // A key that is absent, or stored as another kind, reads as the default.
    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const;
    [[nodiscard]] float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(const std::string& key, std::string defaultValue = "") const;

    // A set replaces the key's value whatever kind it held before.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes every pending change in one transaction. True when nothing is left pending.
    bool Flush();
    [[nodiscard]] bool HasPendingChanges() const;
    // Why the changes cannot be written just now; None while everything is written (or the store
    // lives in memory only).
    [[nodiscard]] PrefsFault Fault() const;

private:
    // Writes the pending changes into the journal (or says they are lost when it cannot).
    void KeepForNextStart();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

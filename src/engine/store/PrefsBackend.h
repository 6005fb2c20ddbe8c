#pragma once
// The seam between the store and the platform's file format: a backend opens one file, reads its
// rows, writes a batch of changes in one step and closes. What happens around it — the folders made
// on the way, a damaged file moved aside and replaced, the log lines, the faults kept for the game —
// is the store's own, written once (PrefsFile.cpp).
//
// The platform's backend comes from MakePrefsBackend(), which the binary's store backend defines:
// SQLite on the desktop (backends/sqlite), one flat file in the browser (backends/flatfile). Tests
// hand the store a fake.

#include "engine/store/Prefs.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PrefsValue = std::variant<int, float, std::string>;
using PrefsRows = std::map<std::string, PrefsValue>;
// Pending changes by key; an empty optional deletes the key.
using PrefsChanges = std::map<std::string, std::optional<PrefsValue>>;

class PrefsBackend {
public:
    enum class Connect {
        Ok,        // open, every row read
        NotAStore, // the bytes at the path are not a store of this kind
        Failed,    // it cannot be opened just now (full or read-only disk, locked)
    };

    virtual ~PrefsBackend() = default;

    // Opens the store at path, an empty or missing file as a new empty store, and reads every row.
    // Another program's lock is waited for up to openWaitMs. Anything but Ok leaves it closed, with
    // the cause in reason (and, for Failed, in fault).
    virtual Connect Open(const std::string& path, int openWaitMs, PrefsRows& rows, std::string& reason,
                         PrefsFault& fault) = 0;
    // After a failed Open: the rows of a store that cannot be opened for writing, if it can be read
    // at all (locked: another program still holds it). Closed again afterwards.
    virtual bool ReadOnly(const std::string& path, bool locked, PrefsRows& rows) {
        (void)path;
        (void)locked;
        (void)rows;
        return false;
    }
    virtual void Close() = 0;
    [[nodiscard]] virtual bool IsOpen() const = 0;
    // One step: every row removed first when wipeAll is set, then each change; all or nothing. False,
    // with the cause in error and fault, when it fails.
    virtual bool Write(bool wipeAll, const PrefsChanges& changes, std::string& error, PrefsFault& fault) = 0;
    // How long a write waits for another connection's lock.
    virtual void SetBusyTimeout(int milliseconds) { (void)milliseconds; }
    // The files beside the store that belong to it ("-wal"): they travel with it when it is moved aside.
    [[nodiscard]] virtual std::vector<std::string> CompanionSuffixes() const { return {}; }
};

// The platform's backend; defined by the binary's store backend.
std::unique_ptr<PrefsBackend> MakePrefsBackend();

} // namespace engine

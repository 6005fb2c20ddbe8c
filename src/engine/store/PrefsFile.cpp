/*
 * Runs the preference store through one backend object and decides what happens when that backend
 * refuses the file. Open tries the backend once, has SetAside and MoveAside rename a file reported
 * as NotAStore and tries again, and for a plain failure falls back to reading the values without
 * write access. Write needs the backend to be open still from an earlier Open, and notes its
 * outcome in fault_.
 */
#include "engine/store/PrefsFile.h"

#include "engine/Log.h"

#include <ctime>
#include <filesystem>
#include <fmt/format.h>

namespace engine {

namespace fs = std::filesystem;

PrefsFile::PrefsFile(WallClock clock) : PrefsFile(std::move(clock), MakePrefsBackend()) {}

PrefsFile::PrefsFile(WallClock clock, std::unique_ptr<PrefsBackend> backend)
    : clock_(std::move(clock)), backend_(std::move(backend)) {}

PrefsFile::~PrefsFile() {
    Close();
}

bool PrefsFile::Open(const std::string& path, PrefsRows& rows) {
    // Closing first lets the same object be pointed at another path, and clearing rows keeps
    // values of an earlier store out of the new result.
    Close();
    rows.clear();
    path_ = path;

    std::error_code ec;
    const auto parent = fs::path(path).parent_path();
    // A bare file name has an empty parent and needs no folder. An error from creating folders is
    // not examined here; it surfaces when the backend fails to open the file.
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }

    std::string reason;
    fault_ = PrefsFault::None;
    // Unwritable is what gets reported if the backend fails without naming a fault of its own.
    PrefsFault fault = PrefsFault::Unwritable;
    using Connect = PrefsBackend::Connect;
    Connect result = backend_->Open(path, openWaitMs_, rows, reason, fault);
    // The backend lets go of the file before it is renamed, and rows read before the damage was
    // noticed are dropped. This happens once: a second NotAStore falls into the failure branch
    // below, which skips the read-only attempt for it.
    if (result == Connect::NotAStore) {
        backend_->Close();
        rows.clear();
        if (!SetAside(path, reason)) {
            return false;
        }
        result = backend_->Open(path, openWaitMs_, rows, reason, fault);
    }
    if (result != Connect::Ok) {
        backend_->Close();
        rows.clear();
        fault_ = fault;
        // A store that cannot be written (a full or read-only disk) is still the player's: its values
        // are read, so the game shows them and builds on them, and every flush tries the file again.
        if (result == Connect::Failed && backend_->ReadOnly(path, fault_ == PrefsFault::Locked, rows)) {
            Log::Error(fmt::format("Prefs: cannot open {} for writing ({}); read its {} value(s), keeping "
                                   "changes in memory",
                                   path, reason, rows.size()));
            return false;
        }
        // Drops whatever an unsuccessful read-only pass may have left, so this failure comes with
        // no values.
        rows.clear();
        Log::Error(fmt::format("Prefs: cannot open {} ({}); keeping the values in memory", path, reason));
        return false;
    }
    return true;
}

void PrefsFile::Close() {
    backend_->Close();
}

bool PrefsFile::IsOpen() const {
    return backend_->IsOpen();
}

void PrefsFile::SetBusyTimeout(int milliseconds) {
    backend_->SetBusyTimeout(milliseconds);
}

bool PrefsFile::Write(bool wipeAll, const PrefsChanges& changes) {
    // Without an open backend nothing is attempted or logged; the caller learns of it from the
    // result and the fault.
    if (!backend_->IsOpen()) {
        fault_ = PrefsFault::Unwritable;
        return false;
    }
    std::string error;
    PrefsFault fault = PrefsFault::Unwritable;
    if (!backend_->Write(wipeAll, changes, error, fault)) {
        fault_ = fault;
        // The wipe counts as one change, so a wipe with 3 changes is logged as 4.
        Log::Error(fmt::format("Prefs: cannot write {} change(s) to {} ({}); they stay in memory and the "
                               "next flush tries again",
                               changes.size() + (wipeAll ? 1 : 0), path_, error));
        return false;
    }
    fault_ = PrefsFault::None;
    return true;
}

std::string PrefsFile::CorruptName(const std::string& path, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    // UTC keeps the name independent of the machine's time zone. The stamp takes 15 characters and
    // a terminator, well within the buffer.
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return path + ".corrupt-" + stamp;
}

bool PrefsFile::MoveAside(const std::string& path, std::string& movedTo) {
    // An empty clock function falls back to the system clock.
    const std::string base = CorruptName(path, clock_ ? clock_() : std::chrono::system_clock::now());
    const auto companions = backend_->CompanionSuffixes();
    // A name is also taken when just one of its companion names exists, because the companions are
    // renamed to movedTo plus their suffix and would replace that file.
    auto taken = [&](const std::string& name) {
        if (fs::exists(name)) {
            return true;
        }
        for (const std::string& suffix : companions) {
            if (fs::exists(name + suffix)) {
                return true;
            }
        }
        return false;
    };
    // Two bad files within one second must not overwrite each other.
    movedTo = base;
    // The first choice carries no number; the next ones end in -2, -3 and so on.
    for (int n = 2; taken(movedTo); ++n) {
        movedTo = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The main file goes first, so a failure here leaves its companions where they were.
    fs::rename(path, movedTo, ec);
    if (ec) {
        return false;
    }
    // The files that belong to it travel with it: left behind, the next store would take them for its own.
    for (const std::string& suffix : companions) {
        if (fs::exists(path + suffix, ec)) {
            fs::rename(path + suffix, movedTo + suffix, ec);
            // A companion that cannot be moved is deleted instead, as it must not stay under the
            // old name. The result remains true because the main file has already moved.
            if (ec) {
                fs::remove(path + suffix, ec);
            }
        }
    }
    return true;
}

bool PrefsFile::SetAside(const std::string& path, const std::string& reason) {
    std::string movedTo;
    if (!MoveAside(path, movedTo)) {
        Log::Error(fmt::format("Prefs: {} is not a valid store ({}) and cannot be moved aside; "
                               "keeping the values in memory",
                               path, reason));
        return false;
    }
    Log::Error(fmt::format("Prefs: {} is not a valid store ({}); moved it to {} and started an empty store",
                           path, reason, movedTo));
    return true;
}

} // namespace engine

/*
 * Answers reads from a map in memory and queues changes until a flush hands them to the file in
 * one write. Open replays journals left by an earlier run, then loads no further rows unless the
 * file could not be opened; in that case a later Flush opens it and merges its rows with what
 * happened meanwhile. Close retries the flush until a deadline, and what is still unwritten goes
 * into a journal for the next start, unless the file's values were never read.
 */
#include "engine/store/Prefs.h"

#include "engine/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsJournal.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

// The journals a store may have left, oldest first; a damaged one is moved aside and skipped.
std::vector<std::string> LoadJournals(const std::string& storePath, PrefsJournal& kept) {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    for (const std::string& path :
         {PrefsJournal::PathBeside(storePath), PrefsJournal::PathInTemp(storePath)}) {
        std::error_code ec;
        // A missing journal sets ec here and is simply left out.
        const auto when = fs::last_write_time(path, ec);
        if (!ec) {
            found.emplace_back(when, path);
        }
    }
    // Oldest first, so the newer journal is added last. With equal times the stable sort keeps the
    // one beside the store ahead of the one in the temp folder.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> paths;
    for (const auto& [when, path] : found) {
        PrefsJournal journal;
        std::string reason;
        const auto read = PrefsJournal::Load(path, journal, reason);
        if (read == PrefsJournal::Read::Damaged) {
            std::error_code ec;
            fs::rename(path, path + ".damaged", ec);
            Log::Error(
                fmt::format("Prefs: {} ({}) is not used; moved it to {}", path, reason, path + ".damaged"));
            continue;
        }
        if (read == PrefsJournal::Read::Ok) {
            kept.Add(std::move(journal));
            paths.push_back(path);
        }
    }
    return paths;
}

void RemoveFiles(std::vector<std::string>& paths) {
    for (const auto& path : paths) {
        std::error_code ec;
        fs::remove(path, ec);
    }
    paths.clear();
}

} // namespace

// values is what reads see; wipePending and pending are what the file still lacks, with the wipe
// applied before the changes. A change must reach both sides, or reads and the file drift apart.
struct Prefs::Impl {
    Impl(WallClock clock, Waits waits, std::unique_ptr<PrefsBackend> backend)
        : file(std::move(clock), std::move(backend)), waits(waits) {
        file.SetOpenWait(static_cast<int>(waits.open.count()));
    }

    template <typename T> T Get(const std::string& key, T defaultValue) const {
        const auto it = values.find(key);
        if (it == values.end()) {
            return defaultValue;
        }
        // get_if gives null for another kind, and nothing is converted: a key set to the int 3
        // reads through GetFloat as the default, not as 3.0.
        const T* value = std::get_if<T>(&it->second);
        return value != nullptr ? *value : defaultValue;
    }

    void Set(const std::string& key, PrefsValue value) {
        // The copy comes first; moving into pending first would leave an emptied string for
        // values.
        values.insert_or_assign(key, value);
        pending.insert_or_assign(key, std::move(value));
    }

    // After an open that failed earlier finally succeeds: the file's rows join what was set
    // meanwhile; the changes still pending win.
    void MergeLoaded(PrefsRows& rows) {
        // A pending wipe will remove the file's rows at the next write, so none of them may come
        // back into memory.
        if (wipePending) {
            return;
        }
        for (auto& [key, value] : rows) {
            // A pending delete counts as well, which keeps a deleted key from reappearing with its
            // old value.
            if (!pending.contains(key)) {
                values.insert_or_assign(key, std::move(value));
            }
        }
    }

    // The first read of a store that could not be read at open (another program held it): the
    // values it holds stand over the changes made meanwhile on the defaults, which would otherwise
    // overwrite a real profile (1 coin over 1234 gold); changes to keys it lacks are kept.
    void MergeFirstRead(PrefsRows& rows) {
        size_t dropped = 0;
        for (auto& [key, value] : rows) {
            // Dropping the pending change matters as much as replacing the value: left queued, it
            // would overwrite the stored row in the write that follows.
            if (pending.erase(key) > 0) {
                ++dropped;
            }
            values.insert_or_assign(key, std::move(value));
        }
        // A DeleteAll made meanwhile is cancelled too, or the next write would remove the rows
        // just read.
        wipePending = false;
        if (dropped > 0) {
            Log::Error(fmt::format("Prefs: {} could be read only now; {} change(s) made on its defaults "
                                   "meanwhile give way to its stored values",
                                   path, dropped));
        }
    }

    // A wipe counts as one change: DeleteAll followed by two sets of different keys gives 3.
    size_t PendingCount() const { return pending.size() + (wipePending ? 1 : 0); }

    PrefsFile file;
    std::string path; // empty: a store in memory only
    std::unordered_map<std::string, PrefsValue> values;
    PrefsChanges pending;
    bool wipePending = false;
    Waits waits;
    PrefsFault fault = PrefsFault::None;
    // The file holds values this store has not read yet (it could not be read at open).
    bool unread = false;
    // Journals from an earlier run whose changes are pending here; removed once they are written.
    std::vector<std::string> journals;
};

Prefs::Prefs() : Prefs(WallClock{}) {}

Prefs::Prefs(WallClock clock) : Prefs(std::move(clock), Waits{}) {}

Prefs::Prefs(WallClock clock, Waits waits) : Prefs(std::move(clock), waits, MakePrefsBackend()) {}

Prefs::Prefs(WallClock clock, Waits waits, std::unique_ptr<PrefsBackend> backend)
    : impl_(std::make_unique<Impl>(std::move(clock), waits, std::move(backend))) {}

Prefs::~Prefs() {
    Close();
}

bool Prefs::Open(const std::string& filePath) {
    // Also empties the values and pending changes of a store without a path, so nothing set before
    // Open is carried into the file.
    Close();
    auto& impl = *impl_;
    impl.path = filePath;
    PrefsJournal kept;
    impl.journals = LoadJournals(filePath, kept);
    PrefsRows rows;
    const bool opened = impl.file.Open(filePath, rows);
    impl.fault = opened ? PrefsFault::None : impl.file.LastFault();
    std::error_code sizeError;
    // A failed open can still deliver rows, and then the values are known. The size error is
    // tested after the call because file_size returns a huge number on failure, so a missing file
    // would otherwise pass as one with content.
    impl.unread = !opened && rows.empty() && fs::file_size(filePath, sizeError) > 0 && !sizeError;
    // Loaded rows go into values alone; queued as pending, they would be written straight back.
    for (auto& [key, value] : rows) {
        impl.values.insert_or_assign(key, std::move(value));
    }
    if (!impl.journals.empty()) {
        // What the last run could not write comes before anyone reads a value.
        if (kept.wipeAll) {
            // The wipe has to come before the changes, since DeleteAll clears pending and would
            // discard them.
            DeleteAll();
        }
        for (auto& [key, value] : kept.changes) {
            if (value) {
                impl.Set(key, std::move(*value));
            } else {
                DeleteKey(key);
            }
        }
        Log::Info(fmt::format("Prefs: {} unwritten change(s) from the last run found in {}", kept.Count(),
                              impl.journals.back()));
        // On success this also removes the journal files; on failure they stay on disk and the
        // changes stay pending.
        Flush();
    }
    // Reports the first attempt, even if the Flush above has since managed to open the file.
    return opened;
}

void Prefs::Close() {
    auto& impl = *impl_;
    if (!impl.path.empty() && HasPendingChanges()) {
        // At quit a short wait for a lock (or for space) is better than leaving the last changes to
        // the journal.
        const auto deadline = std::chrono::steady_clock::now() + impl.waits.close;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Short lock waits let the loop look at the deadline again: with 2000 ms left a write
            // waits up to 250, with 120 left up to 120, and past the deadline 0.
            impl.file.SetBusyTimeout(static_cast<int>(std::clamp<int64_t>(left.count(), 0, 250)));
            // The flush is tried before the time is checked, so even a close wait of zero gets one
            // attempt.
            if (Flush() || left.count() <= 0) {
                break;
            }
            // left was measured before the flush. With 80 ms left the loop sleeps 80 and then
            // makes a last attempt with no lock wait.
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(100)));
        }
        if (HasPendingChanges() && impl.unread) {
            // Made on the defaults of a store never read: kept, they would overwrite its values.
            Log::Error(fmt::format("Prefs: closing {} without having read it; its {} change(s) of this run "
                                   "are not kept",
                                   impl.path, impl.PendingCount()));
        } else if (HasPendingChanges()) {
            KeepForNextStart();
        }
    }
    // Everything except the waits returns to its initial state, so the same object can be opened
    // again on another path.
    impl.file.Close();
    impl.path.clear();
    impl.values.clear();
    impl.pending.clear();
    impl.wipePending = false;
    impl.fault = PrefsFault::None;
    impl.unread = false;
    impl.journals.clear();
}

// Tries the place beside the store first, then the temp folder, and stops at the first journal
// written. Pending is left untouched for the log lines; Close clears it afterwards.
void Prefs::KeepForNextStart() {
    auto& impl = *impl_;
    PrefsJournal journal{impl.wipePending, impl.pending};
    std::string reason;
    for (const std::string& path :
         {PrefsJournal::PathBeside(impl.path), PrefsJournal::PathInTemp(impl.path)}) {
        if (journal.Write(path, reason)) {
            // This journal holds what any earlier one held: another would only take changes back.
            impl.journals.clear();
            std::error_code ec;
            for (const std::string& other :
                 {PrefsJournal::PathBeside(impl.path), PrefsJournal::PathInTemp(impl.path)}) {
                // The journal just written must be spared; one left in the other place would be
                // replayed at the next open.
                if (other != path) {
                    fs::remove(other, ec);
                }
            }
            Log::Error(fmt::format("Prefs: closing {} with {} unwritten change(s); kept them in {} for the "
                                   "next start",
                                   impl.path, impl.PendingCount(), path));
            return;
        }
        Log::Warning(fmt::format("Prefs: cannot keep the unwritten changes in {} ({})", path, reason));
    }
    Log::Error(fmt::format("Prefs: closing {} with {} unwritten change(s); they are lost", impl.path,
                           impl.PendingCount()));
}

// False after a failed open, although FilePath already names the file and reads and sets work in
// memory.
bool Prefs::IsOpen() const {
    return impl_->file.IsOpen();
}

const std::string& Prefs::FilePath() const {
    return impl_->path;
}

bool Prefs::HasKey(const std::string& key) const {
    return impl_->values.contains(key);
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
    return impl_->Get(key, defaultValue);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
    return impl_->Get(key, defaultValue);
}

std::string Prefs::GetString(const std::string& key, std::string defaultValue) const {
    return impl_->Get(key, std::move(defaultValue));
}

void Prefs::SetInt(const std::string& key, int value) {
    impl_->Set(key, value);
}

void Prefs::SetFloat(const std::string& key, float value) {
    impl_->Set(key, value);
}

void Prefs::SetString(const std::string& key, std::string value) {
    impl_->Set(key, std::move(value));
}

void Prefs::DeleteKey(const std::string& key) {
    impl_->values.erase(key);
    // Queued even when the key is not in values, because a file that is not open yet may still
    // hold it.
    impl_->pending.insert_or_assign(key, std::nullopt);
}

void Prefs::DeleteAll() {
    impl_->values.clear();
    // Earlier changes are pointless once the wipe is queued; sets made from here on are applied
    // after it.
    impl_->pending.clear();
    impl_->wipePending = true;
}

bool Prefs::Flush() {
    auto& impl = *impl_;
    if (impl.path.empty()) {
        // Without a file the queue is just forgotten; the values themselves stay readable.
        impl.pending.clear();
        impl.wipePending = false;
        return true;
    }
    if (!impl.file.IsOpen()) {
        PrefsRows rows;
        if (!impl.file.Open(impl.path, rows)) {
            impl.fault = impl.file.LastFault();
            return false;
        }
        // The two merges settle conflicts in opposite ways: stored values win on the first read of
        // an unread file, pending changes win otherwise. The flag is cleared so that the first
        // rule applies once.
        if (impl.unread) {
            impl.unread = false;
            impl.MergeFirstRead(rows);
        } else {
            impl.MergeLoaded(rows);
        }
    }
    // Reset as soon as the file is open, so a flush with nothing to write also ends an earlier
    // fault.
    impl.fault = PrefsFault::None;
    if (!HasPendingChanges()) {
        return true;
    }
    if (!impl.file.Write(impl.wipePending, impl.pending)) {
        impl.fault = impl.file.LastFault();
        return false;
    }
    // Cleared only after the write succeeded; the failure path above keeps the whole batch for the
    // next flush.
    impl.pending.clear();
    impl.wipePending = false;
    // The journals go last: until the write succeeds they are the copy on disk that outlives a
    // killed process.
    if (!impl.journals.empty()) {
        Log::Info(fmt::format("Prefs: the last run's unwritten changes are in {} now", impl.path));
        RemoveFiles(impl.journals);
    }
    return true;
}

bool Prefs::HasPendingChanges() const {
    return impl_->wipePending || !impl_->pending.empty();
}

PrefsFault Prefs::Fault() const {
    return impl_->fault;
}

} // namespace engine

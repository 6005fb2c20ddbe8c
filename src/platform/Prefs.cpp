/*
 * Keeps all values in a map that answers reads, and beside it the changes not yet written. Sets
 * and deletes update both; Flush hands the pending changes to PrefsFile and forgets them only
 * after the write succeeds. The path, not the open file, decides whether a store is meant for
 * disk, which is what lets a failed open be retried by later flushes.
 */
#include "platform/Prefs.h"

#include "platform/Log.h"
#include "platform/PrefsFile.h"

#include <fmt/format.h>
#include <unordered_map>

namespace engine {

struct Prefs::Impl {
    explicit Impl(WallClock clock) : file(std::move(clock)) {}

    template <typename T> T Get(const std::string& key, T defaultValue) const {
        const auto it = values.find(key);
        if (it == values.end()) {
            return defaultValue;
        }
        // There is no conversion between kinds: an int 5 read with GetFloat gives the default.
        const T* value = std::get_if<T>(&it->second);
        return value != nullptr ? *value : defaultValue;
    }

    // The map is filled by copy first, since the second line moves the value away. Repeated sets
    // of one key leave a single pending change, the latest.
    void Set(const std::string& key, PrefsValue value) {
        values.insert_or_assign(key, value);
        pending.insert_or_assign(key, std::move(value));
    }

    // After an open that failed earlier finally succeeds: the file's rows join what was set
    // meanwhile; the changes still pending win.
    void MergeLoaded(PrefsRows& rows) {
        // The next write removes the file's old rows anyway, so loading them would bring deleted
        // values back.
        if (wipePending) {
            return;
        }
        for (auto& [key, value] : rows) {
            if (!pending.contains(key)) {
                values.insert_or_assign(key, std::move(value));
            }
        }
    }

    // A wipe counts as one change: DeleteAll followed by one set gives 2.
    size_t PendingCount() const { return pending.size() + (wipePending ? 1 : 0); }

    PrefsFile file;
    std::string path; // empty: a store in memory only
    std::unordered_map<std::string, PrefsValue> values;
    PrefsChanges pending;
    bool wipePending = false;
};

Prefs::Prefs() : Prefs(WallClock{}) {}

Prefs::Prefs(WallClock clock) : impl_(std::make_unique<Impl>(std::move(clock))) {}

Prefs::~Prefs() {
    Close();
}

bool Prefs::Open(const std::string& filePath) {
    Close();
    // Set before the attempt, so that after a failure Flush still knows which file to try.
    impl_->path = filePath;
    PrefsRows rows;
    const bool opened = impl_->file.Open(filePath, rows);
    for (auto& [key, value] : rows) {
        impl_->values.insert_or_assign(key, std::move(value));
    }
    return opened;
}

void Prefs::Close() {
    // The flush must come before the path and the maps are cleared below. If the file never
    // opened, this is its last chance to do so. Closing a store that was never opened, or closing
    // twice, does nothing harmful.
    if (!impl_->path.empty() && HasPendingChanges()) {
        // At quit a short wait for a lock is better than losing the last changes.
        impl_->file.SetBusyTimeout(250);
        if (!Flush()) {
            Log::Error(fmt::format("Prefs: closing {} with {} unwritten change(s); they are lost",
                                   impl_->path, impl_->PendingCount()));
        }
    }
    impl_->file.Close();
    impl_->path.clear();
    impl_->values.clear();
    impl_->pending.clear();
    impl_->wipePending = false;
}

bool Prefs::IsOpen() const {
    // False after a failed Open, although FilePath still returns the path.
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
    // An empty entry stands for a deletion. It is recorded even for a key not in memory, because a
    // file that couldn't be opened yet may hold it; MergeLoaded then keeps the key out.
    impl_->pending.insert_or_assign(key, std::nullopt);
}

void Prefs::DeleteAll() {
    impl_->values.clear();
    // Earlier changes are moot once everything goes. Sets made afterwards collect beside the flag,
    // and both go to the same Write.
    impl_->pending.clear();
    impl_->wipePending = true;
}

bool Prefs::Flush() {
    auto& impl = *impl_;
    // With no file there is nothing to write, but pending is emptied so it doesn't grow with each
    // new key.
    if (impl.path.empty()) {
        impl.pending.clear();
        impl.wipePending = false;
        return true;
    }
    if (!impl.file.IsOpen()) {
        PrefsRows rows;
        if (!impl.file.Open(impl.path, rows)) {
            return false;
        }
        // Merging comes before the write, while pending still shows which keys were changed in
        // memory and must not be overwritten by older rows.
        impl.MergeLoaded(rows);
    }
    if (!HasPendingChanges()) {
        return true;
    }
    if (!impl.file.Write(impl.wipePending, impl.pending)) {
        return false;
    }
    // Reached only after a successful write; the early return above keeps every change for the
    // next try.
    impl.pending.clear();
    impl.wipePending = false;
    return true;
}

bool Prefs::HasPendingChanges() const {
    return impl_->wipePending || !impl_->pending.empty();
}

} // namespace engine

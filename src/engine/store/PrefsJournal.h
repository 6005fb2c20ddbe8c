#pragma once
// The changes a store could not write before it closed (a full disk, another program holding the
// file), kept until the next Open writes them into the store.
//
// They go to a small file beside the store ("<store>.unsaved") or, when that folder takes no more
// bytes, to the system's temporary folder under a name made from the store's path, so the next start
// on the same store finds it. The file is written beside its place and renamed into it: a process
// killed meanwhile leaves the old file or the new one, never half of one.
//
// Layout, little-endian: the 8 bytes "RWUNSAV1", one byte 1 when every stored row is to be removed
// first (else 0), then per change its kind (1 byte: 0 integer, 1 float, 2 string, 3 removal), the
// key's length (4 bytes) and bytes, and the value (4 bytes for an integer or the float's bits; a
// string's length in 4 bytes and its bytes; nothing for a removal), then the change count (4 bytes)
// and an FNV-1a hash of everything before it (4 bytes).

#include "engine/store/PrefsFile.h"

#include <string>

namespace engine {

struct PrefsJournal {
    bool wipeAll = false;
    PrefsChanges changes;

    [[nodiscard]] bool Empty() const { return !wipeAll && changes.empty(); }
    [[nodiscard]] size_t Count() const { return changes.size() + (wipeAll ? 1 : 0); }

    // A later journal on top of this one: its removal of every row drops what this one held.
    void Add(PrefsJournal later);

    static std::string PathBeside(const std::string& storePath);
    static std::string PathInTemp(const std::string& storePath);

    // False, with the reason, when the file could not be written whole.
    bool Write(const std::string& path, std::string& reason) const;

    enum class Read { Missing, Ok, Damaged };
    static Read Load(const std::string& path, PrefsJournal& journal, std::string& reason);
};

} // namespace engine

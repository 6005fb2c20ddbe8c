/*
 * Turns pending preference changes into a checksummed file and back. Write encodes the whole
 * journal into a temporary file, flushes it and renames it into place; Load reads the file in one
 * piece and replaces the caller's journal only once Decode has accepted the header, hash, entries
 * and count. Add merges a later journal into this one, and the two path functions derive the
 * file's possible places from the store's path.
 */
#include "engine/store/PrefsJournal.h"
#include "engine/ByteCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;
using bytes::Fnv1a;
using bytes::PutText;
using bytes::PutU32;
using bytes::Reader;

// The array has no terminating zero, so its length has to be passed wherever it is used as text.
constexpr char kMagic[8] = {'R', 'W', 'U', 'N', 'S', 'A', 'V', '1'};
// Kinds 0 to 2 are the variant index of the value, so this must stay outside that range: a fourth
// alternative in PrefsValue would collide with it, and reordering the alternatives would change
// the meaning of existing files.
constexpr unsigned char kRemoval = 3;

std::string Encode(const PrefsJournal& journal) {
    std::string out(kMagic, sizeof kMagic);
    out.push_back(journal.wipeAll ? 1 : 0);
    for (const auto& [key, value] : journal.changes) {
        out.push_back(static_cast<char>(value ? value->index() : kRemoval));
        PutText(out, key);
        if (!value) {
            continue;
        }
        if (const int* i = std::get_if<int>(&*value)) {
            PutU32(out, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&*value)) {
            // Copying the bits keeps the float exactly, with no rounding through text.
            uint32_t bits = 0;
            std::memcpy(&bits, f, sizeof bits);
            PutU32(out, bits);
        } else {
            PutText(out, std::get<std::string>(*value));
        }
    }
    PutU32(out, static_cast<uint32_t>(journal.changes.size()));
    // The hash is computed before PutU32 appends it, so it covers everything up to and including
    // the count.
    PutU32(out, Fnv1a(out));
    return out;
}

bool Decode(std::string_view bytes, PrefsJournal& journal) {
    // The shortest journal is 17 bytes: 8 of magic, 1 wipe flag, 4 of count and 4 of hash. The
    // check also keeps the subtractions below from wrapping around.
    if (bytes.size() < sizeof kMagic + 9 || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, 8)) {
        return false;
    }
    Reader tail{bytes, bytes.size() - 8};
    uint32_t count = 0;
    uint32_t hash = 0;
    if (!tail.U32(count) || !tail.U32(hash) || hash != Fnv1a(bytes.substr(0, bytes.size() - 4))) {
        return false;
    }
    // The view ends before the count and hash, so an entry with a wrong length cannot read into
    // them. An integer under the key "a" takes 1 + 4 + 1 + 4 = 10 bytes here.
    Reader in{bytes.substr(0, bytes.size() - 8), sizeof kMagic};
    unsigned char wipe = 0;
    if (!in.Byte(wipe) || wipe > 1) {
        return false;
    }
    journal.wipeAll = wipe == 1;
    while (in.at < in.bytes.size()) {
        unsigned char kind = 0;
        std::string key;
        uint32_t raw = 0;
        if (!in.Byte(kind) || !in.Text(key)) {
            return false;
        }
        // A known kind whose value is cut short matches no later branch either and ends in the
        // final else.
        if (kind == 0 && in.U32(raw)) {
            journal.changes.insert_or_assign(std::move(key), PrefsValue(static_cast<int>(raw)));
        } else if (kind == 1 && in.U32(raw)) {
            float value = 0;
            std::memcpy(&value, &raw, sizeof value);
            journal.changes.insert_or_assign(std::move(key), PrefsValue(value));
        } else if (std::string text; kind == 2 && in.Text(text)) {
            journal.changes.insert_or_assign(std::move(key), PrefsValue(std::move(text)));
        } else if (kind == kRemoval) {
            journal.changes.insert_or_assign(std::move(key), std::nullopt);
        } else {
            return false;
        }
    }
    // A key that occurs twice collapses into one entry, so the count no longer matches and the
    // journal is rejected.
    return journal.changes.size() == count;
}

// Flushes a file or folder to the disk; a failure here is only a weaker promise, never an error.
void SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void PrefsJournal::Add(PrefsJournal later) {
    if (later.wipeAll) {
        wipeAll = true;
        changes.clear();
    }
    // A removal is stored as an entry instead of erasing the key, since the store may still hold
    // that row. For example, {a=1, b=2} followed by {b removed, c=3} gives {a=1, b removed, c=3}.
    for (auto& [key, value] : later.changes) {
        changes.insert_or_assign(key, std::move(value));
    }
}

std::string PrefsJournal::PathBeside(const std::string& storePath) {
    return storePath + ".unsaved";
}

std::string PrefsJournal::PathInTemp(const std::string& storePath) {
    std::error_code ec;
    // The absolute, normalised path makes "prefs" and "./prefs" hash to the same name when the
    // working directory is the same.
    fs::path absolute = fs::absolute(storePath, ec);
    if (ec) {
        absolute = storePath;
    }
    fs::path temp = fs::temp_directory_path(ec);
    if (ec) {
        temp = "/tmp";
    }
    char name[48];
    std::snprintf(name, sizeof name, "rollway-%08x.unsaved", Fnv1a(absolute.lexically_normal().string()));
    return (temp / name).string();
}

bool PrefsJournal::Write(const std::string& path, std::string& reason) const {
    const std::string temp = path + ".tmp";
    const std::string bytes = Encode(*this);
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the check brings out errors, such as a full disk, that buffering would
        // hide until the stream closes.
        out.flush();
        if (!out) {
            reason = "cannot write " + temp;
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // On the disk before it takes the journal's name: a power cut then leaves the old one or this one.
    SyncPath(temp, O_RDONLY);
    fs::rename(temp, path, ec);
    if (ec) {
        // The message is taken first because the removal reuses ec.
        reason = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    // The rename is a change to the folder, so the folder is flushed too for it to survive a power
    // cut.
    SyncPath(fs::path(path).parent_path().string(), O_RDONLY | O_DIRECTORY);
    return true;
}

PrefsJournal::Read PrefsJournal::Load(const std::string& path, PrefsJournal& journal, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    // Missing covers any file that cannot be opened, not just an absent one, and leaves reason
    // untouched.
    if (!in) {
        return Read::Missing;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PrefsJournal read;
    if (!Decode(bytes, read)) {
        reason = "not a whole journal";
        return Read::Damaged;
    }
    journal = std::move(read);
    return Read::Ok;
}

} // namespace engine

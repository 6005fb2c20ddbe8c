// The store's file in the browser build, where SQLite is not available: one flat file that holds
// every row, rewritten whole at each write (a profile is a few kilobytes). A write goes to
// "<name>.tmp" and is renamed over the file, so the file is always one complete store; between two
// frames no ".tmp" is left, and the copy to IndexedDB (PersistentFolder) sees whole files only.
//
// Layout, little-endian: the 8 bytes "RWPREFS1", then per row its kind (1 byte: 0 integer, 1 float,
// 2 string), the key's length (4 bytes) and bytes, and the value (4 bytes for an integer or the
// float's bits; a string's length in 4 bytes and its bytes), then the row count (4 bytes) and an
// FNV-1a hash of everything before it (4 bytes). A file that does not read back exactly so is not a
// store: it is moved aside, as on the desktop, and an empty store replaces it.
#include "engine/ByteCodec.h"
#include "engine/store/PrefsBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "backends/web/PersistentFolder.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using bytes::Fnv1a;
using bytes::PutText;
using bytes::PutU32;
using bytes::Reader;

constexpr char kMagic[8] = {'R', 'W', 'P', 'R', 'E', 'F', 'S', '1'};

// A float's bits and back (this build's library has no std::bit_cast).
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string Encode(const PrefsRows& rows) {
    std::string out(kMagic, sizeof kMagic);
    for (const auto& [key, value] : rows) {
        out.push_back(static_cast<char>(value.index()));
        PutU32(out, static_cast<uint32_t>(key.size()));
        out += key;
        if (const int* i = std::get_if<int>(&value)) {
            PutU32(out, static_cast<uint32_t>(*i));
        } else if (const float* f = std::get_if<float>(&value)) {
            PutU32(out, FloatBits(*f));
        } else {
            const auto& text = std::get<std::string>(value);
            PutU32(out, static_cast<uint32_t>(text.size()));
            out += text;
        }
    }
    PutU32(out, static_cast<uint32_t>(rows.size()));
    PutU32(out, Fnv1a(out));
    return out;
}

// False when the bytes are not a whole store of ours.
bool Decode(std::string_view bytes, PrefsRows& rows, std::string& reason) {
    if (bytes.size() < sizeof kMagic + 8 || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, 8)) {
        reason = "not a store file";
        return false;
    }
    Reader hashReader{bytes, bytes.size() - 4};
    uint32_t hash = 0;
    if (!hashReader.U32(hash) || hash != Fnv1a(bytes.substr(0, bytes.size() - 4))) {
        reason = "checksum mismatch";
        return false;
    }
    Reader in{bytes.substr(0, bytes.size() - 8), sizeof kMagic};
    uint32_t count = 0;
    while (in.at < in.bytes.size()) {
        const auto kind = static_cast<unsigned char>(in.bytes[in.at++]);
        std::string key;
        uint32_t raw = 0;
        if (!in.Text(key)) {
            reason = "a row is cut short";
            return false;
        }
        if (kind == 0 && in.U32(raw)) {
            rows.insert_or_assign(std::move(key), PrefsValue(static_cast<int>(raw)));
        } else if (kind == 1 && in.U32(raw)) {
            rows.insert_or_assign(std::move(key), PrefsValue(BitsFloat(raw)));
        } else if (std::string text; kind == 2 && in.Text(text)) {
            rows.insert_or_assign(std::move(key), PrefsValue(std::move(text)));
        } else {
            reason = "a row of an unknown kind or cut short";
            return false;
        }
        ++count;
    }
    Reader tail{bytes.substr(bytes.size() - 8, 4)};
    uint32_t stored = 0;
    if (!tail.U32(stored) || stored != count) {
        reason = "row count mismatch";
        return false;
    }
    return true;
}

enum class ReadResult { Missing, Ok, Damaged, Failed };

ReadResult ReadStore(const std::string& path, PrefsRows& rows, std::string& reason) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        return ReadResult::Missing;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot be read";
        return ReadResult::Failed;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        return ReadResult::Missing; // a store never written: the same as none
    }
    return Decode(bytes, rows, reason) ? ReadResult::Ok : ReadResult::Damaged;
}

// The whole file, written beside it and renamed over it.
bool WriteStore(const std::string& path, const PrefsRows& rows, std::string& reason) {
    const std::string temp = path + ".tmp";
    const std::string bytes = Encode(rows);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            reason = "cannot write " + temp;
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    // The copy to IndexedDB takes a file whose time differs from the copied one's: two writes within
    // one millisecond get times a millisecond apart, so the second is never taken for the first.
    static int64_t lastStamp = 0;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t stamp =
        std::max<int64_t>(int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000, lastStamp + 1);
    lastStamp = stamp;
    const timespec times[2] = {
        {static_cast<time_t>(stamp / 1000), static_cast<long>(stamp % 1000) * 1000000},
        {static_cast<time_t>(stamp / 1000), static_cast<long>(stamp % 1000) * 1000000}};
    utimensat(AT_FDCWD, temp.c_str(), times, 0);
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        reason = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    web::SavePersistentFolder();
    return true;
}

class FlatFilePrefsBackend final : public PrefsBackend {
public:
    Connect Open(const std::string& path, int, PrefsRows& rows, std::string& reason,
                 PrefsFault& fault) override {
        Close();
        path_ = path;
        const ReadResult read = ReadStore(path, rows, reason);
        if (read == ReadResult::Damaged) {
            rows.clear();
            return Connect::NotAStore;
        }
        if (read == ReadResult::Failed) {
            fault = PrefsFault::Unwritable;
            return Connect::Failed;
        }
        errno = 0;
        if (read == ReadResult::Missing && !WriteStore(path, rows, reason)) {
            fault = errno == ENOSPC ? PrefsFault::Full : PrefsFault::Unwritable;
            return Connect::Failed;
        }
        rows_ = rows;
        open_ = true;
        return Connect::Ok;
    }

    void Close() override {
        rows_.clear();
        open_ = false;
    }

    [[nodiscard]] bool IsOpen() const override { return open_; }

    // One page owns its files: a write never waits for a lock (SetBusyTimeout has nothing to do).
    bool Write(bool wipeAll, const PrefsChanges& changes, std::string& error, PrefsFault& fault) override {
        if (!open_) {
            fault = PrefsFault::Unwritable;
            return false;
        }
        PrefsRows next = wipeAll ? PrefsRows{} : rows_;
        for (const auto& [key, value] : changes) {
            if (value) {
                next.insert_or_assign(key, *value);
            } else {
                next.erase(key);
            }
        }
        errno = 0;
        if (!WriteStore(path_, next, error)) {
            fault = errno == ENOSPC ? PrefsFault::Full : PrefsFault::Unwritable;
            return false;
        }
        rows_ = std::move(next);
        return true;
    }

private:
    std::string path_;
    // The open store's own copy of its rows: each write writes them whole.
    PrefsRows rows_;
    bool open_ = false;
};

} // namespace

std::unique_ptr<PrefsBackend> MakePrefsBackend() {
    return std::make_unique<FlatFilePrefsBackend>();
}

} // namespace engine

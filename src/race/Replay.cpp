/*
 * Packs a race into a compact byte string and reads it back, with the file handling around it.
 * While a race is recorded, AddStep and AddSteer fold equal neighbours into counted runs. Encode
 * writes the fields in one fixed order and ends with a checksum over all that came before. Decode
 * takes the same fields in the same order, so a change to one side needs the same change to the
 * other and a new kFormat. Save and Load only move those bytes to and from disk, and Load leaves
 * the judging of the contents to Decode.
 */
#include "race/Replay.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/ByteCodec.h"

#ifndef ROLLWAY_VERSION
#define ROLLWAY_VERSION "0"
#endif

namespace {

// Raised whenever a change alters what a race does with the same seed and input.
constexpr int kRaceRevision = 1;
// Exactly four bytes with no terminating zero, so it has to be used with its size and not as a C
// string.
constexpr char kMagic[4] = {'R', 'W', 'R', 'P'};
// Ghost positions are stored in whole steps of 1/64: 1.5 becomes 96. Encode multiplies by this and
// Decode divides, so a new value changes the meaning of files already saved.
constexpr float kGhostUnit = 64.0f;

// Seven bits per byte, lowest first, with the top bit set on each byte but the last. 300 goes out
// as 0xAC 0x02; anything below 128, zero included, takes one byte.
void PutVar(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Interleaves the signs so that small negative numbers stay short too: 0, -1, 1, -2 become 0, 1,
// 2, 3. Written directly, -1 would fill all 64 bits and cost ten bytes.
void PutZig(std::string& out, int64_t v) {
    PutVar(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}

// Shifts the bytes out lowest first, so the file doesn't depend on the byte order of the machine.
// In::U64 relies on this when it takes the low half first.
void PutU64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// Copies the bit pattern instead of printing digits, so the clock values come back exactly as they
// were.
void PutDouble(std::string& out, double d) {
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    PutU64(out, bits);
}

// The reading side of the Put functions above. Each method returns false when the bytes run out or
// a value is not allowed, which lets Decode chain them with && and stop at the first failure.
struct In {
    engine::bytes::Reader r;

    bool Var(uint64_t& v) {
        v = 0;
        // Shifts run from 0 to 63, so ten bytes are the most a number may take. If the tenth still
        // says that more follow, the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned char c = 0;
            if (!r.Byte(c)) {
                return false;
            }
            v |= static_cast<uint64_t>(c & 0x7f) << shift;
            if ((c & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }
    // Compares against max while the value is still 64 bits wide, before the cast could cut it
    // down to something that looks valid. On failure out keeps its old value.
    template <typename T> bool Small(T& out, uint64_t max) {
        uint64_t v = 0;
        if (!Var(v) || v > max) {
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    bool Zig(int64_t& v) {
        uint64_t u = 0;
        if (!Var(u)) {
            return false;
        }
        // Undoes PutZig: the lowest bit selects a mask of all zeros or all ones. For 3, u >> 1 is
        // 1 and the mask is -1, giving -2.
        v = static_cast<int64_t>(u >> 1) ^ -static_cast<int64_t>(u & 1);
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t lo = 0;
        uint32_t hi = 0;
        if (!r.U32(lo) || !r.U32(hi)) {
            return false;
        }
        v = static_cast<uint64_t>(hi) << 32 | lo;
        return true;
    }
    bool Double(double& d) {
        uint64_t bits = 0;
        if (!U64(bits)) {
            return false;
        }
        std::memcpy(&d, &bits, sizeof d);
        // Infinity and NaN count as a failed read, so no clock value or race time in a decoded
        // replay can be either.
        return std::isfinite(d);
    }
};

// Turns a pointer position into whole steps of kStep, so 0.5 gives 2048. Rounding to the nearest
// step, not cutting off, keeps a tiny float error from moving the value a step down.
int32_t SteerUnits(float x) {
    return static_cast<int32_t>(std::lround(x / SteerInput::kStep));
}

} // namespace

// Doubled braces are how fmt prints a literal brace. The time is rounded to milliseconds for this
// text only (61.23456 becomes 61.235); Encode stores the full double.
std::string ReplayResult::ToJson() const {
    return fmt::format(
        R"({{"level":{},"finished":{},"rank":{},"gold":{},"crashes":{},"raceSeconds":{},"frames":{}}})",
        level, finished ? "true" : "false", rank, gold, crashes, std::round(raceSeconds * 1000.0) / 1000.0,
        frames);
}

// A strict order: two results equal in finish, rank and time give false both ways round, so a tie
// does not count as better. Gold and crashes play no part.
bool ReplayResult::BetterThan(const ReplayResult& other) const {
    if (finished != other.finished) {
        return finished;
    }
    if (rank != other.rank) {
        return rank < other.rank;
    }
    return raceSeconds < other.raceSeconds;
}

const char* Replay::Build() {
    // Built once and kept for the rest of the run, which keeps the returned pointer valid. With
    // the fallback version the text is "0+race1".
    static const std::string build = fmt::format("{}+race{}", ROLLWAY_VERSION, kRaceRevision);
    return build.c_str();
}

uint32_t Replay::StepCount() const {
    uint32_t n = 0;
    for (const StepRun& run : steps) {
        n += run.count;
    }
    return n;
}

// Extends the last run or opens a new one: Run, Run, Still is kept as {Run, 2}, {Still, 1}. Calls
// must come in frame order, since a run holds a count and no position.
void Replay::AddStep(StepKind kind) {
    if (!steps.empty() && steps.back().kind == kind) {
        ++steps.back().count;
    } else {
        steps.push_back({kind, 1});
    }
}

// Merges only when all four fields match, pointerX by exact float comparison. A finger held still
// therefore costs one run however long it stays.
void Replay::AddSteer(const SteerInput& input) {
    if (!steering.empty() && steering.back().input == input) {
        ++steering.back().count;
    } else {
        steering.push_back({input, 1});
    }
}

std::string Replay::Encode() const {
    std::string out(kMagic, sizeof kMagic);
    PutVar(out, kFormat);
    engine::bytes::PutText(out, Build());
    PutU64(out, seed);
    PutVar(out, static_cast<uint64_t>(level));
    PutVar(out, static_cast<uint64_t>(theme));
    PutVar(out, static_cast<uint64_t>(reviveAllowance));
    out.push_back(unlimitedRevives ? 1 : 0);
    PutDouble(out, time);
    PutDouble(out, unscaledTime);
    PutDouble(out, fixedTime);
    PutDouble(out, fixedAccumulator);
    PutZig(out, frameCount);

    PutVar(out, steps.size());
    for (const StepRun& run : steps) {
        out.push_back(static_cast<char>(run.kind));
        PutVar(out, run.count);
    }
    PutVar(out, steering.size());
    // Positions are stored as differences from the run before, starting at 0, because a drag moves
    // little between reads and small differences take fewer bytes.
    int32_t lastX = 0;
    for (const SteerRun& run : steering) {
        PutVar(out, run.count);
        // Packs the three booleans into one byte: press with held is 3, release alone is 4. Decode
        // refuses 8 and above.
        const int flags = (run.input.press ? 1 : 0) | (run.input.held ? 2 : 0) | (run.input.release ? 4 : 0);
        out.push_back(static_cast<char>(flags));
        const int32_t x = SteerUnits(run.input.pointerX);
        PutZig(out, static_cast<int64_t>(x) - lastX);
        lastX = x;
    }
    PutVar(out, taps.size());
    uint32_t lastStep = 0;
    for (const TapAt& t : taps) {
        // Stores the gap since the previous tap: taps at steps 120 and 300 are written as 120 and
        // 180.
        PutVar(out, t.step - lastStep);
        out.push_back(static_cast<char>(t.tap));
        lastStep = t.step;
    }
    PutVar(out, ghost.size());
    int64_t gx = 0;
    int64_t gz = 0;
    for (const GhostPoint& p : ghost) {
        // Differences are taken between the rounded positions, not the raw floats, so rounding
        // errors can't add up along the path. An x of 1.0 and then 1.5 is written as 64 and then
        // 32.
        const int64_t x = std::lround(p.x * kGhostUnit);
        const int64_t z = std::lround(p.z * kGhostUnit);
        PutZig(out, x - gx);
        PutZig(out, z - gz);
        gx = x;
        gz = z;
    }
    PutVar(out, static_cast<uint64_t>(result.level));
    out.push_back(result.finished ? 1 : 0);
    PutVar(out, static_cast<uint64_t>(result.rank));
    PutZig(out, result.gold);
    PutVar(out, static_cast<uint64_t>(result.crashes));
    PutDouble(out, result.raceSeconds);
    PutVar(out, static_cast<uint64_t>(result.frames));
    // Has to stay the last write: the checksum is computed over everything in out, the magic
    // included, before its own four bytes are appended.
    engine::bytes::PutU32(out, engine::bytes::Fnv1a(out));
    return out;
}

std::optional<Replay> Replay::Decode(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Replay> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // Eight bytes are the least that can hold the magic and the checksum. Checking this first
    // keeps the size() - 4 below from wrapping around on a short input.
    if (bytes.size() < sizeof kMagic + 4 || bytes.substr(0, sizeof kMagic) != std::string_view(kMagic, 4)) {
        return fail("not a replay file");
    }
    // The view stops before the checksum, so no field can read into it, and reading starts just
    // after the magic.
    In in{engine::bytes::Reader{bytes.substr(0, bytes.size() - 4), sizeof kMagic}};
    uint64_t format = 0;
    std::string build;
    // The header first: a file of another build is refused as such even where its checksum would
    // also fail (a format of its own).
    const bool headerRead = in.Var(format) && in.r.Text(build);
    engine::bytes::Reader tail{bytes, bytes.size() - 4};
    uint32_t check = 0;
    tail.U32(check);
    const bool intact = check == engine::bytes::Fnv1a(bytes.substr(0, bytes.size() - 4));
    // Another build is named only when the checksum matches as well. A file with a changed byte
    // inside its build text is thus reported as damaged, not as foreign.
    if (headerRead && intact && (format != kFormat || build != Build())) {
        return fail(fmt::format("recorded by build {} (file format {}); this is build {} (file format {})",
                                build, format, Build(), kFormat));
    }
    if (!headerRead || !intact) {
        return fail("damaged (its check does not match its contents)");
    }

    Replay rp;
    uint64_t count = 0;
    unsigned char unlimited = 0;
    // The order here is the file's layout. The first failed read ends the chain and leaves ok
    // false; later steps then read nothing more, and the partly filled rp is dropped at the end.
    bool ok = in.U64(rp.seed) && in.Small(rp.level, 100000) && in.Small(rp.theme, 255) &&
              in.Small(rp.reviveAllowance, 100000) && in.r.Byte(unlimited) && unlimited <= 1 &&
              in.Double(rp.time) && in.Double(rp.unscaledTime) && in.Double(rp.fixedTime) &&
              in.Double(rp.fixedAccumulator);
    rp.unlimitedRevives = unlimited == 1;
    int64_t frameCount = 0;
    ok = ok && in.Zig(frameCount);
    rp.frameCount = frameCount;
    // Every run takes at least two bytes, so no count can exceed the file's size.
    const uint64_t maxCount = bytes.size();
    ok = ok && in.Small(count, maxCount);
    for (uint64_t i = 0; ok && i < count; ++i) {
        unsigned char kind = 0;
        StepRun run;
        // The kind is checked against the last enum value, so a new StepKind needs this limit
        // raised. The same goes for the limit on Tap below.
        ok = in.r.Byte(kind) && kind <= 2 && in.Small(run.count, UINT32_MAX);
        run.kind = static_cast<StepKind>(kind);
        rp.steps.push_back(run);
    }
    ok = ok && in.Small(count, maxCount);
    int64_t x = 0;
    for (uint64_t i = 0; ok && i < count; ++i) {
        SteerRun run;
        unsigned char flags = 0;
        int64_t dx = 0;
        ok = in.Small(run.count, UINT32_MAX) && in.r.Byte(flags) && flags < 8 && in.Zig(dx);
        // Adds the differences back up to the absolute position, mirroring lastX in Encode.
        x += dx;
        run.input.press = (flags & 1) != 0;
        run.input.held = (flags & 2) != 0;
        run.input.release = (flags & 4) != 0;
        run.input.pointerX = static_cast<float>(x) * SteerInput::kStep;
        rp.steering.push_back(run);
    }
    ok = ok && in.Small(count, maxCount);
    uint32_t step = 0;
    for (uint64_t i = 0; ok && i < count; ++i) {
        uint32_t delta = 0;
        unsigned char tap = 0;
        ok = in.Small(delta, UINT32_MAX) && in.r.Byte(tap) && tap <= 2;
        step += delta;
        rp.taps.push_back({step, static_cast<Tap>(tap)});
    }
    ok = ok && in.Small(count, maxCount);
    int64_t gx = 0;
    int64_t gz = 0;
    for (uint64_t i = 0; ok && i < count; ++i) {
        int64_t dx = 0;
        int64_t dz = 0;
        ok = in.Zig(dx) && in.Zig(dz);
        gx += dx;
        gz += dz;
        rp.ghost.push_back({static_cast<float>(gx) / kGhostUnit, static_cast<float>(gz) / kGhostUnit});
    }
    unsigned char finished = 0;
    int64_t gold = 0;
    ok = ok && in.Small(rp.result.level, 100000) && in.r.Byte(finished) && finished <= 1 &&
         in.Small(rp.result.rank, 100000) && in.Zig(gold) && in.Small(rp.result.crashes, 100000) &&
         in.Double(rp.result.raceSeconds) && in.Small(rp.result.frames, INT32_MAX);
    rp.result.finished = finished == 1;
    rp.result.gold = static_cast<int>(gold);
    // Every byte before the checksum must have been used. Leftover bytes mean the layout was not
    // followed, so they are refused like a failed read.
    if (!ok || in.r.at != in.r.bytes.size()) {
        return fail("damaged (its contents do not read as a replay)");
    }
    return rp;
}

std::optional<Replay> Replay::Load(const std::string& path, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error != nullptr) {
            *error = "cannot be read";
        }
        return std::nullopt;
    }
    // A race of the longest level is a few KB; anything near this is not a replay of ours.
    constexpr std::streamoff kMaxBytes = 4 << 20;
    file.seekg(0, std::ios::end);
    // Checks the size at the end position before anything is read, so a huge file picked by
    // mistake is never pulled into memory. The limit is 4,194,304 bytes.
    if (file.tellg() > kMaxBytes) {
        if (error != nullptr) {
            *error = "damaged (far too big for a replay)";
        }
        return std::nullopt;
    }
    file.seekg(0, std::ios::beg);
    std::ostringstream text;
    text << file.rdbuf();
    return Decode(text.str(), error);
}

bool Replay::Save(const std::string& path, std::string* error) const {
    const std::string bytes = Encode();
    // Written beside and moved over, so a crash mid-write leaves the old best run whole.
    const std::string temp = path + ".new";
    {
        // This inner scope closes the file before the rename. Truncating also clears whatever an
        // earlier failed save left under the temporary name.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out before the check below, so that a full disk, for example,
        // shows up here and not after the old file has been replaced.
        file.flush();
        if (!file) {
            if (error != nullptr) {
                *error = "cannot be written";
            }
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        if (error != nullptr) {
            *error = "cannot be moved into place";
        }
        return false;
    }
    return true;
}

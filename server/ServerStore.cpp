/*
 * Holds the store code that does not depend on a back-end: shorthands that turn an Outcome into a
 * plain result, the rule for floats, and the reader of JSON data files. ReadJsonDataFile parses
 * the whole file, passes each profile entry to ReadValue and each board to ReadTotals, and
 * collects what is valid in a Snapshot. It writes to no store; a Snapshot is what
 * ServerStore::Import takes.
 */
#include "server/ServerStore.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Json.h"
#include "engine/Log.h"

namespace rollway::server {

// A missing value and a failed read both come back as nothing; callers that must tell them apart
// need the overload with an Outcome.
std::optional<ServerStore::Value> ServerStore::Get(const std::string& uid, const std::string& key) {
    std::optional<Value> value;
    if (Get(uid, key, value) != Outcome::Done) {
        return std::nullopt;
    }
    return value;
}

// Passes no device, so only the country's total changes.
std::optional<int> ServerStore::AddOrNothing(Board board, int country, int amount) {
    int total = 0;
    if (Add(board, country, amount, total) != Outcome::Done) {
        return std::nullopt;
    }
    return total;
}

std::vector<std::pair<int, int>> ServerStore::RankingOrEmpty(Board board) {
    std::vector<std::pair<int, int>> ranking;
    Ranking(board, ranking);
    return ranking;
}

bool StorableFloat(float value) {
    return std::isfinite(value);
}

namespace {

// A number written with a fraction, such as 7.0, is not an integer here and is refused.
std::optional<int> Int32(const engine::Json& value) {
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const auto wide = value.get<int64_t>();
    // Compared while still 64 bits wide: 2147483648 is refused instead of turning into a negative
    // int.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(wide);
}

// stoi stops at the first character it cannot use, so the length check is what refuses "12abc".
// Empty text and numbers outside int make it throw, which also ends in nothing.
std::optional<int> CountryId(const std::string& text) {
    try {
        size_t used = 0;
        const int id = std::stoi(text, &used);
        if (used == text.size()) {
            return id;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Absent fields keep their defaults, so {} is a valid value; a field of the wrong type refuses the
// whole entry.
std::optional<ServerStore::Value> ReadValue(const engine::Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    ServerStore::Value value;
    if (const auto str = entry.find("strValue"); str != entry.end()) {
        if (!str->is_string()) {
            return std::nullopt;
        }
        value.strValue = str->get<std::string>();
    }
    if (const auto i = entry.find("intValue"); i != entry.end()) {
        const auto parsed = Int32(*i);
        if (!parsed) {
            return std::nullopt;
        }
        value.intValue = *parsed;
    }
    if (const auto f = entry.find("floatValue"); f != entry.end()) {
        // The test is made after narrowing to float, because a finite double such as 1e39 is too
        // large for one.
        if (!f->is_number() || !StorableFloat(f->get<float>())) {
            return std::nullopt;
        }
        value.floatValue = f->get<float>();
    }
    return value;
}

void ReadTotals(const engine::Json& doc, const char* name, std::map<int, int>& totals,
                const std::string& file) {
    // A missing board, or one that is not an object, leaves the totals empty without a warning.
    const auto it = doc.find(name);
    if (it == doc.end() || !it->is_object()) {
        return;
    }
    for (const auto& [country, total] : it->items()) {
        const auto id = CountryId(country);
        const auto amount = Int32(total);
        if (!id || !amount) {
            engine::Log::Warning("server: " + file + ": skipped the " + name + " entry of country \"" +
                                 country + "\": not a 32-bit integer");
            continue;
        }
        totals[*id] = *amount;
    }
}

} // namespace

std::optional<ServerStore::Snapshot> ReadJsonDataFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto doc = engine::ParseJson(text.str());
    // A file that could not be opened leaves the stream in a failed state, which is noticed here
    // after the read.
    if (!in || !doc || !doc->is_object()) {
        engine::Log::Error("server: cannot read the data file " + file);
        return std::nullopt;
    }
    ServerStore::Snapshot snapshot;
    if (const auto profiles = doc->find("profiles"); profiles != doc->end() && profiles->is_object()) {
        for (const auto& [uid, keys] : profiles->items()) {
            if (!keys.is_object()) {
                engine::Log::Warning("server: " + file + ": skipped user \"" + uid + "\": not an object");
                continue;
            }
            for (const auto& [key, entry] : keys.items()) {
                auto value = ReadValue(entry);
                if (!value) {
                    engine::Log::Warning("server: " + file + ": skipped \"" + key + "\" of user \"" + uid +
                                         "\": not a value the servers store");
                    continue;
                }
                // The user is created by the first valid value, so one whose entries were all
                // skipped does not appear in the snapshot.
                snapshot.profiles[uid][key] = std::move(*value);
            }
        }
    }
    ReadTotals(*doc, "tickets", snapshot.tickets, file);
    ReadTotals(*doc, "integrals", snapshot.integrals, file);
    return snapshot;
}

} // namespace rollway::server

#pragma once
// What the reference servers keep, behind one interface with two back-ends: SQLite (SqliteStore, one
// file, the default) and PostgreSQL (PostgresStore, several server processes on one database).
//   - per user id a value (text, 32-bit integer, finite 32-bit float) for each profile key;
//   - two boards of country totals: the game server's tickets and the web account server's votes;
//   - per device, the account record the web account server keeps (model, first and last seen, votes
//     cast), and the ids of the votes it has counted, so that a vote sent again is counted once.
// Every write is one transaction: when a call returns Done, the write is on disk.
//
// Thread-safe: the servers answer on several threads at once.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rollway::server {

class ServerStore {
public:
    struct Value {
        std::string strValue;
        int intValue = 0;
        float floatValue = 0.0f;
    };

    enum class Board { Tickets, Integrals };

    // Done; Refused: the write would break a rule (a float that is not finite) and changed nothing; Failed:
    // the database could not be used (logged).
    enum class Outcome { Done, Refused, Failed };

    // A device seen by the web account server at `at` (UTC seconds).
    struct Seen {
        std::string device;
        std::string model;
        int64_t at = 0;
    };

    struct Device {
        std::string model;
        int64_t firstSeen = 0;
        int64_t lastSeen = 0;
        int64_t votes = 0;
    };

    // Everything a JSON data file of the older servers holds; see ImportJsonFile.
    struct Snapshot {
        std::map<std::string, std::map<std::string, Value>> profiles;
        std::map<int, int> tickets;
        std::map<int, int> integrals;
    };

    virtual ~ServerStore() = default;

    // value is left empty for a key the user has no value for.
    virtual Outcome Get(const std::string& uid, const std::string& key, std::optional<Value>& value) = 0;
    virtual Outcome Put(const std::string& uid, const std::string& key, const Value& value) = 0;

    // Whether the user id has any value stored.
    virtual Outcome HasUser(const std::string& uid, bool& known) = 0;

    // Adds amount to the country's total, which stops at the ends of the 32-bit range (a total there
    // takes later votes and stays); total is the new one. With `seen`, the device's record is
    // touched and its votes raised by amount in the same transaction.
    virtual Outcome Add(Board board, int country, int amount, int& total, const Seen* seen = nullptr) = 0;
    // A vote the device marked with its own id, counted once: when the device's id was counted
    // before, nothing changes and repeated is true (total is left alone). Otherwise as Add on the
    // votes' board with `seen`, and the id is kept in the same transaction.
    virtual Outcome AddVote(const std::string& voteId, int country, int amount, const Seen& seen, int& total,
                            bool& repeated) = 0;
    // Whether the device's vote id has been counted.
    virtual Outcome IsVoteCounted(const std::string& device, const std::string& voteId, bool& counted) = 0;
    // (country, total), highest first; equal totals by country id.
    virtual Outcome Ranking(Board board, std::vector<std::pair<int, int>>& ranking) = 0;

    // Creates or refreshes the device's record (model, last seen).
    virtual Outcome TouchDevice(const Seen& seen) = 0;
    virtual Outcome GetDevice(const std::string& device, std::optional<Device>& record) = 0;

    // Adds what the snapshot holds, once per source: a second import of the same source is Refused.
    // Values and totals already stored win over the snapshot's. One transaction.
    virtual Outcome Import(const Snapshot& snapshot, const std::string& source) = 0;

    // Limits several server processes share. A store on one machine (SQLite, one process per file)
    // keeps none: the servers count in memory; PostgreSQL keeps them in the database, so N servers
    // never let through N times the rate.
    virtual bool SharesLimits() const { return false; }
    // Takes a token from the bucket named key (burst tokens, refilled at perMinute); allowed is
    // false when it is empty. now: UTC seconds.
    virtual Outcome TakeToken(const std::string& /*key*/, int /*perMinute*/, int /*burst*/, int64_t /*now*/,
                              bool& allowed) {
        allowed = true;
        return Outcome::Done;
    }
    // Remembers the signature for windowSeconds; seen is true when it was remembered already.
    virtual Outcome Remember(const std::string& /*signature*/, int64_t /*now*/, int /*windowSeconds*/,
                             bool& seen) {
        seen = false;
        return Outcome::Done;
    }
    // Forgets a signature remembered for a write that then failed.
    virtual Outcome Forget(const std::string& /*signature*/) { return Outcome::Done; }

    // Shorthands for tests and tools: nothing when the call did not give Done.
    std::optional<Value> Get(const std::string& uid, const std::string& key);
    std::optional<int> AddTickets(int country, int tickets) {
        return AddOrNothing(Board::Tickets, country, tickets);
    }
    std::optional<int> AddIntegral(int country, int votes) {
        return AddOrNothing(Board::Integrals, country, votes);
    }
    std::vector<std::pair<int, int>> Tickets() { return RankingOrEmpty(Board::Tickets); }
    std::vector<std::pair<int, int>> Integrals() { return RankingOrEmpty(Board::Integrals); }

private:
    std::optional<int> AddOrNothing(Board board, int country, int amount);
    std::vector<std::pair<int, int>> RankingOrEmpty(Board board);
};

// A float a store accepts: finite.
bool StorableFloat(float value);

// The SQLite store: `file` names the database (created when missing; empty: in memory, for tests).
// Nothing when it cannot be opened (logged).
std::unique_ptr<ServerStore> OpenSqliteStore(const std::string& file);

// Reads a JSON data file of the older servers:
//   {"profiles": {"u1": {"goldCnt": {"strValue": "", "intValue": 250, "floatValue": 0}}},
//    "tickets": {"101": 9}, "integrals": {"312": 70}}
// An entry that cannot be right (a float that is not finite or is null, an integer outside 32 bits, a
// country that is not a number) is skipped with one warning naming it; the rest is read. Nothing
// when the file is not a JSON object (logged).
std::optional<ServerStore::Snapshot> ReadJsonDataFile(const std::string& file);

} // namespace rollway::server

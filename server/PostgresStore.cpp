// The PostgreSQL store: a small pool of libpq connections, each with every statement prepared once;
// values travel as parameters, never inside the statement text. A vote is one statement (or one
// transaction with the device's record), so servers on several machines can share the database:
// concurrent votes on one country queue on its row and none is lost.

#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/Log.h"

namespace rollway::server {

namespace {

// Each entry upgrades the schema by one version; the version is kept in schema_version.
const char* const kMigrations[] = {
    "CREATE TABLE profile_values(uid TEXT NOT NULL, key TEXT NOT NULL, str_value TEXT NOT NULL,"
    " int_value INTEGER NOT NULL, float_value REAL NOT NULL, PRIMARY KEY(uid, key));"
    "CREATE TABLE country_totals(board TEXT NOT NULL, country INTEGER NOT NULL, total BIGINT NOT NULL,"
    " PRIMARY KEY(board, country));"
    "CREATE TABLE devices(device TEXT PRIMARY KEY, model TEXT NOT NULL, first_seen BIGINT NOT NULL,"
    " last_seen BIGINT NOT NULL, votes BIGINT NOT NULL);"
    "CREATE TABLE imports(source TEXT PRIMARY KEY, imported_at BIGINT NOT NULL);",
    "CREATE TABLE counted_votes(device TEXT NOT NULL, vote_id TEXT NOT NULL, country INTEGER NOT NULL,"
    " amount INTEGER NOT NULL, counted_at BIGINT NOT NULL, PRIMARY KEY(device, vote_id));",
    // The limits the server processes share: rate buckets and the signatures of recent writes.
    // Unlogged: they are worth nothing after a crash of the database, and cost no WAL.
    "CREATE UNLOGGED TABLE rate_buckets(key TEXT PRIMARY KEY, tokens DOUBLE PRECISION NOT NULL,"
    " at BIGINT NOT NULL);"
    "CREATE UNLOGGED TABLE recent_signatures(signature TEXT PRIMARY KEY, seen_at BIGINT NOT NULL);",
};

struct Prepared {
    const char* name;
    const char* sql;
};

// The names here are what Connection::Run is called with, and the order of its parameters must
// match $1, $2 and so on. Several statements report their result through the number of rows:
// RETURNING gives a row back only when something was written, and DO NOTHING leaves the affected
// count at 0. The tables must exist before these are prepared, so a statement that needs a new
// table also needs a migration.
const Prepared kStatements[] = {
    {"get", "SELECT str_value, int_value, float_value FROM profile_values WHERE uid = $1 AND key = $2"},
    {"put",
     "INSERT INTO profile_values(uid, key, str_value, int_value, float_value) VALUES($1, $2, $3, $4, $5)"
     " ON CONFLICT(uid, key) DO UPDATE SET str_value = excluded.str_value,"
     " int_value = excluded.int_value, float_value = excluded.float_value"},
    {"putNew", "INSERT INTO profile_values(uid, key, str_value, int_value, float_value)"
               " VALUES($1, $2, $3, $4, $5) ON CONFLICT(uid, key) DO NOTHING"},
    // The sum stops at the ends of the 32-bit range rather than refusing the vote.
    {"add", "INSERT INTO country_totals(board, country, total) VALUES($1, $2, $3)"
            " ON CONFLICT(board, country) DO UPDATE SET"
            " total = LEAST(2147483647, GREATEST(-2147483648, country_totals.total + excluded.total))"
            " RETURNING total"},
    {"addNew", "INSERT INTO country_totals(board, country, total) VALUES($1, $2, $3)"
               " ON CONFLICT(board, country) DO NOTHING"},
    {"ranking",
     "SELECT country, total FROM country_totals WHERE board = $1 ORDER BY total DESC, country ASC"},
    {"touch",
     "INSERT INTO devices(device, model, first_seen, last_seen, votes) VALUES($1, $2, $3, $3, $4)"
     " ON CONFLICT(device) DO UPDATE SET model = excluded.model,"
     " last_seen = GREATEST(devices.last_seen, excluded.last_seen), votes = devices.votes + excluded.votes"},
    {"device", "SELECT model, first_seen, last_seen, votes FROM devices WHERE device = $1"},
    {"imported", "INSERT INTO imports(source, imported_at) VALUES($1, EXTRACT(EPOCH FROM now())::BIGINT)"
                 " ON CONFLICT(source) DO NOTHING"},
    // A second server inserting the same id waits for the first one's transaction, then adds nothing.
    {"countVote", "INSERT INTO counted_votes(device, vote_id, country, amount, counted_at)"
                  " VALUES($1, $2, $3, $4, $5) ON CONFLICT(device, vote_id) DO NOTHING"},
    {"voteCounted", "SELECT 1 FROM counted_votes WHERE device = $1 AND vote_id = $2"},
    {"hasUser", "SELECT 1 FROM profile_values WHERE uid = $1 LIMIT 1"},
    // $2 per second, $3 the burst, $4 now. The row is locked for the update, so two servers taking
    // the last token at once take it once: no row back means the bucket was empty.
    {"takeToken", "INSERT INTO rate_buckets(key, tokens, at) VALUES($1, $3::DOUBLE PRECISION - 1, $4)"
                  " ON CONFLICT(key) DO UPDATE SET"
                  " tokens = LEAST($3::DOUBLE PRECISION, rate_buckets.tokens + GREATEST(0, $4 - "
                  "rate_buckets.at) * $2::DOUBLE PRECISION) - 1,"
                  " at = GREATEST(rate_buckets.at, $4)"
                  " WHERE LEAST($3::DOUBLE PRECISION, rate_buckets.tokens + GREATEST(0, $4 - "
                  "rate_buckets.at) * $2::DOUBLE PRECISION) >= 1"
                  " RETURNING tokens"},
    // A signature seen longer ago than the window ($3) counts as new again.
    {"remember",
     "INSERT INTO recent_signatures(signature, seen_at) VALUES($1, $2) ON CONFLICT(signature) DO UPDATE"
     " SET seen_at = excluded.seen_at WHERE recent_signatures.seen_at < $2 - $3 RETURNING seen_at"},
    {"forget", "DELETE FROM recent_signatures WHERE signature = $1"},
    {"pruneBuckets", "DELETE FROM rate_buckets WHERE at < $1"},
    {"pruneSignatures", "DELETE FROM recent_signatures WHERE seen_at < $1"},
};

// These strings are stored in the board column of country_totals, so changing one would cut the
// server off from the totals already kept under it. A value other than Tickets maps to the second
// name.
const char* BoardName(ServerStore::Board board) {
    return board == ServerStore::Board::Tickets ? "tickets" : "integrals";
}

std::string FloatText(float value) {
    char text[32];
    // Nine significant digits are enough for a float to come back from its text unchanged. The
    // longest finite form, such as -3.40282347e+38, fits the buffer easily.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A result that clears itself.
class Result {
public:
    // Takes ownership of the result. Copying is deleted because two owners would both clear it.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool Ok() const {
        // A statement that returns rows reports PGRES_TUPLES_OK even when there are none, and one
        // without rows reports PGRES_COMMAND_OK. libpq reports a null result as a fatal error, so
        // that case counts as not Ok too.
        const auto status = PQresultStatus(r_);
        return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
    }
    int Rows() const { return PQntuples(r_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(r_, row, column), static_cast<size_t>(PQgetlength(r_, row, column)));
    }
    // Results are asked for in text format, so numbers arrive as decimal digits and are parsed
    // here.
    int64_t Int(int row, int column) const { return std::strtoll(PQgetvalue(r_, row, column), nullptr, 10); }
    // libpq gives the affected row count as text. A single-row INSERT yields "1", and one stopped
    // by ON CONFLICT DO NOTHING yields "0", which is how AddVote and Import notice something
    // already stored.
    bool Changed() const { return std::string(PQcmdTuples(r_)) == "1"; }
    const char* Error() const { return PQresultErrorMessage(r_); }

private:
    PGresult* r_;
};

// Owns one libpq connection and remembers whether its statements are prepared. It has no lock of
// its own: the pool lends it to one thread at a time.
class Connection {
public:
    explicit Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {}
    ~Connection() { PQfinish(conn_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Makes the connection usable before work runs on it. A healthy, prepared one returns at once;
    // a broken one is reset first. The status is what libpq last learned, without asking the
    // server, so a link that dropped while idle may show only when a statement fails, and the next
    // call here then resets it.
    bool Ready() {
        if (PQstatus(conn_) == CONNECTION_OK && prepared_) {
            return true;
        }
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQreset(conn_);
            // Prepared statements belong to the server session, which a reset replaces, so they
            // have to be prepared again.
            prepared_ = false;
            if (PQstatus(conn_) != CONNECTION_OK) {
                return false;
            }
        }
        for (const Prepared& p : kStatements) {
            // No parameter types are given, so the server infers them from each statement. Where a
            // parameter stands in arithmetic, as in takeToken, the SQL casts it to fix the type.
            Result r(PQprepare(conn_, p.name, p.sql, 0, nullptr));
            if (!r.Ok()) {
                engine::Log::Error(std::string("server: cannot prepare a statement of the database: ") +
                                   r.Error());
                return false;
            }
        }
        prepared_ = true;
        return true;
    }

    // The parameters go out as text. The pointers refer into params, which must therefore outlive
    // the call. libpq ignores the lengths for text parameters and reads up to the first NUL, so a
    // value containing one would be cut short. The caller owns the returned result and wraps it in
    // a Result.
    PGresult* Run(const char* name, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const auto& p : params) {
            values.push_back(p.c_str());
            lengths.push_back(static_cast<int>(p.size()));
        }
        return PQexecPrepared(conn_, name, static_cast<int>(params.size()), values.data(), lengths.data(),
                              nullptr, 0);
    }

    // Statement text written here, never with outside text in it.
    PGresult* Exec(const char* sql) { return PQexec(conn_, sql); }

    // Lends the handle for status and error text; the Connection still closes it.
    PGconn* get() const { return conn_; }

private:
    PGconn* conn_;
    bool prepared_ = false;
};

// Each operation borrows a pooled connection through WithConnection, runs prepared statements on
// it and turns the result into an Outcome. Failed means the database could not do the work, and
// the reason is logged. Refused means the request itself was turned down, such as an import whose
// source is already recorded. Open must succeed before other methods are used.
class PostgresStore final : public ServerStore {
public:
    PostgresStore(std::string conninfo, int connections)
        : conninfo_(std::move(conninfo)), size_(std::max(connections, 1)) {}

    bool Open() {
        auto first = std::make_unique<Connection>(conninfo_);
        if (PQstatus(first->get()) != CONNECTION_OK) {
            // libpq's message names the host and the problem, never the password.
            engine::Log::Error(std::string("server: cannot connect to the database: ") +
                               PQerrorMessage(first->get()));
            return false;
        }
        // Upgrade has to come before Ready, because Ready prepares statements that name the tables
        // Upgrade creates.
        if (!Upgrade(*first) || !first->Ready()) {
            return false;
        }
        idle_.push_back(std::move(first));
        // The first connection counts towards the pool size. No lock is needed, as the store has
        // not been handed to a caller yet.
        made_ = 1;
        return true;
    }

    Outcome Get(const std::string& uid, const std::string& key, std::optional<Value>& value) override {
        return WithConnection([&](Connection& c) {
            Result r(c.Run("get", {uid, key}));
            if (!r.Ok()) {
                return Failed("read a value from", r);
            }
            // A missing row is a successful read with an empty value, so callers can tell it from
            // a database failure.
            if (r.Rows() == 0) {
                value.reset();
            } else {
                value = Value{r.Text(0, 0), static_cast<int>(r.Int(0, 1)),
                              std::strtof(r.Text(0, 2).c_str(), nullptr)};
            }
            return Outcome::Done;
        });
    }

    Outcome Put(const std::string& uid, const std::string& key, const Value& value) override {
        // Checked before a connection is borrowed, so a refused value costs the pool nothing.
        if (!StorableFloat(value.floatValue)) {
            return Outcome::Refused;
        }
        return WithConnection([&](Connection& c) {
            Result r(c.Run("put", {uid, key, value.strValue, std::to_string(value.intValue),
                                   FloatText(value.floatValue)}));
            return r.Ok() ? Outcome::Done : Failed("write a value to", r);
        });
    }

    // Without seen, the one statement commits by itself. With seen, the total and the device's
    // record change in one transaction, so a failure to write the device also takes the amount
    // back out. In that case total may already have been assigned, so read it only when the
    // outcome is Done.
    Outcome Add(Board board, int country, int amount, int& total, const Seen* seen) override {
        return WithConnection([&](Connection& c) {
            if (seen && !Command(c, "BEGIN")) {
                return Outcome::Failed;
            }
            Outcome outcome = Outcome::Done;
            {
                Result r(c.Run("add", {BoardName(board), std::to_string(country), std::to_string(amount)}));
                if (!r.Ok()) {
                    outcome = Failed("add to a total in", r);
                } else if (r.Rows() == 0) {
                    outcome = Outcome::Refused;
                } else {
                    // The statement holds the sum inside the 32-bit range, so the cast loses
                    // nothing: 2147483000 plus 1000 comes back as 2147483647.
                    total = static_cast<int>(r.Int(0, 0));
                }
            }
            if (seen && outcome == Outcome::Done) {
                Result r(c.Run(
                    "touch", {seen->device, seen->model, std::to_string(seen->at), std::to_string(amount)}));
                if (!r.Ok()) {
                    outcome = Failed("write a device to", r);
                }
            }
            if (seen) {
                if (outcome == Outcome::Done && !Command(c, "COMMIT")) {
                    outcome = Outcome::Failed;
                }
                // The connection goes back to the pool afterwards. An open transaction left on it
                // would swallow the next borrower's statements, so anything but a completed commit
                // ends in ROLLBACK.
                if (outcome != Outcome::Done) {
                    Command(c, "ROLLBACK");
                }
            }
            return outcome;
        });
    }

    // Counts a vote at most once per device and vote id. The id is inserted first, and only if
    // that added a row do the total and the device's record change, all in one transaction. Sent
    // twice, a vote of 5 adds 5 the first time; the second time it returns Done with repeated set
    // and total left as the caller passed it.
    Outcome AddVote(const std::string& voteId, int country, int amount, const Seen& seen, int& total,
                    bool& repeated) override {
        repeated = false;
        return WithConnection([&](Connection& c) {
            if (!Command(c, "BEGIN")) {
                return Outcome::Failed;
            }
            Outcome outcome = Outcome::Done;
            {
                Result r(c.Run("countVote", {seen.device, voteId, std::to_string(country),
                                             std::to_string(amount), std::to_string(seen.at)}));
                if (!r.Ok()) {
                    outcome = Failed("keep a vote id in", r);
                } else {
                    // The primary key on device and vote_id decides this, not a read beforehand,
                    // so two servers handling the same vote at once cannot both see it as new.
                    repeated = !r.Changed();
                }
            }
            if (outcome == Outcome::Done && !repeated) {
                Result r(c.Run(
                    "add", {BoardName(Board::Integrals), std::to_string(country), std::to_string(amount)}));
                if (!r.Ok()) {
                    outcome = Failed("add to a total in", r);
                } else if (r.Rows() == 0) {
                    outcome = Outcome::Refused;
                } else {
                    total = static_cast<int>(r.Int(0, 0));
                }
            }
            if (outcome == Outcome::Done && !repeated) {
                Result r(c.Run("touch",
                               {seen.device, seen.model, std::to_string(seen.at), std::to_string(amount)}));
                if (!r.Ok()) {
                    outcome = Failed("write a device to", r);
                }
            }
            // PostgreSQL answers a COMMIT after a failed statement by rolling back without an
            // error, so the outcome has to be checked before committing, not the COMMIT alone.
            if (outcome == Outcome::Done && !Command(c, "COMMIT")) {
                outcome = Outcome::Failed;
            }
            if (outcome != Outcome::Done) {
                Command(c, "ROLLBACK");
                // The insert of the id was rolled back too, so a failed vote must not be reported
                // as a repeat.
                repeated = false;
            }
            return outcome;
        });
    }

    Outcome IsVoteCounted(const std::string& device, const std::string& voteId, bool& counted) override {
        return WithConnection([&](Connection& c) {
            Result r(c.Run("voteCounted", {device, voteId}));
            if (!r.Ok()) {
                return Failed("read a vote id from", r);
            }
            counted = r.Rows() > 0;
            return Outcome::Done;
        });
    }

    // A user is known once at least one profile value is stored under the uid; a row in devices
    // does not count.
    Outcome HasUser(const std::string& uid, bool& known) override {
        return WithConnection([&](Connection& c) {
            Result r(c.Run("hasUser", {uid}));
            if (!r.Ok()) {
                return Failed("read a user from", r);
            }
            known = r.Rows() > 0;
            return Outcome::Done;
        });
    }

    Outcome Ranking(Board board, std::vector<std::pair<int, int>>& ranking) override {
        return WithConnection([&](Connection& c) {
            Result r(c.Run("ranking", {BoardName(board)}));
            if (!r.Ok()) {
                return Failed("read the ranking from", r);
            }
            // Cleared only after the query succeeded, so a failure leaves the caller's list as it
            // was. The statement sets the order: highest total first, and the lower country number
            // first on a tie.
            ranking.clear();
            for (int i = 0; i < r.Rows(); ++i) {
                ranking.emplace_back(static_cast<int>(r.Int(i, 0)), static_cast<int>(r.Int(i, 1)));
            }
            return Outcome::Done;
        });
    }

    Outcome TouchDevice(const Seen& seen) override {
        return WithConnection([&](Connection& c) {
            // Adding "0" votes refreshes the model and last_seen while the device's tally stays as
            // it is. A device not seen before gets a row with 0 votes.
            Result r(c.Run("touch", {seen.device, seen.model, std::to_string(seen.at), "0"}));
            return r.Ok() ? Outcome::Done : Failed("write a device to", r);
        });
    }

    Outcome GetDevice(const std::string& device, std::optional<Device>& record) override {
        return WithConnection([&](Connection& c) {
            Result r(c.Run("device", {device}));
            if (!r.Ok()) {
                return Failed("read a device from", r);
            }
            if (r.Rows() == 0) {
                record.reset();
            } else {
                // The column order of the statement must match the field order of Device, since
                // the fields are filled by position.
                record = Device{r.Text(0, 0), r.Int(0, 1), r.Int(0, 2), r.Int(0, 3)};
            }
            return Outcome::Done;
        });
    }

    // Loads a snapshot in one transaction, once per source. Recording the source comes first: a
    // second run adds no row there, becomes Refused, skips both loops and rolls back. Values and
    // totals that already exist are kept, because putNew and addNew do nothing on a conflict.
    Outcome Import(const Snapshot& snapshot, const std::string& source) override {
        return WithConnection([&](Connection& c) {
            if (!Command(c, "BEGIN")) {
                return Outcome::Failed;
            }
            bool fresh = false;
            Outcome outcome = Outcome::Done;
            {
                Result r(c.Run("imported", {source}));
                fresh = r.Ok() && r.Changed();
                outcome = !r.Ok() ? Failed("import into", r) : fresh ? Outcome::Done : Outcome::Refused;
            }
            for (const auto& [uid, keys] : snapshot.profiles) {
                for (const auto& [key, value] : keys) {
                    // After a failure the loops run on without sending anything, since PostgreSQL
                    // rejects further statements in a failed transaction and each would log
                    // another error.
                    if (outcome == Outcome::Done) {
                        Result r(c.Run("putNew", {uid, key, value.strValue, std::to_string(value.intValue),
                                                  FloatText(value.floatValue)}));
                        outcome = r.Ok() ? Outcome::Done : Failed("import into", r);
                    }
                }
            }
            // The pairs hold pointers, so the totals of the snapshot are not copied.
            for (const auto& [board, totals] : {std::pair{Board::Tickets, &snapshot.tickets},
                                                std::pair{Board::Integrals, &snapshot.integrals}}) {
                for (const auto& [country, total] : *totals) {
                    if (outcome == Outcome::Done) {
                        Result r(c.Run("addNew",
                                       {BoardName(board), std::to_string(country), std::to_string(total)}));
                        outcome = r.Ok() ? Outcome::Done : Failed("import into", r);
                    }
                }
            }
            if (outcome == Outcome::Done && !Command(c, "COMMIT")) {
                outcome = Outcome::Failed;
            }
            if (outcome != Outcome::Done) {
                Command(c, "ROLLBACK");
            }
            return outcome;
        });
    }

    // Returning true makes RateLimiter::Share keep this store and RecentSignatures use it in place
    // of its own map.
    bool SharesLimits() const override { return true; }

    Outcome TakeToken(const std::string& key, int perMinute, int burst, int64_t now, bool& allowed) override {
        Prune(now);
        return WithConnection([&](Connection& c) {
            // The order is key, tokens per second, burst, now. For 600 per minute and a burst of
            // 120 that is "10" and "120", and a new key starts with 119 tokens left.
            Result r(c.Run("takeToken", {key, FloatText(static_cast<float>(perMinute / 60.0)),
                                         std::to_string(std::max(burst, 1)), std::to_string(now)}));
            if (!r.Ok()) {
                return Failed("take a rate token from", r);
            }
            // When less than one token is there, the WHERE clause stops the update and no row
            // comes back. The stored tokens and time stay as they were, so a refused request does
            // not delay the refill.
            allowed = r.Rows() > 0;
            return Outcome::Done;
        });
    }

    Outcome Remember(const std::string& signature, int64_t now, int windowSeconds, bool& seen) override {
        Prune(now);
        return WithConnection([&](Connection& c) {
            Result r(c.Run("remember", {signature, std::to_string(now), std::to_string(windowSeconds)}));
            if (!r.Ok()) {
                return Failed("keep a signature in", r);
            }
            // A row comes back when the signature was inserted or its old time was renewed, so no
            // row means it was seen. With a window of 60 and a stored time of 100, it is still
            // seen at 160 and new at 161.
            seen = r.Rows() == 0;
            return Outcome::Done;
        });
    }

    Outcome Forget(const std::string& signature) override {
        return WithConnection([&](Connection& c) {
            // Deleting a signature that is not there also succeeds, so forgetting twice is Done
            // both times.
            Result r(c.Run("forget", {signature}));
            return r.Ok() ? Outcome::Done : Failed("forget a signature in", r);
        });
    }

private:
    // Once a minute per process: buckets idle for an hour (full again at any rate the settings allow)
    // and signatures older than a day go.
    void Prune(int64_t now) {
        int64_t last = prunedAt_.load();
        // Several threads may find the minute over at once; the exchange lets one of them go on,
        // and the others return without pruning.
        if (now - last < 60 || !prunedAt_.compare_exchange_strong(last, now)) {
            return;
        }
        // This borrows and returns its connection before the caller borrows one for its own work.
        // Called from inside WithConnection, it would wait forever in a pool of one. The caller's
        // outcome does not depend on whether the rows were deleted.
        WithConnection([&](Connection& c) {
            Result buckets(c.Run("pruneBuckets", {std::to_string(now - 3600)}));
            Result signatures(c.Run("pruneSignatures", {std::to_string(now - 86400)}));
            return Outcome::Done;
        });
    }

    // Borrows a connection, makes it ready, runs work on it and puts it back. An unreachable
    // connection is put back as well, so a later borrower's Ready can try to reset it. For the
    // reason given at Prune, work must not borrow a second connection.
    template <class F> Outcome WithConnection(F&& work) {
        std::unique_ptr<Connection> c = Take();
        Outcome outcome = Outcome::Failed;
        if (c && c->Ready()) {
            outcome = work(*c);
        } else if (c) {
            engine::Log::Error(std::string("server: the database is unreachable: ") +
                               PQerrorMessage(c->get()));
        }
        Give(std::move(c));
        return outcome;
    }

    std::unique_ptr<Connection> Take() {
        std::unique_lock guard(lock_);
        // Waits until a connection is idle or the pool may still grow. Connections beyond the
        // first are made only when none is idle.
        free_.wait(guard, [&] { return !idle_.empty() || made_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
        // The place is counted before the lock is released, so threads connecting at the same time
        // cannot exceed size_. Connecting can take long and happens outside the lock, so others
        // can still return and borrow connections meanwhile.
        ++made_;
        guard.unlock();
        return std::make_unique<Connection>(conninfo_);
    }

    void Give(std::unique_ptr<Connection> c) {
        {
            std::lock_guard guard(lock_);
            if (c) {
                idle_.push_back(std::move(c));
            } else {
                // Without a connection to return, the place is given up so that a later Take can
                // make a new one.
                --made_;
            }
        }
        // One returned connection or place can serve one waiting thread, so waking one is enough.
        free_.notify_one();
    }

    // Runs SQL of which only success matters, and logs a failure itself, so callers just choose
    // how to go on.
    bool Command(Connection& c, const char* sql) {
        Result r(c.Exec(sql));
        if (!r.Ok()) {
            Failed("run a transaction in", r);
            return false;
        }
        return true;
    }

    // Two servers starting at once: the advisory lock lets one upgrade while the other waits.
    bool Upgrade(Connection& c) {
        // The advisory lock belongs to the transaction and is released by its COMMIT or ROLLBACK,
        // so BEGIN must come first. The table is created only under the lock, because two sessions
        // creating it at once can collide despite IF NOT EXISTS.
        if (!Command(c, "BEGIN") || !Command(c, "SELECT pg_advisory_xact_lock(7301)") ||
            !Command(c, "CREATE TABLE IF NOT EXISTS schema_version(version INTEGER NOT NULL)")) {
            Command(c, "ROLLBACK");
            return false;
        }
        // A new database has an empty schema_version table and starts from 0, so all the
        // migrations run.
        int version = 0;
        {
            Result r(c.Exec("SELECT version FROM schema_version"));
            if (r.Ok() && r.Rows() > 0) {
                version = static_cast<int>(r.Int(0, 0));
            }
        }
        const int latest = static_cast<int>(std::size(kMigrations));
        if (version > latest) {
            engine::Log::Error("server: the database has schema version " + std::to_string(version) +
                               ", newer than this server's " + std::to_string(latest));
            Command(c, "ROLLBACK");
            return false;
        }
        bool ok = true;
        // Entry v takes the schema from version v to v + 1. With three entries, a database at
        // version 1 runs entries 1 and 2 and is then marked 3. New steps must go at the end: an
        // entry that was already applied does not run again, so editing it would leave existing
        // databases unchanged.
        for (int v = version; v < latest && ok; ++v) {
            ok = Command(c, kMigrations[v]);
        }
        if (ok && version < latest) {
            // The version is a number of this file's, not outside text.
            const std::string set = "DELETE FROM schema_version; INSERT INTO schema_version VALUES(" +
                                    std::to_string(latest) + ")";
            ok = Command(c, set.c_str());
        }
        if (!ok || !Command(c, "COMMIT")) {
            Command(c, "ROLLBACK");
            return false;
        }
        if (version < latest) {
            engine::Log::Info("server: database schema at version " + std::to_string(latest));
        }
        return true;
    }

    // The text has to end in a preposition, as "read a value from", to read well before "the
    // database". It returns Failed so that a caller can log and return in one expression.
    Outcome Failed(const std::string& what, const Result& r) {
        engine::Log::Error("server: cannot " + what + " the database: " + r.Error());
        return Outcome::Failed;
    }

    std::string conninfo_;
    int size_;
    std::mutex lock_;
    std::condition_variable free_;
    // Only connections not in use are here; lock_ guards this list and made_.
    std::vector<std::unique_ptr<Connection>> idle_;
    // Counts idle and borrowed connections together, including one still being connected, and
    // stays at or below size_.
    int made_ = 0;
    std::atomic<int64_t> prunedAt_{0};
};

} // namespace

// Returns null when connecting, upgrading the schema or preparing the statements fails, so a
// caller never holds a store that was not opened.
std::unique_ptr<ServerStore> OpenPostgresStore(const std::string& conninfo, int connections) {
    auto store = std::make_unique<PostgresStore>(conninfo, connections);
    if (!store->Open()) {
        return nullptr;
    }
    return store;
}

} // namespace rollway::server

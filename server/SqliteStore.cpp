// The SQLite store: one writing connection behind a lock, WAL journal, synchronous=FULL (a commit
// that returned is on disk, through a kill of the process and a loss of power), prepared statements
// only. Reads go to connections of their own (WAL lets them read while a write is under way), so a
// write held up by another program's lock on the file never holds up a read; such a write gives up
// after kWriteWait and is answered 503.

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>

#include "engine/Log.h"
#include "server/ServerStore.h"

namespace rollway::server {

namespace {

// Each entry upgrades the schema by one version; the database keeps its version in user_version.
const char* const kMigrations[] = {
    "CREATE TABLE profile_values(uid TEXT NOT NULL, key TEXT NOT NULL, str_value TEXT NOT NULL,"
    " int_value INTEGER NOT NULL, float_value REAL NOT NULL, PRIMARY KEY(uid, key)) WITHOUT ROWID;"
    "CREATE TABLE country_totals(board TEXT NOT NULL, country INTEGER NOT NULL, total INTEGER NOT NULL,"
    " PRIMARY KEY(board, country)) WITHOUT ROWID;"
    "CREATE TABLE devices(device TEXT PRIMARY KEY, model TEXT NOT NULL, first_seen INTEGER NOT NULL,"
    " last_seen INTEGER NOT NULL, votes INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE imports(source TEXT PRIMARY KEY, imported_at INTEGER NOT NULL) WITHOUT ROWID;",
    "CREATE TABLE counted_votes(device TEXT NOT NULL, vote_id TEXT NOT NULL, country INTEGER NOT NULL,"
    " amount INTEGER NOT NULL, counted_at INTEGER NOT NULL, PRIMARY KEY(device, vote_id)) WITHOUT ROWID;",
};

// How long a write waits for the file when another program holds it; while it is known to be held
// (a write found it so within this long) writes give up at once.
constexpr int kWriteWaitMs = 250;
// How long a write waits for the writes before it.
constexpr int kQueueWaitMs = 2000;
// Reading connections of a store on disk.
constexpr int kReaders = 4;

// These names are stored in country_totals.board; changing one would cut the board off from its
// existing rows.
const char* BoardName(ServerStore::Board board) {
    return board == ServerStore::Board::Tickets ? "tickets" : "integrals";
}

// Owns one prepared statement. Copying is off because two owners would finalize the same handle;
// finalizing one that was never prepared does nothing.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // To be called once per object, since a second call would overwrite the handle without
    // finalizing it. The persistent flag tells SQLite that the statement will be kept and reused
    // for long.
    bool Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds in order and resets the statement when it goes out of use.
class Use {
public:
    // Borrows the statement, which must outlive this object. Two uses of one statement must not
    // overlap, as they would share its bindings and position.
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    // Without the reset a SELECT left at its first row would keep its read snapshot open, and the
    // next bind would be refused as misuse. Reset alone keeps the old values bound, so they are
    // cleared too.
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use& Text(const std::string& text) {
        // Parameters count from 1, hence the increment before use. SQLITE_TRANSIENT makes SQLite
        // copy the bytes, so the string need not live until Step.
        sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Use& Int(int64_t value) {
        sqlite3_bind_int64(stmt_, ++index_, value);
        return *this;
    }
    Use& Real(double value) {
        sqlite3_bind_double(stmt_, ++index_, value);
        return *this;
    }
    int Step() { return sqlite3_step(stmt_); }
    int64_t ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }
    double ColumnReal(int column) const { return sqlite3_column_double(stmt_, column); }
    std::string ColumnText(int column) const {
        // The text is fetched before its length, so the length is that of the UTF-8 form. Building
        // from the length keeps embedded zero bytes; a null column becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* stmt_;
    int index_ = 0;
};

// lock_ guards the writing connection, its statements and fileHeldAt_; each Reader has a lock of
// its own. The methods ending in Locked, and Run, take no lock and expect the caller to hold
// lock_. Writes go through db_ only, while Read picks the connection for everything that just
// looks.
class SqliteStore final : public ServerStore {
public:
    explicit SqliteStore(std::string file) : file_(std::move(file)) {}
    ~SqliteStore() override {
        // The statements go before the connection.
        statements_.reset();
        readers_.clear();
        // Closing a null handle does nothing, so this also holds when Open never got a connection.
        sqlite3_close_v2(db_);
    }

    // The order matters: the writer creates the file, switches the journal and brings the tables
    // up to date before any statement naming those tables is prepared. The read-only connections
    // can do none of that themselves, so they come after it.
    bool Open() {
        const std::string path = file_.empty() ? ":memory:" : file_;
        // SQLite usually hands back a handle even when opening fails, and Fail reads the message
        // from it. NOMUTEX turns off SQLite's own locking of the connection, so the locks of this
        // class must keep threads apart.
        if (sqlite3_open_v2(path.c_str(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            return Fail("cannot open");
        }
        sqlite3_busy_timeout(db_, kWriteWaitMs);
        if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") || !Upgrade()) {
            return false;
        }
        statements_ = std::make_unique<Statements>();
        if (!PrepareReads(db_, *statements_)) {
            return Fail("cannot prepare a statement in");
        }
        // Each ":memory:" connection would open a separate, empty database, so a store in memory
        // gets no readers and reads through the writer.
        for (int i = 0; i < (file_.empty() ? 0 : kReaders); ++i) {
            auto reader = std::make_unique<Reader>();
            if (sqlite3_open_v2(path.c_str(), &reader->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                nullptr) != SQLITE_OK) {
                sqlite3_close_v2(reader->db);
                return Fail("cannot open a reader of");
            }
            // WAL readers are seldom blocked, but another connection can still hold the file
            // exclusively for a moment, for instance during recovery.
            sqlite3_busy_timeout(reader->db, 1000);
            reader->statements = std::make_unique<Statements>();
            if (!PrepareReads(reader->db, *reader->statements)) {
                return Fail("cannot prepare a reading statement in");
            }
            readers_.push_back(std::move(reader));
        }
        Statements& s = *statements_;
        // BEGIN IMMEDIATE takes the write lock at once, so a file held elsewhere shows at the
        // begin and not halfway through a transaction. The chain stops at the first statement that
        // fails, which leaves that one's error for Fail to report.
        const bool prepared =
            s.begin.Prepare(db_, "BEGIN IMMEDIATE") && s.commit.Prepare(db_, "COMMIT") &&
            s.rollback.Prepare(db_, "ROLLBACK") &&
            s.put.Prepare(db_, "INSERT INTO profile_values(uid, key, str_value, int_value, float_value)"
                               " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(uid, key) DO UPDATE SET"
                               " str_value = excluded.str_value, int_value = excluded.int_value,"
                               " float_value = excluded.float_value") &&
            s.putNew.Prepare(db_, "INSERT INTO profile_values(uid, key, str_value, int_value, float_value)"
                                  " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(uid, key) DO NOTHING") &&
            // The sum stops at the ends of the 32-bit range rather than refusing the vote.
            s.add.Prepare(db_, "INSERT INTO country_totals(board, country, total) VALUES(?1, ?2, ?3)"
                               " ON CONFLICT(board, country) DO UPDATE SET"
                               " total = MAX(-2147483648, MIN(2147483647, total + excluded.total))"
                               " RETURNING total") &&
            s.addNew.Prepare(db_, "INSERT INTO country_totals(board, country, total) VALUES(?1, ?2, ?3)"
                                  " ON CONFLICT(board, country) DO NOTHING") &&
            s.touch.Prepare(db_, "INSERT INTO devices(device, model, first_seen, last_seen, votes)"
                                 " VALUES(?1, ?2, ?3, ?3, ?4) ON CONFLICT(device) DO UPDATE SET"
                                 " model = excluded.model, last_seen = MAX(last_seen, excluded.last_seen),"
                                 " votes = votes + excluded.votes") &&
            s.imported.Prepare(db_, "INSERT INTO imports(source, imported_at) VALUES(?1, unixepoch())"
                                    " ON CONFLICT(source) DO NOTHING") &&
            s.countVote.Prepare(db_, "INSERT INTO counted_votes(device, vote_id, country, amount, counted_at)"
                                     " VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(device, vote_id) DO NOTHING");
        if (!prepared) {
            return Fail("cannot prepare a statement in");
        }
        return true;
    }

    Outcome Get(const std::string& uid, const std::string& key, std::optional<Value>& value) override {
        // The callback must use the connection and statements it is given: Read may have picked a
        // reader, and then lock_ is not held.
        return Read([&](sqlite3* db, Statements& st) {
            Use q(st.get);
            q.Text(uid).Text(key);
            const int rc = q.Step();
            // No row is a normal answer, a key without a value, and is kept apart from an error.
            if (rc == SQLITE_DONE) {
                value.reset();
                return Outcome::Done;
            }
            if (rc != SQLITE_ROW) {
                return Failed(db, "read a value from");
            }
            // Put stores an int and a float widened to 64 bits, so narrowing them here gives back
            // what was written.
            value =
                Value{q.ColumnText(0), static_cast<int>(q.ColumnInt(1)), static_cast<float>(q.ColumnReal(2))};
            return Outcome::Done;
        });
    }

    Outcome Put(const std::string& uid, const std::string& key, const Value& value) override {
        // Checked before any waiting. SQLite would turn a NaN into NULL, which the column does not
        // take.
        if (!StorableFloat(value.floatValue)) {
            return Outcome::Refused;
        }
        std::unique_lock guard(lock_, std::chrono::milliseconds(kQueueWaitMs));
        // The lock comes first because fileHeldAt_ may be read only under it. If a write found the
        // file held at 10000 ms, one at 10100 gives up at once and one at 10250 tries again;
        // otherwise each queued write would wait its own kWriteWaitMs behind the same obstacle.
        if (!guard || SteadyMs() - fileHeldAt_ < kWriteWaitMs) {
            return Busy();
        }
        // A single statement outside a transaction commits by itself, so no begin or commit is
        // needed.
        return PutLocked(statements_->put, uid, key, value) ? Outcome::Done : Failed("write a value to");
    }

    Outcome Add(Board board, int country, int amount, int& total, const Seen* seen) override {
        std::unique_lock guard(lock_, std::chrono::milliseconds(kQueueWaitMs));
        if (!guard || SteadyMs() - fileHeldAt_ < kWriteWaitMs) {
            return Busy();
        }
        Statements& st = *statements_;
        // Only a vote with a device changes two tables and needs a transaction; without one the
        // single statement commits by itself.
        if (seen && !Run(st.begin)) {
            return Failed("begin a vote in");
        }
        Outcome outcome = AddLocked(board, country, amount, total);
        if (seen && outcome == Outcome::Done && !TouchLocked(*seen, amount)) {
            outcome = Failed("write a device to");
        }
        // The rollback also follows a failed commit, which can leave the transaction open; the
        // next BEGIN would then fail inside it. total may have been set by then, so it counts only
        // with Done.
        if (seen && (outcome != Outcome::Done || !Run(st.commit))) {
            Run(st.rollback);
            return outcome == Outcome::Done ? Failed("commit a vote in") : outcome;
        }
        return outcome;
    }

    // The vote id is inserted first, and that insert decides whether the rest runs. Id, total and
    // device record share one transaction, so a vote that failed leaves no id behind and can be
    // sent again.
    Outcome AddVote(const std::string& voteId, int country, int amount, const Seen& seen, int& total,
                    bool& repeated) override {
        std::unique_lock guard(lock_, std::chrono::milliseconds(kQueueWaitMs));
        if (!guard || SteadyMs() - fileHeldAt_ < kWriteWaitMs) {
            return Busy();
        }
        Statements& st = *statements_;
        repeated = false;
        if (!Run(st.begin)) {
            return Failed("begin a vote in");
        }
        Outcome outcome = Outcome::Done;
        {
            Use q(st.countVote);
            q.Text(seen.device).Text(voteId).Int(country).Int(amount).Int(seen.at);
            if (q.Step() != SQLITE_DONE) {
                outcome = Failed("keep a vote id in");
            } else {
                // The insert does nothing when the device already has this id, so zero changed
                // rows means a repeat. The count must be read before another write replaces it.
                repeated = sqlite3_changes(db_) == 0;
            }
        }
        if (outcome == Outcome::Done && !repeated) {
            outcome = AddLocked(Board::Integrals, country, amount, total);
            if (outcome == Outcome::Done && !TouchLocked(seen, amount)) {
                outcome = Failed("write a device to");
            }
        }
        // A repeat is committed as well: it changed nothing, but its transaction has to end.
        if (outcome != Outcome::Done || !Run(st.commit)) {
            Run(st.rollback);
            // Cleared so that a failure is not taken for a vote counted earlier.
            repeated = false;
            return outcome == Outcome::Done ? Failed("commit a vote in") : outcome;
        }
        return outcome;
    }

    Outcome IsVoteCounted(const std::string& device, const std::string& voteId, bool& counted) override {
        return Read([&](sqlite3* db, Statements& st) {
            Use q(st.voteCounted);
            q.Text(device).Text(voteId);
            const int rc = q.Step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                return Failed(db, "read a vote id from");
            }
            // The query selects a constant; whether a row comes back is the whole answer.
            counted = rc == SQLITE_ROW;
            return Outcome::Done;
        });
    }

    Outcome HasUser(const std::string& uid, bool& known) override {
        return Read([&](sqlite3* db, Statements& st) {
            Use q(st.hasUser);
            q.Text(uid);
            const int rc = q.Step();
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                return Failed(db, "read a user from");
            }
            // One row of any key is enough, which is why the query stops at the first.
            known = rc == SQLITE_ROW;
            return Outcome::Done;
        });
    }

    Outcome Ranking(Board board, std::vector<std::pair<int, int>>& ranking) override {
        return Read([&](sqlite3* db, Statements& st) {
            // Cleared before the rows are appended, so a vector the caller uses again does not
            // keep its old entries. The order comes from the query.
            ranking.clear();
            Use q(st.ranking);
            q.Text(BoardName(board));
            int rc = 0;
            while ((rc = q.Step()) == SQLITE_ROW) {
                ranking.emplace_back(static_cast<int>(q.ColumnInt(0)), static_cast<int>(q.ColumnInt(1)));
            }
            return rc == SQLITE_DONE ? Outcome::Done : Failed(db, "read the ranking from");
        });
    }

    Outcome TouchDevice(const Seen& seen) override {
        std::unique_lock guard(lock_, std::chrono::milliseconds(kQueueWaitMs));
        if (!guard || SteadyMs() - fileHeldAt_ < kWriteWaitMs) {
            return Busy();
        }
        // Zero votes refreshes the model and last seen time and leaves the count as it is; a new
        // device starts at 0.
        return TouchLocked(seen, 0) ? Outcome::Done : Failed("write a device to");
    }

    Outcome GetDevice(const std::string& device, std::optional<Device>& record) override {
        return Read([&](sqlite3* db, Statements& st) {
            Use q(st.device);
            q.Text(device);
            const int rc = q.Step();
            // An unknown device is Done with an empty record, not a failure.
            if (rc == SQLITE_DONE) {
                record.reset();
                return Outcome::Done;
            }
            if (rc != SQLITE_ROW) {
                return Failed(db, "read a device from");
            }
            record = Device{q.ColumnText(0), q.ColumnInt(1), q.ColumnInt(2), q.ColumnInt(3)};
            return Outcome::Done;
        });
    }

    // Records the source, then adds profiles and totals, all in one transaction. Unlike the other
    // writes it waits for lock_ without a time limit and does not give up early when the file was
    // recently found held.
    Outcome Import(const Snapshot& snapshot, const std::string& source) override {
        std::lock_guard guard(lock_);
        Statements& s = *statements_;
        if (!Run(s.begin)) {
            return Failed("begin an import into");
        }
        bool ok = true;
        bool fresh = false;
        {
            Use q(s.imported);
            q.Text(source);
            ok = q.Step() == SQLITE_DONE;
            // One changed row means the source is new; none means it was imported before. The
            // value counts only together with ok, since a failed step can leave an earlier
            // statement's count.
            fresh = sqlite3_changes(db_) == 1;
        }
        for (const auto& [uid, keys] : snapshot.profiles) {
            for (const auto& [key, value] : keys) {
                // After a failure, or for a known source, the loops run on without writing.
                if (ok && fresh) {
                    ok = PutLocked(s.putNew, uid, key, value);
                }
            }
        }
        // The pairs hold pointers, so the two maps are not copied.
        for (const auto& [board, totals] : {std::pair{Board::Tickets, &snapshot.tickets},
                                            std::pair{Board::Integrals, &snapshot.integrals}}) {
            for (const auto& [country, total] : *totals) {
                if (ok && fresh) {
                    // addNew leaves an existing row alone: a stored total of 9 for country 101
                    // stays 9 when the snapshot says 5.
                    Use q(s.addNew);
                    q.Text(BoardName(board)).Int(country).Int(total);
                    ok = q.Step() == SQLITE_DONE;
                }
            }
        }
        // The rollback takes the source row back too, so an import that failed here can be tried
        // again under the same name.
        if (!ok || !fresh) {
            Run(s.rollback);
            return ok ? Outcome::Refused : Failed("import into");
        }
        return Run(s.commit) ? Outcome::Done : Failed("commit an import into");
    }

private:
    // The writer fills all of these. A Reader's set holds only what PrepareReads prepares, and the
    // rest stay null there, so a Read callback may use no others.
    struct Statements {
        Statement begin, commit, rollback, get, put, putNew, add, addNew, ranking, touch, device, imported,
            countVote, voteCounted, hasUser;
    };

    // A read-only connection with its own statements, since a prepared statement belongs to the
    // connection it was made on. The lock covers both for the whole of one read.
    struct Reader {
        sqlite3* db = nullptr;
        std::unique_ptr<Statements> statements;
        std::mutex lock;
        ~Reader() {
            // Statements are finalized while their connection is still open.
            statements.reset();
            sqlite3_close_v2(db);
        }
    };

    // Run on the writer as well as on each reader, because a store in memory reads through the
    // writer's statements.
    static bool PrepareReads(sqlite3* db, Statements& s) {
        return s.get.Prepare(db, "SELECT str_value, int_value, float_value FROM profile_values"
                                 " WHERE uid = ?1 AND key = ?2") &&
               s.ranking.Prepare(db, "SELECT country, total FROM country_totals WHERE board = ?1"
                                     " ORDER BY total DESC, country ASC") &&
               s.device.Prepare(
                   db, "SELECT model, first_seen, last_seen, votes FROM devices WHERE device = ?1") &&
               s.voteCounted.Prepare(db, "SELECT 1 FROM counted_votes WHERE device = ?1 AND vote_id = ?2") &&
               s.hasUser.Prepare(db, "SELECT 1 FROM profile_values WHERE uid = ?1 LIMIT 1");
    }

    // On a reading connection of its own; in memory (one connection) behind the writer's lock.
    template <class F> Outcome Read(F read) {
        // readers_ does not change once Open has returned, so it is read here without a lock.
        if (readers_.empty()) {
            std::lock_guard guard(lock_);
            return read(db_, *statements_);
        }
        // Calls take the readers in turn: with four, the counts 0 to 5 pick 0, 1, 2, 3, 0, 1. A
        // call waits for its own reader even if another is idle.
        Reader& reader = *readers_[next_++ % readers_.size()];
        std::lock_guard guard(reader.lock);
        // The callback runs with the lock held and must not call the store's public methods, which
        // could lock the same mutex again.
        return read(reader.db, *reader.statements);
    }

    // Inserts the amount as the first total or adds it to the stored one, clamped: 2147483600 plus
    // 100 gives 2147483647. Needs lock_, and joins the caller's transaction if one is open.
    Outcome AddLocked(Board board, int country, int amount, int& total) {
        Use q(statements_->add);
        q.Text(BoardName(board)).Int(country).Int(amount);
        const int rc = q.Step();
        if (rc == SQLITE_DONE) {
            return Outcome::Refused;
        }
        if (rc != SQLITE_ROW) {
            return Failed("add to a total in");
        }
        total = static_cast<int>(q.ColumnInt(0));
        // RETURNING hands the row back before the statement is done: finish it to write it.
        return q.Step() == SQLITE_DONE ? Outcome::Done : Failed("add to a total in");
    }

    // votes is added to the stored count, not put in its place. The first seen time is set only
    // when the record is created, and the last seen time never goes back: after 500, a call with
    // 400 leaves 500. The model is replaced each time.
    bool TouchLocked(const Seen& seen, int votes) {
        Use q(statements_->touch);
        q.Text(seen.device).Text(seen.model).Int(seen.at).Int(votes);
        return q.Step() == SQLITE_DONE;
    }

    // The statement passed in decides what happens to an existing row: put overwrites it, putNew
    // keeps it. Both take the same five parameters in this order, and a row that was kept still
    // counts as success.
    bool PutLocked(const Statement& statement, const std::string& uid, const std::string& key,
                   const Value& value) {
        Use q(statement);
        q.Text(uid).Text(key).Text(value.strValue).Int(value.intValue).Real(value.floatValue);
        return q.Step() == SQLITE_DONE;
    }

    // For statements without parameters or result rows, which here are begin, commit and rollback.
    bool Run(const Statement& statement) {
        Use q(statement);
        return q.Step() == SQLITE_DONE;
    }

    // Statements written here, never with outside text in them.
    bool Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return Fail("cannot set up");
        }
        return true;
    }

    // Entry v of kMigrations takes version v to v + 1. A new database starts at 0, runs both
    // entries and ends at 2; one at version 1 gets only counted_votes. An entry that has run is
    // not run again, so a schema change has to be a new entry at the end.
    bool Upgrade() {
        int version = 0;
        {
            // The block finalizes this statement before the schema is changed; q is destroyed
            // before s, so the reset comes before the finalize.
            Statement s;
            if (!s.Prepare(db_, "PRAGMA user_version")) {
                return Fail("cannot read the schema version of");
            }
            Use q(s);
            if (q.Step() == SQLITE_ROW) {
                version = static_cast<int>(q.ColumnInt(0));
            }
        }
        const int latest = static_cast<int>(std::size(kMigrations));
        // A newer schema may have rules this code does not know, so the database is refused, not
        // written to.
        if (version > latest) {
            engine::Log::Error("server: the database " + Name() + " has schema version " +
                               std::to_string(version) + ", newer than this server's " +
                               std::to_string(latest));
            return false;
        }
        for (int v = version; v < latest; ++v) {
            // The new version number is committed together with the tables, so an interrupted
            // upgrade leaves the old version with the old schema and runs again at the next start.
            const std::string step = std::string("BEGIN IMMEDIATE;") + kMigrations[v] +
                                     "PRAGMA user_version=" + std::to_string(v + 1) + ";COMMIT;";
            if (sqlite3_exec(db_, step.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                // Logged before the rollback, which would replace the error message. sqlite3_exec
                // stops at the first error and may leave the transaction open; if the begin itself
                // failed, the rollback has nothing to end and its result is ignored.
                Fail("cannot upgrade the schema of");
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

    std::string Name() const { return file_.empty() ? std::string("in memory") : file_; }

    // Returns false so that the setup steps can log and leave in one statement. The handle is null
    // only when SQLite could not allocate it.
    bool Fail(const std::string& what) {
        engine::Log::Error("server: " + what + " the database " + Name() + ": " +
                           (db_ ? sqlite3_errmsg(db_) : "out of memory"));
        return false;
    }

    // For the writing connection; lock_ must be held, as the overload it calls may set
    // fileHeldAt_.
    Outcome Failed(const std::string& what) { return Failed(db_, what); }

    // A write that found the file held, or waited kQueueWaitMs for the writes before it. Logged at
    // most once a second.
    static int64_t SteadyMs() {
        // The steady clock does not jump when the system time is set, so the intervals measured
        // from it stay right.
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    Outcome Busy() {
        const int64_t now = SteadyMs();
        int64_t last = busyLoggedAt_.load();
        // Busy can be called without lock_, when waiting for it timed out, so several threads may
        // get here together. The exchange lets one of them move the time on and log; the others
        // find it changed and stay silent.
        if (now - last >= 1000 && busyLoggedAt_.compare_exchange_strong(last, now)) {
            engine::Log::Error("server: the database " + Name() + " is busy: writes are answered 503");
        }
        return Outcome::Failed;
    }

    Outcome Failed(sqlite3* db, const std::string& what) {
        // Extended codes keep the primary one in their low byte: 517, a busy snapshot, masks to 5,
        // SQLITE_BUSY. Only the writer's connection sets fileHeldAt_, because readers do not hold
        // lock_ and their trouble should not stop writes.
        if (db == db_ && (sqlite3_errcode(db) & 0xff) == SQLITE_BUSY) {
            fileHeldAt_ = SteadyMs();
            return Busy();
        }
        engine::Log::Error("server: cannot " + what + " the database " + Name() + ": " +
                           (db ? sqlite3_errmsg(db) : "out of memory"));
        return Outcome::Failed;
    }

    std::string file_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::vector<std::unique_ptr<Reader>> readers_;
    // Atomic because Read advances it before it holds any lock.
    std::atomic<size_t> next_{0};
    std::atomic<int64_t> busyLoggedAt_{0};
    // When a write last found the file held by another program (under lock_).
    int64_t fileHeldAt_ = -1'000'000;
    // A timed mutex, so that a write can give up after kQueueWaitMs. It is not recursive, which is
    // why the Locked helpers do not take it.
    std::timed_mutex lock_;
};

} // namespace

// The store is handed out only after Open has finished, so Open can work without taking the locks.
std::unique_ptr<ServerStore> OpenSqliteStore(const std::string& file) {
    auto store = std::make_unique<SqliteStore>(file);
    if (!store->Open()) {
        return nullptr;
    }
    return store;
}

} // namespace rollway::server

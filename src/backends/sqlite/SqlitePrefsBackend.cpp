// The desktop's store file: SQLite, one table prefs(key, kind, value), where kind is the index of the
// value's alternative in PrefsValue (0 integer, 1 float, 2 string). Keys and values only ever reach
// SQLite as bound parameters. A commit is a write into the write-ahead log without an fsync.
#include "engine/store/PrefsBackend.h"

#include "engine/Log.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <sqlite3.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                                     "NULL, value) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// The result codes by which SQLite says the bytes on disk are not a database it can trust.
bool IsDamaged(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

PrefsFault FaultOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return PrefsFault::Full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return PrefsFault::Locked;
    default:
        return PrefsFault::Unwritable;
    }
}

// A write-ahead log or rollback journal with something in it: the main file alone may be older than
// the store.
bool MayHoldNewerValues(const std::string& path) {
    std::error_code ec;
    const auto wal = fs::file_size(path + "-wal", ec);
    return (!ec && wal > 0) || fs::exists(path + "-journal", ec);
}

// An empty or missing file is a new store; anything else must start with SQLite's header.
bool HasDatabaseHeader(const std::string& path) {
    static constexpr char kHeader[] = "SQLite format 3"; // with its terminating zero: 16 bytes
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return true;
    }
    char bytes[sizeof kHeader] = {};
    in.read(bytes, sizeof bytes);
    return in.gcount() == 0 || std::equal(bytes, bytes + sizeof bytes, kHeader);
}

// Steps a statement once and makes it ready for the next use; the error text is taken before reset.
int StepOnce(sqlite3* db, sqlite3_stmt* stmt, std::string* error = nullptr) {
    const int rc = sqlite3_step(stmt);
    if (error != nullptr && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        *error = sqlite3_errmsg(db);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

// Runs a statement that returns at most one text row (pragmas); the row lands in text.
int RunPragma(sqlite3* db, const char* sql, std::string& text, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        return rc;
    }
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto* value = sqlite3_column_text(stmt, 0);
        text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        text.clear();
        rc = SQLITE_OK;
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return rc;
}

class SqlitePrefsBackend final : public PrefsBackend {
public:
    ~SqlitePrefsBackend() override { Close(); }

    Connect Open(const std::string& path, int openWaitMs, PrefsRows& rows, std::string& reason,
                 PrefsFault& fault) override;
    bool ReadOnly(const std::string& path, bool locked, PrefsRows& rows) override;
    void Close() override;
    [[nodiscard]] bool IsOpen() const override { return db_ != nullptr; }
    bool Write(bool wipeAll, const PrefsChanges& changes, std::string& error, PrefsFault& fault) override;
    void SetBusyTimeout(int milliseconds) override;
    // The log and index files: left behind, SQLite would replay them into the new file.
    [[nodiscard]] std::vector<std::string> CompanionSuffixes() const override {
        return {"-wal", "-shm", "-journal"};
    }

private:
    Connect TryConnect(const std::string& path, int openWaitMs, PrefsRows& rows, std::string& reason);
    Connect Setup(std::string& reason);
    Connect LoadRows(PrefsRows& rows, std::string& reason);
    void Rollback();

    std::string path_;
    int failedCode_ = 0; // SQLite's code for the last connection that failed
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

} // namespace

PrefsBackend::Connect SqlitePrefsBackend::Open(const std::string& path, int openWaitMs, PrefsRows& rows,
                                               std::string& reason, PrefsFault& fault) {
    Close();
    path_ = path;
    const Connect result = TryConnect(path, openWaitMs, rows, reason);
    if (result != Connect::Ok) {
        fault = FaultOf(failedCode_);
    }
    return result;
}

bool SqlitePrefsBackend::ReadOnly(const std::string& path, bool locked, PrefsRows& rows) {
    if (!HasDatabaseHeader(path)) {
        return false;
    }
    // First as it is (its write-ahead log included, when SQLite can read it), then the main file
    // alone ("immutable": no locks and no log files, which a read-only or full disk cannot hold).
    // The main file alone is read only when it is the whole store: not while another program holds
    // the lock and a log beside it may carry newer values, which reading around would take back.
    const bool mainFileAlone = !locked || !MayHoldNewerValues(path);
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        } else {
            uri += c;
        }
    }
    for (const std::string& name : {uri, uri + "?immutable=1"}) {
        if (name != uri && !mainFileAlone) {
            Log::Error(fmt::format("Prefs: {} is still held by another program and its log may hold newer "
                                   "values; not reading the main file alone",
                                   path));
            break;
        }
        if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK) {
            std::string reason;
            std::string text;
            if (RunPragma(db_, "PRAGMA quick_check", text, reason) == SQLITE_OK && text == "ok" &&
                LoadRows(rows, reason) == Connect::Ok) {
                Close();
                return true;
            }
        }
        Close();
        rows.clear();
    }
    return false;
}

PrefsBackend::Connect SqlitePrefsBackend::TryConnect(const std::string& path, int openWaitMs, PrefsRows& rows,
                                                     std::string& reason) {
    // Bytes that are plainly not a database are caught before SQLite opens them: on closing, SQLite
    // would delete the -wal file that belongs to them.
    if (!HasDatabaseHeader(path)) {
        reason = "not an SQLite file";
        return Connect::NotAStore;
    }
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        reason = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        failedCode_ = rc;
        Close();
        return Connect::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another program that holds the file (a tool, or a game that is closing) is waited for at
    // start; later writes never wait.
    sqlite3_busy_timeout(db_, openWaitMs);
    Connect result = Setup(reason);
    if (result == Connect::Ok) {
        result = LoadRows(rows, reason);
    }
    if (result != Connect::Ok) {
        failedCode_ = sqlite3_extended_errcode(db_);
        Close();
        return result;
    }
    sqlite3_busy_timeout(db_, 0);
    return Connect::Ok;
}

PrefsBackend::Connect SqlitePrefsBackend::Setup(std::string& reason) {
    auto verdict = [](int rc) { return IsDamaged(rc) ? Connect::NotAStore : Connect::Failed; };
    std::string text;

    // The first read of the header is where SQLite notices bytes that are not a database.
    int rc = RunPragma(db_, "PRAGMA quick_check", text, reason);
    if (rc != SQLITE_OK) {
        return verdict(rc);
    }
    if (text != "ok") {
        // The report runs over several lines; the first hundred characters name the damage well enough.
        std::replace(text.begin(), text.end(), '\n', ' ');
        reason = "integrity check: " + text.substr(0, 100);
        return Connect::NotAStore;
    }

    // Nothing is written to a file until its schema is known to be ours: only an empty file gets our
    // table, and the log mode is switched after the statements have been checked against the schema.
    rc = RunPragma(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", text, reason);
    if (rc != SQLITE_OK) {
        return verdict(rc);
    }
    if (text == "0") {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return verdict(rc);
        }
    }

    struct Statement {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Statement statements[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"}, {&rollback_, "ROLLBACK"},
        {&upsert_, kUpsert},          {&delete_, kDelete},  {&deleteAll_, kDeleteAll},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Tables that are not ours (or ours with other columns): this file belongs to something else.
            reason = std::string("unexpected schema: ") + sqlite3_errmsg(db_);
            return IsDamaged(rc) || (rc & 0xff) == SQLITE_ERROR ? Connect::NotAStore : Connect::Failed;
        }
    }

    // A commit is a write into the log without an fsync: it survives a killed process, and the log
    // keeps the file whole whatever happens.
    rc = RunPragma(db_, "PRAGMA journal_mode = WAL", text, reason);
    if (rc != SQLITE_OK) {
        return verdict(rc);
    }
    if (text != "wal") {
        Log::Warning(fmt::format("Prefs: {} cannot use a write-ahead log (journal mode {})", path_, text));
    }
    rc = RunPragma(db_, "PRAGMA synchronous = NORMAL", text, reason);
    if (rc != SQLITE_OK) {
        return verdict(rc);
    }
    return Connect::Ok;
}

PrefsBackend::Connect SqlitePrefsBackend::LoadRows(PrefsRows& rows, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(stmt)) != SQLITE_ROW) {
            break;
        }
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        switch (sqlite3_column_int(stmt, 1)) {
        case 0:
            rows.insert_or_assign(std::move(key), PrefsValue(sqlite3_column_int(stmt, 2)));
            break;
        case 1:
            // SQLite keeps a NaN as NULL.
            rows.insert_or_assign(std::move(key),
                                  PrefsValue(sqlite3_column_type(stmt, 2) == SQLITE_NULL
                                                 ? std::numeric_limits<float>::quiet_NaN()
                                                 : static_cast<float>(sqlite3_column_double(stmt, 2))));
            break;
        case 2: {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            rows.insert_or_assign(
                std::move(key), PrefsValue(std::string(text != nullptr ? text : "",
                                                       static_cast<size_t>(sqlite3_column_bytes(stmt, 2)))));
            break;
        }
        default:
            Log::Warning(fmt::format("Prefs: {} holds a row of an unknown kind; it is ignored", path_));
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return IsDamaged(rc) || (rc & 0xff) == SQLITE_ERROR ? Connect::NotAStore : Connect::Failed;
    }
    sqlite3_finalize(stmt);
    return Connect::Ok;
}

void SqlitePrefsBackend::Close() {
    for (auto* stmt : {&begin_, &commit_, &rollback_, &upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void SqlitePrefsBackend::SetBusyTimeout(int milliseconds) {
    if (db_ != nullptr) {
        sqlite3_busy_timeout(db_, milliseconds);
    }
}

void SqlitePrefsBackend::Rollback() {
    if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) {
        StepOnce(db_, rollback_);
    }
}

bool SqlitePrefsBackend::Write(bool wipeAll, const PrefsChanges& changes, std::string& error,
                               PrefsFault& fault) {
    if (db_ == nullptr) {
        fault = PrefsFault::Unwritable;
        return false;
    }
    auto fail = [&](int rc) {
        fault = FaultOf(rc);
        Rollback();
        error = std::string(sqlite3_errstr(rc)) + ": " + error;
        return false;
    };

    int rc = StepOnce(db_, begin_, &error);
    if (rc != SQLITE_DONE) {
        return fail(rc);
    }
    if (wipeAll && (rc = StepOnce(db_, deleteAll_, &error)) != SQLITE_DONE) {
        return fail(rc);
    }
    for (const auto& [key, value] : changes) {
        sqlite3_stmt* stmt = value ? upsert_ : delete_;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
            if (const int* i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const float* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        if ((rc = StepOnce(db_, stmt, &error)) != SQLITE_DONE) {
            return fail(rc);
        }
    }
    if ((rc = StepOnce(db_, commit_, &error)) != SQLITE_DONE) {
        return fail(rc);
    }
    return true;
}

std::unique_ptr<PrefsBackend> MakePrefsBackend() {
    return std::make_unique<SqlitePrefsBackend>();
}

} // namespace engine

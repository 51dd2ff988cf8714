#include "engine/prefs/PrefsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

// Preferences database
// Needs:   a value whose setter returned survives a killed process; a crash never leaves a half-written
//          record; a broken file never stops the game and is never deleted; no setter waits for a
//          checkpoint, whose copying and syncing takes milliseconds.
// Assumes: one process; the store's values are used from the main thread only; the data set is small
//          (tens to hundreds of keys, a few thousand at most).
// How:     WAL journal with synchronous=NORMAL: each change is one autocommit transaction whose WAL frames
//          reach the operating system (write, no sync) before the setter returns. That is enough for a
//          killed process, whose written pages the kernel still holds; only a power cut can lose the last
//          commits, never corrupt older ones. A change of an existing key updates its row in place (one
//          page). SQLite's own checkpoint, which would run inside a setter, is off: a checkpoint thread
//          with its own connection folds the log into the main file (PASSIVE, never blocking the writer)
//          every `checkpointPages`, and the log restarts from its start at the next write after a
//          complete one. Only a log that still reaches `limitPages` (changes back to back, never a pause
//          for a checkpoint to finish) makes the change that took it there wait for a RESTART, which
//          bounds the log. Save() empties the log (TRUNCATE) and syncs, at pauses.
//          Everything is loaded into memory at open; a file that fails the schema or integrity checks is
//          renamed aside and whatever rows could still be read are carried into a fresh database.

namespace engine {

namespace fs = std::filesystem;

namespace {

// Tags of the `type` column. They are on players' disks: never renumber.
constexpr int64_t kTypeInteger = 1;
constexpr int64_t kTypeFloat = 2;
constexpr int64_t kTypeString = 3;

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)";
// An update in place: a REPLACE would delete the row and insert it under a new rowid, three pages a change.
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, type, ivalue, fvalue, svalue) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key) DO UPDATE SET "
    "type = excluded.type, ivalue = excluded.ivalue, fvalue = excluded.fvalue, svalue = excluded.svalue";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, type, ivalue, fvalue, svalue FROM prefs";

// SQLite binds a null pointer as SQL NULL, and an empty string_view may well have one.
const char* TextPointer(std::string_view text) {
    return text.data() != nullptr ? text.data() : "";
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    return text != nullptr ? std::string(text, static_cast<size_t>(bytes)) : std::string();
}

// Owns one prepared statement.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(statement_); }

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    }
    sqlite3_stmt* Get() const { return statement_; }
    void Finalize() {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// Whether a failure means SQLite read the file and found it damaged or not ours (move it aside), or the
// file could not be reached at all (leave it be). A file that cannot be opened (no permission, too many
// open files, a folder in its place) may be a good save that a later run can read.
bool IsBrokenFileCode(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
            return true;
        default:
            return false;
    }
}

// Renames the file (and its WAL and shared-memory companions, which belong to it) to
// "<path>.broken-<unix seconds>", adding "-2", "-3"... only if that name is taken. Returns the new path, or
// empty with `error` set.
std::string MoveAside(const std::string& path, std::string& error) {
    const std::string base = path + ".broken-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path, target, ec);
    if (ec) {
        error = "cannot rename it to " + target + ": " + ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, target + suffix, ec);
        // A fresh database beside the old WAL would replay the old frames into itself.
        if (ec) {
            error = "cannot rename " + companion + ": " + ec.message();
            return {};
        }
    }
    return target;
}

// Folds the write-ahead log into the database file on a thread of its own, through a connection of its
// own, so that the game thread never copies or syncs in a setter. The game thread's connection reports
// the log's length after each commit (OnCommit); a checkpoint is due every `checkpointPages`. The game
// thread waits only for the checkpoints it asks for: emptying the log at pauses (TRUNCATE), and
// restarting a log that reached `limitPages` (RESTART). It never touches the store's values.
class Checkpointer {
public:
    // Opens the second connection and starts the thread; null with `error` set when it cannot.
    static std::unique_ptr<Checkpointer> Start(const std::string& path, const PrefsLogLimits& limits,
                                               std::string& error);

    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    // Finishes a checkpoint that is waited for, stops the thread and closes its connection.
    ~Checkpointer();

    // The write-ahead log hook of the game thread's connection: runs after each commit, with no lock of
    // the database held, and gets the log's length in pages.
    static int OnCommit(void* self, sqlite3* db, const char* schema, int pages);
    // Runs a checkpoint of the mode (RESTART or TRUNCATE) on the thread and waits for it. Failures are
    // logged there.
    void RunAndWait(int mode);

private:
    Checkpointer(std::string path, sqlite3* db, const PrefsLogLimits& limits)
        : path_(std::move(path)), db_(db), limits_(limits), nextCheckpointAt_(limits.checkpointPages) {}
    void Run();
    // A failure logs once until a checkpoint succeeds again.
    void Checkpoint(int mode);

    const std::string path_;
    sqlite3* const db_;
    const PrefsLogLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    // Under mutex_: what the thread is asked to do next.
    bool passiveDue_ = false;
    bool stopping_ = false;
    // A checkpoint someone waits for: its mode, and tickets of the asked and the finished ones.
    int waitedMode_ = SQLITE_CHECKPOINT_PASSIVE;
    uint64_t waitsAsked_ = 0;
    uint64_t waitsFinished_ = 0;
    // The game thread's own (OnCommit): the log's length at the last commit, and the length at which the
    // next checkpoint is due.
    int lastPages_ = 0;
    int nextCheckpointAt_;
    // The thread's own: set from a failed checkpoint until one succeeds, so a full disk logs once.
    bool failing_ = false;
    std::thread thread_;
};

std::unique_ptr<Checkpointer> Checkpointer::Start(const std::string& path, const PrefsLogLimits& limits,
                                                  std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        sqlite3_wal_autocheckpoint(db, 0);
        // The first read attaches the connection to the write-ahead log.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::unique_ptr<Checkpointer> checkpointer(new Checkpointer(path, db, limits));
    checkpointer->thread_ = std::thread([c = checkpointer.get()] { c->Run(); });
    return checkpointer;
}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(db_);
}

int Checkpointer::OnCommit(void* self, sqlite3* /*db*/, const char* /*schema*/, int pages) {
    auto& c = *static_cast<Checkpointer*>(self);
    // A shorter log than last time has started over from its beginning.
    if (pages < c.lastPages_) c.nextCheckpointAt_ = c.limits_.checkpointPages;
    c.lastPages_ = pages;
    // A log that outgrew its bound (the changes left the thread no moment to let it start over): this
    // change waits until it is folded in and restarts with the next one.
    if (pages >= c.limits_.limitPages) {
        c.RunAndWait(SQLITE_CHECKPOINT_RESTART);
        return SQLITE_OK;
    }
    // One checkpoint for every `checkpointPages` written: asking after every commit would keep the
    // thread checkpointing back to back while changes stream in, contending with the writes.
    if (pages < c.nextCheckpointAt_) return SQLITE_OK;
    c.nextCheckpointAt_ = pages + c.limits_.checkpointPages;
    {
        std::lock_guard<std::mutex> lock(c.mutex_);
        c.passiveDue_ = true;
    }
    c.wake_.notify_one();
    return SQLITE_OK;
}

void Checkpointer::RunAndWait(int mode) {
    std::unique_lock<std::mutex> lock(mutex_);
    waitedMode_ = std::max(waitedMode_, mode);
    const uint64_t ticket = ++waitsAsked_;
    wake_.notify_one();
    finished_.wait(lock, [&] { return waitsFinished_ >= ticket; });
}

void Checkpointer::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || passiveDue_ || waitsAsked_ > waitsFinished_; });
        const uint64_t waits = waitsAsked_;
        const bool waited = waits > waitsFinished_;
        if (!waited && stopping_) return;
        const int mode = waited ? waitedMode_ : SQLITE_CHECKPOINT_PASSIVE;
        waitedMode_ = SQLITE_CHECKPOINT_PASSIVE;
        passiveDue_ = false;
        lock.unlock();
        Checkpoint(mode);
        lock.lock();
        if (waited) {
            waitsFinished_ = waits;
            finished_.notify_all();
        }
    }
}

void Checkpointer::Checkpoint(int mode) {
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, mode, nullptr, nullptr);
    // Busy: a write held the log longer than the busy timeout; a later checkpoint catches up.
    if (rc == SQLITE_OK || rc == SQLITE_BUSY) {
        failing_ = false;
    } else {
        if (!failing_) Log::Warning("prefs: cannot checkpoint " + path_ + ": " + sqlite3_errmsg(db_));
        failing_ = true;
    }
}

}  // namespace

class PrefsStore::Database {
public:
    enum class Outcome { Ok, Broken, Unavailable };
    struct Attempt {
        Outcome outcome = Outcome::Unavailable;
        std::string reason;
        std::unique_ptr<Database> database;
    };

    // Opens the file and loads its rows into `values`. On Broken, `values` holds whatever rows could be read.
    static Attempt TryOpen(const std::string& path, const PrefsLogLimits& limits, ValueMap& values);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        // The checkpoint thread's connection goes first: closing the last one folds the log in.
        checkpointer_.reset();
        upsert_.Finalize();
        delete_.Finalize();
        deleteAll_.Finalize();
        sqlite3_close_v2(db_);
    }

    const std::string& Path() const { return path_; }

    bool Write(std::string_view key, const Value& value);
    bool Erase(std::string_view key);
    bool EraseAll();
    // Called after each change: once writes work again after a failure, rewrites every value so the file
    // catches up with the changes it missed.
    void Settle(bool ok, const ValueMap& values);
    // Folds the log into the main file, syncs it and empties the log.
    void Checkpoint();

private:
    Database(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

    std::string ErrorText() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }
    Attempt Fail(Outcome outcome, std::string reason);
    Attempt FailWith(int rc, const std::string& what);
    // Runs one statement without parameters; returns its result code.
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    bool LoadRows(ValueMap& values, int& rc);
    bool RewriteAll(const ValueMap& values);
    // Moves checkpoints off this connection: to a checkpoint thread, or back to SQLite's own when no
    // thread can be had.
    void StartCheckpoints(const PrefsLogLimits& limits);

    std::string path_;
    sqlite3* db_ = nullptr;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    // Set from the first failed write until one succeeds, so a full disk logs once, not every frame.
    bool failing_ = false;
    // Absent when the file keeps another journal mode than WAL, or no thread could be had.
    std::unique_ptr<Checkpointer> checkpointer_;
};

PrefsStore::Database::Attempt PrefsStore::Database::Fail(Outcome outcome, std::string reason) {
    Attempt attempt;
    attempt.outcome = outcome;
    attempt.reason = std::move(reason);
    return attempt;
}

PrefsStore::Database::Attempt PrefsStore::Database::FailWith(int rc, const std::string& what) {
    const bool broken = IsBrokenFileCode(rc);
    std::string reason = what + ": " + ErrorText();
    // SQLite's own text for a file it cannot open or read does not say why; the system's error does.
    const int systemError = !broken && db_ != nullptr ? sqlite3_system_errno(db_) : 0;
    if (systemError != 0) reason += " (" + std::generic_category().message(systemError) + ")";
    return Fail(broken ? Outcome::Broken : Outcome::Unavailable, reason);
}

PrefsStore::Database::Attempt PrefsStore::Database::TryOpen(const std::string& path,
                                                            const PrefsLogLimits& limits, ValueMap& values) {
    sqlite3* raw = nullptr;
    const int openRc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is ours to close even when the open failed.
    std::unique_ptr<Database> database(new Database(path, raw));
    if (openRc != SQLITE_OK) return database->FailWith(openRc, "open");
    Database& d = *database;
    sqlite3_busy_timeout(d.db_, kBusyTimeoutMs);
    // A file we give up on is kept as it was found: closing must not fold its WAL into it.
    sqlite3_db_config(d.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Reading the schema is the first read of the file: a file that is not SQLite fails here.
    std::set<std::string> tables;
    {
        Statement list;
        int rc = list.Prepare(d.db_, "SELECT name FROM sqlite_schema WHERE type = 'table'");
        if (rc != SQLITE_OK) return d.FailWith(rc, "read schema");
        while ((rc = sqlite3_step(list.Get())) == SQLITE_ROW)
            tables.insert(ColumnText(list.Get(), 0));
        if (rc != SQLITE_DONE) return d.FailWith(rc, "read schema");
    }
    if (!tables.empty()) {
        if (tables.count("prefs") == 0) return d.Fail(Outcome::Broken, "a database without a prefs table");
        std::set<std::string> columns;
        Statement info;
        int rc = info.Prepare(d.db_, "PRAGMA table_info(prefs)");
        if (rc != SQLITE_OK) return d.FailWith(rc, "read schema");
        while ((rc = sqlite3_step(info.Get())) == SQLITE_ROW)
            columns.insert(ColumnText(info.Get(), 1));
        if (rc != SQLITE_DONE) return d.FailWith(rc, "read schema");
        for (const char* column : {"key", "type", "ivalue", "fvalue", "svalue"}) {
            if (columns.count(column) == 0) {
                return d.Fail(Outcome::Broken, std::string("the prefs table has no column ") + column);
            }
        }
        int loadRc = SQLITE_OK;
        if (!d.LoadRows(values, loadRc)) return d.FailWith(loadRc, "read rows");
        // The row scan can succeed over a damaged index that would break the next write.
        Statement check;
        rc = check.Prepare(d.db_, "PRAGMA quick_check");
        if (rc != SQLITE_OK) return d.FailWith(rc, "check integrity");
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return d.FailWith(rc, "check integrity");
        const std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") return d.Fail(Outcome::Broken, "integrity check: " + verdict);
    }

    bool wal = false;
    {
        Statement journal;
        int rc = journal.Prepare(d.db_, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = sqlite3_step(journal.Get());
        if (rc != SQLITE_ROW) return d.FailWith(rc, "set journal mode");
        const std::string mode = ColumnText(journal.Get(), 0);
        wal = mode == "wal";
        if (!wal)
            Log::Info("prefs: " + path + " keeps journal mode '" + mode + "' (WAL is not available here)");
    }
    int rc = d.Exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = d.Exec(kCreateTable);
    if (rc != SQLITE_OK) return d.FailWith(rc, "create table");
    if ((rc = d.upsert_.Prepare(d.db_, kUpsert)) != SQLITE_OK ||
        (rc = d.delete_.Prepare(d.db_, kDelete)) != SQLITE_OK ||
        (rc = d.deleteAll_.Prepare(d.db_, kDeleteAll)) != SQLITE_OK) {
        return d.FailWith(rc, "prepare statements");
    }
    sqlite3_db_config(d.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (wal) d.StartCheckpoints(limits);
    Attempt attempt;
    attempt.outcome = Outcome::Ok;
    attempt.database = std::move(database);
    return attempt;
}

bool PrefsStore::Database::LoadRows(ValueMap& values, int& rc) {
    Statement select;
    rc = select.Prepare(db_, kSelectAll);
    if (rc != SQLITE_OK) return false;
    sqlite3_stmt* s = select.Get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) == SQLITE_NULL) {
            Log::Warning("prefs: " + path_ + ": skipped a row without a key");
            continue;
        }
        std::string key = ColumnText(s, 0);
        const int64_t type = sqlite3_column_int64(s, 1);
        const int valueColumn = type == kTypeInteger ? 2 : type == kTypeFloat ? 3 : 4;
        if (type != kTypeInteger && type != kTypeFloat && type != kTypeString) {
            Log::Warning("prefs: " + path_ + ": skipped key '" + key + "' of unknown type " +
                         std::to_string(type));
            continue;
        }
        const bool hasBits = type == kTypeFloat && sqlite3_column_type(s, 2) == SQLITE_INTEGER;
        if (!hasBits && sqlite3_column_type(s, valueColumn) == SQLITE_NULL) {
            Log::Warning("prefs: " + path_ + ": skipped key '" + key + "' without a value");
            continue;
        }
        if (type == kTypeInteger) {
            values.insert_or_assign(std::move(key), Value(sqlite3_column_int64(s, 2)));
        } else if (type == kTypeFloat) {
            // The bit pattern is authoritative: SQLite stores a NaN REAL as NULL.
            const float f = hasBits ? std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(s, 2)))
                                    : static_cast<float>(sqlite3_column_double(s, 3));
            values.insert_or_assign(std::move(key), Value(f));
        } else {
            values.insert_or_assign(std::move(key), Value(ColumnText(s, 4)));
        }
    }
    return rc == SQLITE_DONE;
}

bool PrefsStore::Database::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE) return true;
    if (!failing_) {
        Log::Error("prefs: cannot " + std::string(what) + " '" + std::string(key) + "' in " + path_ + ": " +
                   ErrorText() + "; changes stay in memory until writes work again");
    }
    failing_ = true;
    return false;
}

bool PrefsStore::Database::Write(std::string_view key, const Value& value) {
    sqlite3_stmt* s = upsert_.Get();
    sqlite3_bind_text64(s, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_null(s, 3);
    sqlite3_bind_null(s, 4);
    sqlite3_bind_null(s, 5);
    if (const int64_t* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(s, 2, kTypeInteger);
        sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int64(s, 2, kTypeFloat);
        sqlite3_bind_int64(s, 3, std::bit_cast<uint32_t>(*f));
        sqlite3_bind_double(s, 4, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(value);
        sqlite3_bind_int64(s, 2, kTypeString);
        sqlite3_bind_text64(s, 5, TextPointer(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Step(s, "write", key);
}

bool PrefsStore::Database::Erase(std::string_view key) {
    sqlite3_stmt* s = delete_.Get();
    sqlite3_bind_text64(s, 1, TextPointer(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Step(s, "delete", key);
}

bool PrefsStore::Database::EraseAll() {
    return Step(deleteAll_.Get(), "delete", "every key");
}

bool PrefsStore::Database::RewriteAll(const ValueMap& values) {
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = Step(deleteAll_.Get(), "delete", "every key");
    for (auto it = values.begin(); ok && it != values.end(); ++it) {
        ok = Write(it->first, it->second);
    }
    if (ok && Exec("COMMIT") == SQLITE_OK) return true;
    Exec("ROLLBACK");
    return false;
}

void PrefsStore::Database::Settle(bool ok, const ValueMap& values) {
    // The rewrite runs while still marked failing, so a rewrite that fails too logs nothing new.
    if (!ok || !failing_ || !RewriteAll(values)) return;
    failing_ = false;
    Log::Info("prefs: writes to " + path_ + " work again; rewrote " + std::to_string(values.size()) +
              " values");
}

void PrefsStore::Database::StartCheckpoints(const PrefsLogLimits& limits) {
    std::string error;
    checkpointer_ = Checkpointer::Start(path_, limits, error);
    if (!checkpointer_) {
        Log::Warning("prefs: no checkpoint thread for " + path_ + " (" + error +
                     "); SQLite checkpoints inside the setters instead");
        return;
    }
    // Replaces SQLite's automatic checkpoint, which would run inside a setter.
    sqlite3_wal_autocheckpoint(db_, 0);
    sqlite3_wal_hook(db_, &Checkpointer::OnCommit, checkpointer_.get());
}

void PrefsStore::Database::Checkpoint() {
    // The checkpoint thread logs its own failures.
    if (checkpointer_) {
        checkpointer_->RunAndWait(SQLITE_CHECKPOINT_TRUNCATE);
        return;
    }
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Warning("prefs: cannot checkpoint " + path_ + ": " + ErrorText());
}

PrefsStore::PrefsStore(std::unique_ptr<Database> database) : database_(std::move(database)) {}

PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore(nullptr));
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path, const PrefsLogLimits& limits) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up as the open's error

    ValueMap values;
    Database::Attempt attempt = Database::TryOpen(path, limits, values);
    std::string reason = attempt.reason;
    if (attempt.outcome == Database::Outcome::Broken && fs::exists(path, ec)) {
        attempt.database.reset();
        std::string moveError;
        const std::string moved = MoveAside(path, moveError);
        if (moved.empty()) {
            reason += "; " + moveError;
        } else {
            ValueMap salvaged = std::move(values);
            values.clear();
            Database::Attempt fresh = Database::TryOpen(path, limits, values);
            std::string kept;
            if (!salvaged.empty())
                kept = "; kept the " + std::to_string(salvaged.size()) + " values it could read";
            Log::Warning("prefs: " + path + " cannot be read as a preferences database (" + reason +
                         "); moved it to " + moved + " and started a fresh one" + kept);
            values.merge(salvaged);
            if (fresh.outcome == Database::Outcome::Ok) {
                auto store = std::unique_ptr<PrefsStore>(new PrefsStore(std::move(fresh.database)));
                store->values_ = std::move(values);
                for (const auto& [key, value] : store->values_)
                    store->database_->Write(key, value);
                return store;
            }
            reason = fresh.reason;
        }
    } else if (attempt.outcome == Database::Outcome::Ok) {
        auto store = std::unique_ptr<PrefsStore>(new PrefsStore(std::move(attempt.database)));
        store->values_ = std::move(values);
        return store;
    }
    Log::Error("prefs: cannot open " + path + " (" + reason + "); preferences stay in memory for this run");
    auto store = OpenInMemory();
    store->values_ = std::move(values);
    return store;
}

const std::string& PrefsStore::Path() const {
    static const std::string kNone;
    return database_ ? database_->Path() : kNone;
}

template <typename T>
const T* PrefsStore::Find(std::string_view key, const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second)) return value;
    static constexpr const char* kHeld[] = {"an integer", "a float", "a string"};
    std::string warned = std::string(key) + " as " + wanted;
    if (warnedReads_.insert(std::move(warned)).second) {
        Log::Warning("prefs: '" + std::string(key) + "' holds " + kHeld[it->second.index()] + ", not " +
                     wanted + "; it reads as the default");
    }
    return nullptr;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int64_t* v = Find<int64_t>(key, "an integer");
    return v != nullptr ? static_cast<int32_t>(static_cast<uint32_t>(*v)) : defaultValue;
}

int64_t PrefsStore::GetLong(std::string_view key, int64_t defaultValue) const {
    const int64_t* v = Find<int64_t>(key, "an integer");
    return v != nullptr ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* v = Find<float>(key, "a float");
    return v != nullptr ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, const std::string& defaultValue) const {
    const std::string* v = Find<std::string>(key, "a string");
    return v != nullptr ? *v : defaultValue;
}

void PrefsStore::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    if (database_) database_->Settle(database_->Write(it->first, it->second), values_);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    Put(key, Value(static_cast<int64_t>(value)));
}
void PrefsStore::SetLong(std::string_view key, int64_t value) {
    Put(key, Value(value));
}
void PrefsStore::SetFloat(std::string_view key, float value) {
    Put(key, Value(value));
}
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    // Reuses the stored string's buffer: records are rewritten whole on every change.
    if (it != values_.end() && std::holds_alternative<std::string>(it->second)) {
        std::get<std::string>(it->second).assign(value);
        if (database_) database_->Settle(database_->Write(it->first, it->second), values_);
        return;
    }
    Put(key, Value(std::string(value)));
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (database_) database_->Settle(database_->Erase(key), values_);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    if (database_) database_->Settle(database_->EraseAll(), values_);
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_)
        keys.push_back(entry.first);
    return keys;
}

size_t PrefsStore::Count() const {
    return values_.size();
}

void PrefsStore::Save() {
    if (database_) database_->Checkpoint();
}

}  // namespace engine

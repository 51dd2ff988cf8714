#include "engine/prefs/PrefsStore.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

// Preferences database
// Needs:   a value whose setter returned survives a killed process; a crash never leaves a half-written
//          record; a broken file never stops the game and is never deleted; a setter never waits for
//          SQLite (its commits, locks and checkpoints take tens of microseconds to milliseconds).
// Assumes: one process and one store per file; the store's values are used from the main thread only;
//          the data set is small (tens to hundreds of keys, a few thousand at most).
// How:     A setter changes the value in memory, appends one framed record of the change to a journal
//          file with a single write (no sync: the kernel keeps written pages through a killed process)
//          and hands the change to the writer thread. The writer applies the changes it was handed to
//          SQLite in batches, one transaction each, which also records the highest sequence number it
//          applied (the meta table); a later change of a key replaces an earlier one that waits, so
//          what waits never outgrows the store. SQLite runs in WAL mode with synchronous=NORMAL and
//          checkpoints on the writer thread (PASSIVE, every `checkpointPages`), which bounds the log.
//          Two journals take turns: once the one in use reaches `journalSwitchBytes` and the writer has
//          emptied the other, setters go on in the other; the writer empties the old one once every
//          record in it is committed. At open, the records of both journals that the meta table does
//          not count as applied are replayed in sequence order before any read; a record cut short (the
//          write a crash interrupted) ends a journal, with a warning. Save() waits for the writer, folds
//          the log in (TRUNCATE, which syncs the database file) and empties both journals.
//          Everything is loaded into memory at open; a file that fails the schema or integrity checks is
//          renamed aside and whatever rows could still be read are carried into a fresh database.

namespace engine {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Tags of the `type` column. They are on players' disks: never renumber.
constexpr int64_t kTypeInteger = 1;
constexpr int64_t kTypeFloat = 2;
constexpr int64_t kTypeString = 3;

constexpr int kBusyTimeoutMs = 2000;
// How long the writer, having applied a batch, lets further changes gather before it looks again;
// meanwhile setters hand changes over without waking it.
constexpr auto kGatherTime = std::chrono::milliseconds(2);
// How often a writer whose writes fail tries again.
constexpr auto kRetryTime = std::chrono::milliseconds(500);

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)";
// Without rowid: the table is its own key index, and the prefs table keeps the database's only index.
constexpr const char* kCreateMeta =
    "CREATE TABLE IF NOT EXISTS prefs_meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kSelectApplied = "SELECT value FROM prefs_meta WHERE name = 'applied'";
// Never lowered: the highest sequence number whose change the prefs table holds.
constexpr const char* kUpdateApplied =
    "INSERT INTO prefs_meta(name, value) VALUES('applied', ?1) "
    "ON CONFLICT(name) DO UPDATE SET value = max(value, excluded.value)";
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

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// The journals of the database at `path`: "<path>.journal" and "<path>.journal-2".
std::string JournalPath(const std::string& path, int index) {
    return path + (index == 0 ? ".journal" : ".journal-2");
}

// The whole file; false with `error` set when it cannot be read.
bool ReadWhole(int fd, std::string& bytes, std::string& error) {
    bytes.clear();
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = ErrnoText(errno);
            return false;
        }
        if (got == 0) return true;
        bytes.append(buffer, static_cast<size_t>(got));
        at += got;
    }
}

// Writes all of `bytes` at `at`; false with `error` set when the file took less.
bool WriteAt(int fd, std::string_view bytes, int64_t at, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t put = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            error = put < 0 ? ErrnoText(errno) : "the file takes no more bytes";
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
        at += put;
    }
    return true;
}

bool Shorten(int fd, int64_t bytes) {
    return fd >= 0 && ftruncate(fd, static_cast<off_t>(bytes)) == 0;
}

// Changes that wait for the writer, folded per key: a later change of a key replaces an earlier one,
// and a delete-all drops every change before it. What waits therefore never outgrows the store's keys
// (plus the keys deleted since), however far the writer falls behind.
struct Batch {
    bool deleteAll = false;
    // A value to write, or none for a deleted key.
    std::map<std::string, std::optional<PrefsValue>, std::less<>> changes;
    // The sequence number of the last change folded in.
    uint64_t lastSeq = 0;

    bool Empty() const { return !deleteAll && changes.empty(); }

    void Add(uint64_t seq, PrefsOp op, std::string_view key, const PrefsValue* value) {
        lastSeq = std::max(lastSeq, seq);
        if (op == PrefsOp::DeleteAll) {
            changes.clear();
            deleteAll = true;
            return;
        }
        auto it = changes.find(key);
        if (it == changes.end()) it = changes.emplace(std::string(key), std::nullopt).first;
        if (op != PrefsOp::Set || value == nullptr) {
            it->second.reset();
            return;
        }
        // A record rewritten again and again keeps its string buffer.
        std::string* held = it->second ? std::get_if<std::string>(&*it->second) : nullptr;
        const std::string* text = std::get_if<std::string>(value);
        if (held != nullptr && text != nullptr) {
            held->assign(*text);
        } else {
            it->second = *value;
        }
    }

    // Folds in changes made after these.
    void Absorb(Batch&& newer) {
        if (newer.Empty()) {
            lastSeq = std::max(lastSeq, newer.lastSeq);
            return;
        }
        if (newer.deleteAll || Empty()) {
            const uint64_t seq = std::max(lastSeq, newer.lastSeq);
            *this = std::move(newer);
            lastSeq = seq;
            return;
        }
        newer.changes.merge(changes);
        changes = std::move(newer.changes);
        lastSeq = std::max(lastSeq, newer.lastSeq);
    }
};

// The journals as the store found them at open and goes on with them.
struct JournalFiles {
    std::string paths[2];
    // -1 when the store keeps no journal (its files cannot be opened).
    int fds[2] = {-1, -1};
    // The one setters append to, and where the next record goes in each.
    int active = 0;
    int64_t bytes[2] = {0, 0};
    // The other one while it still holds records that are not applied, and the last of them.
    int draining = -1;
    uint64_t drainingLastSeq = 0;
    uint64_t nextSeq = 1;
    int64_t switchBytes = 0;

    bool Enabled() const { return fds[0] >= 0; }
    void Close() {
        for (int& fd : fds) {
            if (fd >= 0) close(fd);
            fd = -1;
        }
    }

    // Opens both journals of the database at `path` and replays every record after `applied` into
    // `values` and `replayed`, in sequence order. A journal that holds nothing to replay is emptied.
    static JournalFiles Open(const std::string& path, uint64_t applied,
                             std::map<std::string, PrefsValue, std::less<>>& values, Batch& replayed);
};

JournalFiles JournalFiles::Open(const std::string& path, uint64_t applied,
                                std::map<std::string, PrefsValue, std::less<>>& values, Batch& replayed) {
    JournalFiles j;
    j.nextSeq = applied + 1;
    std::vector<PrefsChange> changes;
    uint64_t lastSeq[2] = {0, 0};
    bool unapplied[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        j.paths[i] = JournalPath(path, i);
        j.fds[i] = open(j.paths[i].c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        std::string bytes;
        std::string error = j.fds[i] < 0 ? ErrnoText(errno) : "";
        if (j.fds[i] < 0 || !ReadWhole(j.fds[i], bytes, error)) {
            Log::Warning("prefs: cannot use the journal " + j.paths[i] + " (" + error + "); changes reach " +
                         path +
                         " a moment after their setters, and a killed process may lose the last of them");
            j.Close();
            return j;
        }
        PrefsJournal::Scan scan = PrefsJournal::Read(bytes);
        if (scan.torn) {
            Log::Warning("prefs: " + j.paths[i] + ": ignored " +
                         std::to_string(bytes.size() - scan.goodBytes) +
                         " bytes after its last whole record (a record cut short or damaged)");
        }
        j.bytes[i] = static_cast<int64_t>(scan.goodBytes);
        for (PrefsChange& change : scan.changes) {
            lastSeq[i] = std::max(lastSeq[i], change.seq);
            if (change.seq <= applied) continue;
            unapplied[i] = true;
            changes.push_back(std::move(change));
        }
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const PrefsChange& a, const PrefsChange& b) { return a.seq < b.seq; });
    for (const PrefsChange& change : changes) {
        if (change.op == PrefsOp::Set) {
            values.insert_or_assign(change.key, change.value);
        } else if (change.op == PrefsOp::Delete) {
            values.erase(change.key);
        } else {
            values.clear();
        }
        replayed.Add(change.seq, change.op, change.key, &change.value);
    }
    j.nextSeq = std::max({applied, lastSeq[0], lastSeq[1]}) + 1;
    // Setters go on in the journal with the latest records to replay, after its last whole record.
    j.active = unapplied[1] && (!unapplied[0] || lastSeq[1] > lastSeq[0]) ? 1 : 0;
    const int other = 1 - j.active;
    if (!unapplied[j.active]) j.bytes[j.active] = 0;
    // Shortening may fail; whatever stays is either applied (skipped on replay) or overwritten.
    Shorten(j.fds[j.active], j.bytes[j.active]);
    if (unapplied[other]) {
        j.draining = other;
        j.drainingLastSeq = lastSeq[other];
    } else {
        j.bytes[other] = 0;
        Shorten(j.fds[other], 0);
    }
    return j;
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

    // Opens the file and loads its rows into `values` and the highest applied sequence number into
    // `applied`. On Broken, `values` holds whatever rows could be read.
    static Attempt TryOpen(const std::string& path, const PrefsLogLimits& limits, ValueMap& values,
                           uint64_t& applied);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        upsert_.Finalize();
        delete_.Finalize();
        deleteAll_.Finalize();
        updateApplied_.Finalize();
        sqlite3_close_v2(db_);
    }

    const std::string& Path() const { return path_; }

    // Applies the batch in one transaction that also records its last sequence number; false with
    // `error` set (and nothing changed) when it fails.
    bool Apply(const Batch& batch, std::string& error);
    // Folds the log into the main file, syncs it and empties the log; false with `error` set.
    bool Checkpoint(std::string& error);

private:
    Database(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

    std::string ErrorText() const { return db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"; }
    Attempt Fail(Outcome outcome, std::string reason);
    Attempt FailWith(int rc, const std::string& what);
    // Runs one statement without parameters; returns its result code.
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    static bool Step(sqlite3_stmt* statement);
    bool LoadRows(ValueMap& values, int& rc);
    bool ReadApplied(uint64_t& applied, int& rc);
    bool Write(std::string_view key, const Value& value);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool wal_ = false;
    Statement upsert_;
    Statement delete_;
    Statement deleteAll_;
    Statement updateApplied_;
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
                                                            const PrefsLogLimits& limits, ValueMap& values,
                                                            uint64_t& applied) {
    applied = 0;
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
        if (tables.count("prefs_meta") != 0 && !d.ReadApplied(applied, loadRc))
            return d.FailWith(loadRc, "read the applied changes");
        // The row scan can succeed over a damaged index that would break the next write.
        Statement check;
        rc = check.Prepare(d.db_, "PRAGMA quick_check");
        if (rc != SQLITE_OK) return d.FailWith(rc, "check integrity");
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return d.FailWith(rc, "check integrity");
        const std::string verdict = ColumnText(check.Get(), 0);
        if (verdict != "ok") return d.Fail(Outcome::Broken, "integrity check: " + verdict);
    }

    {
        Statement journal;
        int rc = journal.Prepare(d.db_, "PRAGMA journal_mode=WAL");
        if (rc == SQLITE_OK) rc = sqlite3_step(journal.Get());
        if (rc != SQLITE_ROW) return d.FailWith(rc, "set journal mode");
        const std::string mode = ColumnText(journal.Get(), 0);
        d.wal_ = mode == "wal";
        if (!d.wal_)
            Log::Info("prefs: " + path + " keeps journal mode '" + mode + "' (WAL is not available here)");
    }
    int rc = d.Exec("PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = d.Exec(kCreateTable);
    if (rc == SQLITE_OK) rc = d.Exec(kCreateMeta);
    if (rc != SQLITE_OK) return d.FailWith(rc, "create table");
    if ((rc = d.upsert_.Prepare(d.db_, kUpsert)) != SQLITE_OK ||
        (rc = d.delete_.Prepare(d.db_, kDelete)) != SQLITE_OK ||
        (rc = d.deleteAll_.Prepare(d.db_, kDeleteAll)) != SQLITE_OK ||
        (rc = d.updateApplied_.Prepare(d.db_, kUpdateApplied)) != SQLITE_OK) {
        return d.FailWith(rc, "prepare statements");
    }
    sqlite3_db_config(d.db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // Checkpoints run after the commits that reach the limit, on the thread that commits: the writer.
    sqlite3_wal_autocheckpoint(d.db_, limits.checkpointPages);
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

bool PrefsStore::Database::ReadApplied(uint64_t& applied, int& rc) {
    Statement select;
    rc = select.Prepare(db_, kSelectApplied);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(select.Get());
    if (rc == SQLITE_ROW) {
        applied = static_cast<uint64_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(select.Get(), 0)));
        return true;
    }
    return rc == SQLITE_DONE;
}

bool PrefsStore::Database::Step(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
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
    return Step(s);
}

bool PrefsStore::Database::Apply(const Batch& batch, std::string& error) {
    bool ok = Exec("BEGIN IMMEDIATE") == SQLITE_OK;
    if (ok && batch.deleteAll) ok = Step(deleteAll_.Get());
    for (auto it = batch.changes.begin(); ok && it != batch.changes.end(); ++it) {
        if (it->second) {
            ok = Write(it->first, *it->second);
        } else {
            sqlite3_stmt* s = delete_.Get();
            sqlite3_bind_text64(s, 1, TextPointer(it->first), it->first.size(), SQLITE_STATIC, SQLITE_UTF8);
            ok = Step(s);
        }
    }
    if (ok) {
        sqlite3_bind_int64(updateApplied_.Get(), 1, static_cast<sqlite3_int64>(batch.lastSeq));
        ok = Step(updateApplied_.Get());
    }
    if (ok && Exec("COMMIT") == SQLITE_OK) return true;
    error = ErrorText();
    if (sqlite3_get_autocommit(db_) == 0) Exec("ROLLBACK");
    return false;
}

bool PrefsStore::Database::Checkpoint(std::string& error) {
    if (!wal_) return true;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK)
        return true;
    error = ErrorText();
    return false;
}

// Applies the changes the setters hand over to the database, on a thread of its own, and empties the
// journals once what they hold is applied. It never touches the store's values. It reports through log
// lines that the main thread writes at its next call into the store, so that every line of the store
// comes from one thread.
class PrefsStore::Writer {
public:
    // Starts the thread, with `initial` (changes replayed from the journals, or a whole fresh database)
    // as its first batch.
    Writer(std::unique_ptr<Database> database, JournalFiles journals, uint64_t applied, Batch initial);
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { Close(false); }

    const std::string& Path() const { return database_->Path(); }

    // Main thread: journals the change and hands it over.
    void Record(PrefsOp op, std::string_view key, const Value* value);
    // Main thread: waits until everything is applied, folded in and synced, and empties the journals.
    void Save();
    // Main thread: applies what waits, stops the thread and closes the journals, removing them when
    // `removeJournals` and everything in them is applied.
    void Close(bool removeJournals);

private:
    void Run();
    void WaitForWork(std::unique_lock<std::mutex>& lock);
    // Applies what waits; true when nothing waits any more.
    bool ApplyPending();
    // Worker: queues a log line for the main thread.
    void Notice(LogLevel level, std::string text);
    // Main thread: writes the queued lines.
    static void Emit(std::vector<LogRecord>& notices);
    void AppendToJournal(uint64_t seq, PrefsOp op, std::string_view key, const Value* value);

    std::unique_ptr<Database> database_;
    // The files never change while the thread runs; which one is active, and the byte counts, belong to
    // the main thread; `draining_` is shared.
    JournalFiles journals_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable saved_;
    // Under mutex_.
    Batch handoff_;
    bool sleeping_ = false;
    bool stopping_ = false;
    uint64_t savesAsked_ = 0;
    uint64_t savesDone_ = 0;
    bool journalsReset_ = false;
    int draining_ = -1;
    uint64_t drainingLastSeq_ = 0;
    std::vector<LogRecord> notices_;
    // After the thread ended: whether everything it was given is applied.
    bool allApplied_ = false;

    // The thread's own.
    Batch pending_;
    uint64_t appliedSeq_ = 0;
    bool failing_ = false;

    // The main thread's own.
    std::string record_;
    bool journalFailing_ = false;
    bool closed_ = false;
    std::thread thread_;
};

PrefsStore::Writer::Writer(std::unique_ptr<Database> database, JournalFiles journals, uint64_t applied,
                           Batch initial)
    : database_(std::move(database)),
      journals_(std::move(journals)),
      handoff_(std::move(initial)),
      draining_(journals_.draining),
      drainingLastSeq_(journals_.drainingLastSeq),
      appliedSeq_(applied) {
    thread_ = std::thread([this] { Run(); });
}

void PrefsStore::Writer::Emit(std::vector<LogRecord>& notices) {
    for (const LogRecord& notice : notices)
        Log::Write(notice.level, notice.text);
    notices.clear();
}

void PrefsStore::Writer::Notice(LogLevel level, std::string text) {
    std::lock_guard<std::mutex> lock(mutex_);
    notices_.push_back(LogRecord{level, std::move(text)});
}

void PrefsStore::Writer::AppendToJournal(uint64_t seq, PrefsOp op, std::string_view key, const Value* value) {
    record_.clear();
    PrefsJournal::AppendRecord(record_, seq, op, key, value);
    const int active = journals_.active;
    int64_t& bytes = journals_.bytes[active];
    std::string error;
    if (WriteAt(journals_.fds[active], record_, bytes, error)) {
        bytes += static_cast<int64_t>(record_.size());
        if (journalFailing_) Log::Info("prefs: appends to " + journals_.paths[active] + " work again");
        journalFailing_ = false;
        return;
    }
    // A record cut short must not stay in front of the next one (which would overwrite it anyway).
    Shorten(journals_.fds[active], bytes);
    if (!journalFailing_) {
        Log::Error("prefs: cannot append to " + journals_.paths[active] + ": " + error +
                   "; until appends work again, a killed process may lose the changes not yet in " + Path());
    }
    journalFailing_ = true;
}

void PrefsStore::Writer::Record(PrefsOp op, std::string_view key, const Value* value) {
    const uint64_t seq = journals_.nextSeq++;
    if (journals_.Enabled()) AppendToJournal(seq, op, key, value);
    std::vector<LogRecord> notices;
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handoff_.Add(seq, op, key, value);
        const int active = journals_.active;
        if (journals_.Enabled() && draining_ < 0 && journals_.bytes[active] >= journals_.switchBytes) {
            draining_ = active;
            drainingLastSeq_ = seq;
            journals_.active = 1 - active;
            journals_.bytes[journals_.active] = 0;
        }
        wake = sleeping_;
        if (!notices_.empty()) notices.swap(notices_);
    }
    if (wake) wake_.notify_one();
    Emit(notices);
}

void PrefsStore::Writer::Save() {
    std::vector<LogRecord> notices;
    bool reset = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const uint64_t ticket = ++savesAsked_;
        wake_.notify_one();
        saved_.wait(lock, [&] { return savesDone_ >= ticket; });
        reset = journalsReset_;
        notices.swap(notices_);
    }
    if (reset) journals_.bytes[0] = journals_.bytes[1] = 0;
    Emit(notices);
}

void PrefsStore::Writer::Close(bool removeJournals) {
    if (closed_) return;
    closed_ = true;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // The thread is gone: what it left is the main thread's now.
    Emit(notices_);
    const bool remove = removeJournals && allApplied_ && journals_.Enabled();
    journals_.Close();
    if (remove) {
        for (const std::string& path : journals_.paths)
            unlink(path.c_str());
    }
}

void PrefsStore::Writer::WaitForWork(std::unique_lock<std::mutex>& lock) {
    const auto asked = [&] { return savesAsked_ > savesDone_ || stopping_; };
    // Changes that stream in gather for the next batch meanwhile, without a wake-up from their setters.
    wake_.wait_for(lock, failing_ ? kRetryTime : kGatherTime, asked);
    if (asked() || !handoff_.Empty() || failing_) return;
    sleeping_ = true;
    wake_.wait(lock, [&] { return asked() || !handoff_.Empty(); });
    sleeping_ = false;
}

bool PrefsStore::Writer::ApplyPending() {
    if (pending_.Empty()) return true;
    std::string error;
    if (!database_->Apply(pending_, error)) {
        if (!failing_) {
            Notice(LogLevel::Error, "prefs: cannot write to " + Path() + ": " + error +
                                        "; changes stay in memory and the journal until writes work again");
        }
        failing_ = true;
        return false;
    }
    appliedSeq_ = std::max(appliedSeq_, pending_.lastSeq);
    if (failing_) {
        Notice(LogLevel::Info, "prefs: writes to " + Path() + " work again; wrote the " +
                                   std::to_string(pending_.changes.size()) + " changes held back");
    }
    failing_ = false;
    pending_ = Batch{};
    return true;
}

void PrefsStore::Writer::Run() {
#ifdef SCHED_BATCH
    // A batch thread does not preempt the game thread when it wakes up on the same processor.
    sched_param batch{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        WaitForWork(lock);
        Batch handed;
        std::swap(handed, handoff_);
        const uint64_t saveTicket = savesAsked_;
        const bool stop = stopping_;
        const int draining = draining_;
        const uint64_t drainingLastSeq = drainingLastSeq_;
        lock.unlock();

        pending_.Absorb(std::move(handed));
        const bool applied = ApplyPending();
        // The main thread does not touch a draining journal until it is marked empty.
        const bool drained =
            applied && draining >= 0 && drainingLastSeq <= appliedSeq_ && Shorten(journals_.fds[draining], 0);
        bool reset = false;
        if (saveTicket > savesDone_ && applied) {
            std::string error;
            if (!database_->Checkpoint(error))
                Notice(LogLevel::Warning, "prefs: cannot checkpoint " + Path() + ": " + error);
            // The main thread waits in Save: no record is written meanwhile.
            reset = true;
            for (const int fd : journals_.fds)
                reset = Shorten(fd, 0) && reset;
        }

        lock.lock();
        if (drained || reset) draining_ = -1;
        if (saveTicket > savesDone_) {
            savesDone_ = saveTicket;
            journalsReset_ = reset;
            saved_.notify_all();
        }
        if (stop) {
            allApplied_ = applied && handoff_.Empty();
            return;
        }
    }
}

namespace {

// The stores of this process by the file they have open, so that opening a file again takes it over
// (a restart that opens the new store before the old one is gone). Main thread only, like the stores; a
// store removes itself when it dies or lets go. A child process of a fork inherits entries whose
// writer threads it does not have: they are skipped.
struct OpenStore {
    PrefsStore* store = nullptr;
    pid_t process = 0;
};

std::map<std::string, OpenStore>& OpenStores() {
    static auto* stores = new std::map<std::string, OpenStore>;
    return *stores;
}

std::string StoreKey(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return (ec ? fs::path(path) : absolute).lexically_normal().string();
}

void Forget(const std::string& path, const PrefsStore* store) {
    auto& stores = OpenStores();
    auto it = stores.find(StoreKey(path));
    if (it != stores.end() && it->second.store == store) stores.erase(it);
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    if (!writer_) return;
    Forget(writer_->Path(), this);
    writer_->Close(true);
}

void PrefsStore::LetGoOfFile() {
    if (!writer_) return;
    Forget(writer_->Path(), this);
    // The journals stay: the store that takes the file over replays what is not applied.
    writer_->Close(false);
    writer_.reset();
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    return std::unique_ptr<PrefsStore>(new PrefsStore());
}

std::unique_ptr<PrefsStore> PrefsStore::OpenFile(const std::string& path, const PrefsLogLimits& limits) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up as the open's error
    const std::string key = StoreKey(path);
    if (auto it = OpenStores().find(key); it != OpenStores().end() && it->second.process == getpid())
        it->second.store->LetGoOfFile();

    ValueMap values;
    uint64_t applied = 0;
    Database::Attempt attempt = Database::TryOpen(path, limits, values, applied);
    std::string reason = attempt.reason;
    // A fresh database in place of a damaged one gets every value.
    bool fresh = false;
    if (attempt.outcome == Database::Outcome::Broken && fs::exists(path, ec)) {
        attempt.database.reset();
        std::string moveError;
        const std::string moved = MoveAside(path, moveError);
        if (moved.empty()) {
            reason += "; " + moveError;
        } else {
            ValueMap salvaged = std::move(values);
            values.clear();
            uint64_t freshApplied = 0;
            attempt = Database::TryOpen(path, limits, values, freshApplied);
            std::string kept;
            if (!salvaged.empty())
                kept = "; kept the " + std::to_string(salvaged.size()) + " values it could read";
            Log::Warning("prefs: " + path + " cannot be read as a preferences database (" + reason +
                         "); moved it to " + moved + " and started a fresh one" + kept);
            values.merge(salvaged);
            reason = attempt.reason;
            fresh = true;
        }
    }
    if (attempt.outcome != Database::Outcome::Ok) {
        // The journals are left for a later run that can open the database.
        Log::Error("prefs: cannot open " + path + " (" + reason +
                   "); preferences stay in memory for this run");
        auto store = OpenInMemory();
        store->values_ = std::move(values);
        return store;
    }

    Batch initial;
    JournalFiles journals = JournalFiles::Open(path, applied, values, initial);
    journals.switchBytes = limits.journalSwitchBytes;
    if (fresh) {
        initial = Batch{};
        initial.deleteAll = true;
        for (const auto& [name, value] : values)
            initial.changes.emplace(name, value);
        initial.lastSeq = journals.nextSeq - 1;
    }
    auto store = std::unique_ptr<PrefsStore>(new PrefsStore());
    store->values_ = std::move(values);
    store->writer_ = std::make_unique<Writer>(std::move(attempt.database), std::move(journals), applied,
                                              std::move(initial));
    OpenStores()[key] = OpenStore{store.get(), getpid()};
    return store;
}

const std::string& PrefsStore::Path() const {
    static const std::string kNone;
    return writer_ ? writer_->Path() : kNone;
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
    if (writer_) writer_->Record(PrefsOp::Set, it->first, &it->second);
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
        if (writer_) writer_->Record(PrefsOp::Set, it->first, &it->second);
        return;
    }
    Put(key, Value(std::string(value)));
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (writer_) writer_->Record(PrefsOp::Delete, key, nullptr);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    if (writer_) writer_->Record(PrefsOp::DeleteAll, {}, nullptr);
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
    if (writer_) writer_->Save();
}

}  // namespace engine

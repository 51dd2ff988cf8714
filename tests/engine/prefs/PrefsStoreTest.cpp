/*
 * Drives PrefsStore through real SQLite files in temporary folders, mostly by writing, closing or
 * killing, reopening and comparing. Helpers open the database on a connection of their own to
 * damage it or look into it, fork children that die by SIGKILL, and lay down journal records by
 * hand. Tables of cases feed the parameterised suites, and LogCapture checks how many warnings and
 * errors an open may give. A change is expected first in one of two journals beside the database,
 * then in the database, and after a clean close in the database alone.
 */
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsJournal.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not a failure.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // `trunc` drops the old content, so shorter bytes leave no tail of the former file behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Changes a database behind the store's back, the way another program or a damaged disk would.
void ExecSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    // SQLite allocated the message, so SQLite must free it; null is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of the query's first row as text; "(no result)" when there is none.
std::string QueryText(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* statement = nullptr;
    std::string result = "(no result)";
    // The order matters: the statement is stepped only if it was prepared, and read only if there
    // is a row. A failed query, an empty result and a NULL column all keep "(no result)".
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
        // The text belongs to the statement, so it is copied before the finalize below.
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// The first column of the query's first row as a number; -1 when there is none.
int64_t QueryInt(const std::string& path, const std::string& sql) {
    const std::string text = QueryText(path, sql);
    // Text such as "(no result)" never reaches `stoll`, which would throw on it. A query whose
    // true answer is -1 looks the same as one without an answer.
    return !text.empty() && text.find_first_not_of("-0123456789") == std::string::npos ? std::stoll(text)
                                                                                       : -1;
}

// The databases moved aside in the folder: "prefs.db.broken-<digits>", without their WAL companions.
std::vector<std::string> MovedAside(const fs::path& dir) {
    const std::string prefix = "prefs.db.broken-";
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // `rfind` at position 0 tests for a prefix. Since the rest must be digits,
        // "prefs.db.broken-17" counts, while "prefs.db.broken-17-wal" and the bare prefix do not.
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) continue;
        if (name.find_first_not_of("0123456789", prefix.size()) == std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Runs `body` in a child process and returns its wait status. The child never returns into the test.
template <typename Body>
int RunInChild(Body body) {
    // A failed EXPECT in the child changes only the child's copy of the test state. Bodies
    // therefore report through their exit code or by dying of a signal.
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // `_exit` skips the destructors and exit handlers copied from the parent, so the child
        // does not clean up things the parent still uses.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// The behaviour every store shares, checked on both kinds so that they cannot drift apart.
class PrefsStoreOfEachKind : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The parameter picks the kind: true for a file, false for memory.
        store_ = GetParam() ? PrefsStore::OpenFile(dir_.File("prefs.db")) : PrefsStore::OpenInMemory();
        ASSERT_EQ(store_->IsPersistent(), GetParam());
    }
    // Reads what a restarted game would see: the file store reopened, the memory store as it is.
    PrefsStore& Reread() {
        if (GetParam()) {
            // The old store has to close first. Opening the file while it lives would be a
            // takeover, which has a test of its own below.
            store_.reset();
            store_ = PrefsStore::OpenFile(dir_.File("prefs.db"));
        }
        // On the file kind each call replaces the store, so a reference from an earlier call
        // dangles after the next one.
        return *store_;
    }

    // Declared before `store_` and so destroyed after it: the store closes its files while the
    // folder is still there.
    TempFolder dir_;
    std::unique_ptr<PrefsStore> store_;
};

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsStoreOfEachKind, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& kind) {
                             // Failures then name the instance "File" or "Memory" instead of an
                             // index.
                             return kind.param ? std::string("File") : std::string("Memory");
                         });

TEST_P(PrefsStoreOfEachKind, ReadsAKeyOnlyThroughItsOwnTypeAndGivesTheDefaultOtherwise) {
    store_->SetInt("int", 7);
    store_->SetLong("long", 5'000'000'000);
    store_->SetFloat("float", 2.5f);
    store_->SetString("string", "text");
    store_->SetString("digits", "42");

    // What each getter gives for one key. -1, -1.0f and "default" are the defaults passed below,
    // so in this table they mark a read that was refused.
    struct Case {
        const char* key;
        bool has;
        int32_t asInt;
        int64_t asLong;
        float asFloat;
        const char* asString;
    };
    // Int and long are one integer type, so either getter reads both. A long read as int keeps its
    // low 32 bits: 5'000'000'000 - 4'294'967'296 = 705'032'704. A string of digits is not
    // converted to a number.
    const Case cases[] = {
        {"int", true, 7, 7, -1.0f, "default"},
        {"long", true, 705'032'704, 5'000'000'000, -1.0f, "default"},
        {"float", true, -1, -1, 2.5f, "default"},
        {"string", true, -1, -1, -1.0f, "text"},
        {"digits", true, -1, -1, -1.0f, "42"},
        {"missing", false, -1, -1, -1.0f, "default"},
    };
    PrefsStore& store = Reread();
    // Five stored keys are each read as two other types, GetInt and GetLong counting as one: 5 * 2
    // = 10 warnings. The missing key adds none.
    LogCapture log;
    // The second round repeats every read to show that the warnings are not logged again.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            EXPECT_EQ(store.HasKey(c.key), c.has);
            EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
            EXPECT_EQ(store.GetLong(c.key, -1), c.asLong);
            EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
            EXPECT_EQ(store.GetString(c.key, "default"), c.asString);
        }
    }
    // One warning for each stored key and each other type it was read as, however often it was read.
    EXPECT_EQ(log.Count(LogLevel::Warning), 10);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'digits' holds a string, not an integer"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'float' holds a float, not a string"));
    EXPECT_FALSE(log.Has("'missing'"));
}

TEST_P(PrefsStoreOfEachKind, KeepsWhole64BitValuesAndWrapsThemWhenReadAsInt) {
    struct Case {
        int64_t stored;
        int32_t asInt;
    };
    // The int is the low 32 bits taken as signed. The largest long has them all set and gives -1,
    // the smallest has none set and gives 0, and 0x80000000 has only the sign bit and gives the
    // smallest int.
    const Case cases[] = {
        {std::numeric_limits<int64_t>::max(), -1},
        {std::numeric_limits<int64_t>::min(), 0},
        {-1, -1},
        {0xFFFF'FFFFLL, -1},
        {0x8000'0000LL, std::numeric_limits<int32_t>::min()},
        {1'700'000'000'123LL, static_cast<int32_t>(static_cast<uint32_t>(1'700'000'000'123LL))},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        store_->SetLong("k" + std::to_string(i), cases[i].stored);
    PrefsStore& store = Reread();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(store.GetLong("k" + std::to_string(i)), cases[i].stored);
        EXPECT_EQ(store.GetInt("k" + std::to_string(i)), cases[i].asInt);
    }
}

TEST_P(PrefsStoreOfEachKind, DeletesOneKeyOrEveryKey) {
    store_->SetInt("a", 1);
    store_->SetString("b", "two");
    store_->SetFloat("c", 3.0f);
    store_->DeleteKey("b");
    // Deleting an absent key must do nothing, neither fail nor touch the other keys.
    store_->DeleteKey("never-set");
    // Rereading on the file kind shows that the deletion itself reached the disk.
    EXPECT_EQ(Reread().Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(store_->GetString("b", "gone"), "gone");

    store_->DeleteAll();
    EXPECT_EQ(Reread().Count(), 0u);
    EXPECT_FALSE(store_->HasKey("a"));

    // The clear must not swallow a change that was made after it.
    store_->SetInt("a", 5);
    EXPECT_EQ(Reread().GetInt("a"), 5);
}

TEST_P(PrefsStoreOfEachKind, GivesAKeyTheTypeOfItsLastSetter) {
    store_->SetInt("k", 3);
    store_->SetString("k", "now text");
    store_->SetFloat("f", 1.0f);
    store_->SetLong("f", 9);
    PrefsStore& store = Reread();
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now text");
    EXPECT_EQ(store.GetFloat("f", -1.0f), -1.0f);
    // The long replaced a float under the same key and now reads as an integer.
    EXPECT_EQ(store.GetInt("f"), 9);
    // Four setters but two keys: a value of a new type replaces the old one instead of standing
    // beside it.
    EXPECT_EQ(store.Count(), 2u);
}

TEST_P(PrefsStoreOfEachKind, RoundTripsTextThatLooksLikeSqlOrNeedsEscaping) {
    const std::vector<std::string> texts = {
        "it's \"quoted\"",
        "back\\slash \\' \\\"",
        "'); DROP TABLE prefs; --",
        "汉字与English混排 ✓ 😀",
        "line one\nline two\ttab",
        "",
        "{\"coins\":\"123456789012345678901234567890\",\"list\":[1,2,3]}",
    };
    // Each text is both key and value, so both ways into the database meet quotes, line breaks and
    // multi-byte characters. The empty string is a valid key as well.
    for (size_t i = 0; i < texts.size(); ++i)
        store_->SetString(texts[i], texts[i]);
    store_->SetString("empty", "");
    PrefsStore& store = Reread();
    for (const std::string& text : texts)
        EXPECT_EQ(store.GetString(text, "missing"), text);
    // A stored empty string is a value, not an absent key, so the default must not show through.
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "missing"), "");
    EXPECT_EQ(store.Count(), texts.size() + 1);
}

TEST(PrefsStore, ReadsBackEveryTypeAfterReopeningTheFile) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = PrefsStore::OpenFile(path);
        store->SetInt("int", -123456);
        store->SetLong("stamp", 1'712'345'678'901LL);
        store->SetFloat("float", 0.1f);
        // A float widened to double and narrowed again is unchanged, this smallest denormal and
        // infinity included. NaN is the odd one: SQLite stores a NaN double as NULL, yet the key
        // must still read back as NaN.
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("inf", -std::numeric_limits<float>::infinity());
        store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store->SetString("record", "{\"level\":12}");
    }
    LogCapture log;
    auto store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("int"), -123456);
    EXPECT_EQ(store->GetLong("stamp"), 1'712'345'678'901LL);
    EXPECT_EQ(store->GetFloat("float"), 0.1f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ would fail even on the right value.
    EXPECT_TRUE(std::isnan(store->GetFloat("nan")));
    EXPECT_EQ(store->GetString("record"), "{\"level\":12}");
    EXPECT_EQ(store->Count(), 7u);
    // Reopening a cleanly closed file logs nothing at any level.
    EXPECT_TRUE(log.Records().empty());
}

// Holds the database's write lock from a connection of its own, so that the store's writer cannot
// apply anything while it lives: the changes wait in the journals.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // The store's writer may hold the lock at this moment; SQLite then retries for up to 10
        // seconds instead of failing at once.
        sqlite3_busy_timeout(db_, 10000);
        // IMMEDIATE takes the write lock now. A plain BEGIN would wait for the first write and
        // leave the store's writer free until then.
        locked_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() {
        // Nothing was written under the lock, so the rollback only releases it. In a killed child
        // this never runs; the system drops the lock with the process.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    // A copy would roll back and close the same connection a second time.
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    // False when the lock was not won in time; the store's writer is then not held back at all.
    bool Locked() const { return locked_; }

private:
    sqlite3* db_ = nullptr;
    bool locked_ = false;
};

// A missing file counts as 0 bytes, so a check for 0 accepts a journal that was emptied as well as
// one that was removed.
int64_t FileBytes(const std::string& path) {
    std::error_code ec;
    const auto bytes = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(bytes);
}

// Small journals, so that a few changes already make the store switch between its two journals.
constexpr PrefsLogLimits kSmallJournals{.checkpointPages = 500, .journalSwitchBytes = 512};

// Says whether the store's writer may reach the database before the kill, and so whether recovery
// has to rest on the journals alone.
struct KillCase {
    const char* name;
    // The writer is held back until the kill: only the journals hold the round's changes.
    bool writerBehind;
};

// gtest finds this overload through the argument's namespace and prints the name instead of the
// struct's raw bytes.
void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsStoreKilled : public ::testing::TestWithParam<KillCase> {};

INSTANTIATE_TEST_SUITE_P(Writers, PrefsStoreKilled,
                         ::testing::Values(KillCase{"WriterKeepsUp", false}, KillCase{"WriterBehind", true}),
                         [](const ::testing::TestParamInfo<KillCase>& c) { return c.param.name; });

// Each round forks a child that opens the same database, changes it and dies without closing it.
// The parent then reopens the file and checks this round and the earlier ones, so a value lost in
// a later recovery is noticed too.
TEST_P(PrefsStoreKilled, KeepsEveryValueWhoseSetterReturned) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        const int status = RunInChild([&] {
            // With these limits a journal is full at 512 bytes, so the 600-byte filler below
            // passes the limit by itself.
            auto store = PrefsStore::OpenFile(path, kSmallJournals);
            std::unique_ptr<WriteLock> lock;
            if (GetParam().writerBehind) {
                // Taken once the store is open, so the lock holds back the round's changes and not
                // the open itself.
                lock = std::make_unique<WriteLock>(path);
                // Without the lock the round would prove nothing; the parent's ASSERT prints the
                // exit code 2.
                if (!lock->Locked()) _exit(2);
            }
            const std::string n = std::to_string(round);
            // Fills the journal in use past its limit, so that the round's changes go to the other one.
            store->SetString("filler", std::string(600, static_cast<char>('a' + round)));
            // Five rounds go through the four branches and back to the first, so each setter meets
            // a kill. Round 4 writes "int4" = 44.
            switch (round % 4) {
                case 0:
                    store->SetInt("int" + n, round * 11);
                    break;
                case 1:
                    store->SetLong("long" + n, (int64_t{1} << 40) + round);
                    break;
                case 2:
                    store->SetFloat("float" + n, 0.5f + static_cast<float>(round));
                    break;
                default:
                    store->SetString("string" + n, "value " + n);
                    break;
            }
            // Round 3 deletes "gone2" and sets "gone3". If the kill lost the delete, the older key
            // would come back.
            if (round > 0) store->DeleteKey("gone" + std::to_string(round - 1));
            store->SetString("gone" + n, "deleted next round");
            store->SetInt("lastRound", round);
            // SIGKILL cannot be caught, so no destructor, flush or close runs. What survives is
            // what the setters had handed over before they returned.
            raise(SIGKILL);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        // The killed process never closed its database: the journal is still there.
        ASSERT_TRUE(fs::exists(path + ".journal"));
        if (GetParam().writerBehind) {
            const std::string n = std::to_string(round);
            // "lastRound" may be in the table from an earlier round, so the query asks for this
            // round's number. Finding none, with both journals filled, shows that the values read
            // below come from replay.
            EXPECT_EQ(QueryInt(path, "SELECT count(*) FROM prefs WHERE key = 'lastRound' AND ivalue = " + n),
                      0);
            EXPECT_GT(FileBytes(path + ".journal"), 0);
            EXPECT_GT(FileBytes(path + ".journal-2"), 0);
        }
        // This store closes cleanly at the end of the round, before the next child is forked to
        // open the same file.
        auto store = PrefsStore::OpenFile(path);
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("lastRound", -1), round);
        EXPECT_EQ(store->GetString("filler"), std::string(600, static_cast<char>('a' + round)));
        EXPECT_EQ(store->GetString("gone" + std::to_string(round)), "deleted next round");
        if (round > 0) {
            EXPECT_FALSE(store->HasKey("gone" + std::to_string(round - 1)));
        }
        // Works out each earlier round's value again with the child's formulas.
        for (int done = 0; done <= round; ++done) {
            SCOPED_TRACE(done);
            const std::string n = std::to_string(done);
            switch (done % 4) {
                case 0:
                    EXPECT_EQ(store->GetInt("int" + n, -1), done * 11);
                    break;
                case 1:
                    EXPECT_EQ(store->GetLong("long" + n), (int64_t{1} << 40) + done);
                    break;
                case 2:
                    EXPECT_EQ(store->GetFloat("float" + n), 0.5f + static_cast<float>(done));
                    break;
                default:
                    EXPECT_EQ(store->GetString("string" + n), "value " + n);
                    break;
            }
        }
    }
}

// Small limits, so that a test of a few thousand changes sees many checkpoints and journal switches.
constexpr PrefsLogLimits kTightLog{.checkpointPages = 8, .journalSwitchBytes = 4096};
// SQLite's WAL file is one 32-byte header followed by a frame for each page written: 24 bytes of
// frame header and the page itself, taken here as 4096 bytes.
constexpr int64_t kWalFrameBytes = 24 + 4096;
constexpr int64_t kWalHeaderBytes = 32;

TEST(PrefsStore, KeepsTheLogBoundedAndEmptiesTheJournalsOnSave) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto store = PrefsStore::OpenFile(path, kTightLog);
    ASSERT_TRUE(store->IsPersistent());
    std::string value(300, 'v');
    constexpr int kWrites = 3000;
    // The 40 keys are rewritten over and over, and the changing first letter tells copies apart.
    // The last write, i = 2999, goes to "record39" (2999 % 40 = 39), so `value` still holds what
    // that key must read after the loop.
    for (int i = 0; i < kWrites; ++i) {
        value[0] = static_cast<char>('a' + i % 26);
        store->SetString("record" + std::to_string(i % 40), value);
    }
    // Leaves 39 rows for the count after Save; the key "after" makes it 40 again.
    store->DeleteKey("record0");
    // Never rewound, the log would hold pages for each batch; one batch touches the 40 records' pages.
    const int64_t bound = kWalHeaderBytes + (kTightLog.checkpointPages + 24) * kWalFrameBytes;
    // (8 + 24) frames of 4120 bytes and the header come to 131'872 bytes. The writer may still be
    // busy here, so the test sets a bound, not an exact size.
    EXPECT_LE(FileBytes(path + "-wal"), bound);

    // Save has to wait for the pending changes: the file sizes are checked straight after it, with
    // no retry.
    store->Save();
    EXPECT_EQ(FileBytes(path + "-wal"), 0);
    EXPECT_EQ(FileBytes(path + ".journal"), 0);
    EXPECT_EQ(FileBytes(path + ".journal-2"), 0);
    // After Save the database file alone holds everything.
    EXPECT_EQ(QueryInt(path, "SELECT count(*) FROM prefs"), 39);
    EXPECT_EQ(QueryText(path, "SELECT svalue FROM prefs WHERE key = 'record39'"), value);

    // Changes after Save go to the emptied journals, and a clean close applies and removes them.
    store->SetInt("after", 1);
    // Which journal takes the change depends on the switches so far, so only the sum is checked.
    EXPECT_GT(FileBytes(path + ".journal") + FileBytes(path + ".journal-2"), 0);
    store.reset();
    EXPECT_FALSE(fs::exists(path + ".journal"));
    EXPECT_FALSE(fs::exists(path + ".journal-2"));
    store = PrefsStore::OpenFile(path);
    EXPECT_EQ(store->Count(), 40u);
    EXPECT_EQ(store->GetString("record39"), value);
    EXPECT_EQ(store->GetInt("after"), 1);
}

// The writer copies pages while the game thread writes: every change, of every type, must reach the
// database file whole, through batches, checkpoints and journal switches.
TEST(PrefsStore, LosesNoChangeWhileTheLogIsFoldedInBesideTheWrites) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    constexpr int kKeys = 64;
    constexpr int kRounds = 60;
    // The value of key `k` after round `round`: the type and the length change from round to round.
    const auto expected = [](int k, int round) { return std::to_string(k) + ":" + std::to_string(round); };
    // Key 3 in round 2 gets "3:2" and (111 + 22) % 900 = 133 fillers. The fill ranges from none to
    // 899 characters, so records keep growing and shrinking.
    const auto textOf = [&](int k, int round) {
        return expected(k, round) + std::string(static_cast<size_t>((k * 37 + round * 11) % 900), 'x');
    };
    const std::string alone = dir.File("alone.db");
    {
        auto store = PrefsStore::OpenFile(path, kTightLog);
        ASSERT_TRUE(store->IsPersistent());
        for (int round = 0; round < kRounds; ++round) {
            for (int k = 0; k < kKeys; ++k) {
                const std::string key = "key" + std::to_string(k);
                // Each key moves from string to long to float as the rounds pass, so a stale value
                // often shows as a wrong type and not just as a wrong number.
                switch ((k + round) % 3) {
                    case 0:
                        store->SetString(key, textOf(k, round));
                        break;
                    case 1:
                        store->SetLong(key, int64_t{k} * 1'000'000 + round);
                        break;
                    default:
                        // A multiple of 1/64 below 64 is exact in a float, so the check below can
                        // ask for equality.
                        store->SetFloat(key, static_cast<float>(k) + static_cast<float>(round) / 64.0f);
                        break;
                }
            }
            // Rounds 19, 39 and 59 end with a Save, in the midst of the writer's other work.
            if (round % 20 == 19) store->Save();
            // Short pauses let some checkpoints finish between changes, so the log also starts over.
            if (round % 5 == 4) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // After Save the main file alone holds everything, while the store is still open.
        store->Save();
        // Only the database is copied, without its log and journals. Had Save left a change in one
        // of them, the copy would lack it.
        fs::copy_file(path, alone);
    }
    // The same checks run on the file after a clean close and on the copy taken while the store
    // was open.
    for (const std::string& file : {path, alone}) {
        SCOPED_TRACE(file);
        // Asked before the store opens the file, so it judges the file as it was left.
        EXPECT_EQ(QueryText(file, "PRAGMA integrity_check"), "ok");
        LogCapture log;
        auto store = PrefsStore::OpenFile(file);
        EXPECT_TRUE(log.Records().empty());
        ASSERT_EQ(store->Count(), static_cast<size_t>(kKeys));
        // Round 59 wrote every key last. Key 0, for example, has (0 + 59) % 3 = 2 and must be the
        // float 59/64.
        const int last = kRounds - 1;
        for (int k = 0; k < kKeys; ++k) {
            const std::string key = "key" + std::to_string(k);
            switch ((k + last) % 3) {
                case 0:
                    EXPECT_EQ(store->GetString(key), textOf(k, last)) << key;
                    break;
                case 1:
                    EXPECT_EQ(store->GetLong(key), int64_t{k} * 1'000'000 + last) << key;
                    break;
                default:
                    EXPECT_EQ(store->GetFloat(key), static_cast<float>(k) + static_cast<float>(last) / 64.0f)
                        << key;
                    break;
            }
        }
    }
}

// Files that are not our database, each of which must be kept aside untouched.
struct BrokenFile {
    const char* name;
    void (*make)(const std::string& path);
};

void MakeRandomBytes(const std::string& path) {
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    std::mt19937 generator(1234);
    std::string bytes(8192, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xff);
    WriteBytes(path, bytes);
}

// A sound SQLite database that lacks the prefs table.
void MakeForeignDatabase(const std::string& path) {
    ExecSql(path, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('x', 1);");
}

// The table's name fits but its columns do not, so the name alone must not be enough to accept a
// file.
void MakePrefsTableOfAnotherShape(const std::string& path) {
    ExecSql(path,
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES('a', 'b');");
}

void MakeTruncatedDatabase(const std::string& path) {
    ExecSql(
        path,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, svalue TEXT);"
        "INSERT INTO prefs(key, type, svalue) VALUES('a', 3, 'b');");
    std::string bytes = ReadBytes(path);
    // The first 100 bytes are SQLite's file header, so the file still presents itself as a
    // database. The first page breaks off after 1000 bytes of filler.
    WriteBytes(path, bytes.substr(0, 100) + std::string(1000, '\x7f'));
}

void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

class PrefsStoreBrokenFile : public ::testing::TestWithParam<BrokenFile> {};

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsStoreBrokenFile,
                         ::testing::Values(BrokenFile{"RandomBytes", MakeRandomBytes},
                                           BrokenFile{"ForeignDatabase", MakeForeignDatabase},
                                           BrokenFile{"PrefsTableOfAnotherShape",
                                                      MakePrefsTableOfAnotherShape},
                                           BrokenFile{"TruncatedDatabase", MakeTruncatedDatabase}),
                         [](const ::testing::TestParamInfo<BrokenFile>& file) { return file.param.name; });

TEST_P(PrefsStoreBrokenFile, IsMovedAsideUntouchedAndAFreshStoreTakesItsPlace) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    GetParam().make(path);
    const std::string original = ReadBytes(path);
    // The clock is read on both sides of the open, so the digits in the new name can be checked as
    // Unix seconds without knowing the exact moment.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));

    LogCapture log;
    auto store = PrefsStore::OpenFile(path);
    const int64_t after = static_cast<int64_t>(std::time(nullptr));

    const std::vector<std::string> moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1u);
    // The moved name is the old path, ".broken-" and the digits; skipping the first two leaves the
    // number.
    const int64_t stamp = std::stoll(moved[0].substr(path.size() + std::string(".broken-").size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(ReadBytes(moved[0]), original);

    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The trailing space keeps this from matching inside the moved file's name, which begins with
    // the same path.
    EXPECT_TRUE(log.Has(LogLevel::Warning, path + " "));
    EXPECT_TRUE(log.Has(LogLevel::Warning, moved[0]));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Count(), 0u);
    store->SetString("fresh", "start");
    // Closing before the log is cleared means that the records checked below can only come from
    // the second open.
    store.reset();
    log.Clear();
    EXPECT_EQ(PrefsStore::OpenFile(path)->GetString("fresh"), "start");
    EXPECT_TRUE(log.Records().empty());
}

TEST(PrefsStore, KeepsTheValuesItCanStillReadFromADamagedFile) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = PrefsStore::OpenFile(path);
        for (int i = 0; i < 200; ++i)
            store->SetString("record" + std::to_string(i), std::string(40, 'a' + i % 26));
    }
    // Wipe the key index: the rows still read, but the next write through the index would fail.
    const int64_t pageSize = QueryInt(path, "PRAGMA page_size");
    const int64_t indexRoot = QueryInt(path, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'");
    // Page 1 holds the file header and the schema, so an index root lies beyond it. The -1 of a
    // failed query stops here as well.
    ASSERT_GT(indexRoot, 1);
    std::string bytes = ReadBytes(path);
    ASSERT_GE(static_cast<int64_t>(bytes.size()), indexRoot * pageSize);
    // SQLite counts pages from 1, so page N starts at (N - 1) * pageSize. With root page 3 and
    // 4096-byte pages, bytes 8192 to 12287 become zero.
    std::fill_n(bytes.begin() + (indexRoot - 1) * pageSize, pageSize, '\0');
    WriteBytes(path, bytes);

    LogCapture log;
    auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "kept the 200 values"));
    // The damaged file is kept aside even though its values were carried over.
    EXPECT_EQ(MovedAside(dir.Path()).size(), 1u);
    ASSERT_TRUE(store->IsPersistent());
    // Changing a key that came from the damaged file needs a working index again, in the database
    // that took its place.
    store->SetString("record7", "changed");
    store.reset();

    log.Clear();
    store = PrefsStore::OpenFile(path);
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(store->Count(), 200u);
    EXPECT_EQ(store->GetString("record7"), "changed");
    EXPECT_EQ(store->GetString("record199"), std::string(40, 'a' + 199 % 26));
}

TEST(PrefsStore, SkipsARowOfUnknownTypeNamingItsKeyAndLoadsTheRest) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    {
        auto store = PrefsStore::OpenFile(path);
        store->SetInt("before", 1);
        store->SetInt("odd", 2);
        store->SetString("after", "3");
    }
    // Done between two stores, so that no open store can write the row back.
    ExecSql(path, "UPDATE prefs SET type = 42 WHERE key = 'odd'");

    LogCapture log;
    auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "'odd'"));
    EXPECT_FALSE(store->HasKey("odd"));
    EXPECT_EQ(store->GetInt("before"), 1);
    EXPECT_EQ(store->GetString("after"), "3");
    // One odd row does not make the file a broken one: nothing is moved aside.
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
}

// A save that cannot be opened right now is no damaged save: it is left where and as it is, and the run
// goes on in memory with one error that says why.
TEST(PrefsStore, LeavesAFileItCannotOpenUntouchedAndGoesOnInMemory) {
    struct Case {
        const char* name;
        // The system's own error text, which the logged error has to contain.
        const char* reason;
        // Makes the path unopenable; `inChild` runs in a child process that exits afterwards.
        void (*make)(const std::string& path);
        // Set where `make` changes the whole process, here its limit on open files, which would
        // otherwise hamper the tests that follow.
        bool inChild;
    };
    const Case cases[] = {
        {"too many open files", "Too many open files",
         [](const std::string&) {
             // `dup` returns the lowest free descriptor. If that is 5, then 0 to 4 are in use, and
             // a limit of 5 allows no number above 4, so the next open fails.
             const int lowest = dup(0);
             close(lowest);
             rlimit limit{};
             getrlimit(RLIMIT_NOFILE, &limit);
             limit.rlim_cur = static_cast<rlim_t>(lowest);
             setrlimit(RLIMIT_NOFILE, &limit);
         },
         true},
        {"a folder in its place", "Is a directory",
         [](const std::string& path) {
             fs::remove(path);
             fs::create_directory(path);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir.File("prefs.db");
        PrefsStore::OpenFile(path)->SetString("saved", "progress");
        const std::string original = fs::is_regular_file(path) ? ReadBytes(path) : "";

        // 0 when the open behaved; otherwise the number of the check that failed.
        auto open = [&]() -> int {
            c.make(path);
            LogCapture log;
            auto store = PrefsStore::OpenFile(path);
            if (store->IsPersistent()) return 1;
            if (log.Count(LogLevel::Error) != 1 || !log.Has(LogLevel::Error, path)) return 2;
            if (!log.Has(LogLevel::Error, c.reason)) return 3;
            if (log.Count(LogLevel::Warning) != 0) return 4;
            // The store must still take and return values, though nothing reaches the disk.
            store->SetInt("still", 1);
            return store->GetInt("still") == 1 ? 0 : 5;
        };
        if (c.inChild) {
            const int status = RunInChild([&] { _exit(open()); });
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(ReadBytes(path), original);
            // The lowered limit ended with the child, so the parent can open the file and must
            // find the save as it was.
            EXPECT_EQ(PrefsStore::OpenFile(path)->GetString("saved"), "progress");
        } else {
            EXPECT_EQ(open(), 0);
            // The folder was neither moved nor replaced by a new database.
            EXPECT_TRUE(fs::is_directory(path));
        }
        EXPECT_TRUE(MovedAside(dir.Path()).empty());
    }
}

TEST(PrefsStore, GoesOnInMemoryWhenNoDatabaseCanBeMade) {
    TempFolder dir;
    WriteBytes(dir.File("plain-file"), "not a folder");
    // A regular file stands where the folder should be, so nothing can be created under it,
    // whatever rights the test runs with.
    const std::string path = dir.File("plain-file") + "/prefs.db";

    LogCapture log;
    auto store = PrefsStore::OpenFile(path);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, path));
    store->SetInt("still", 1);
    EXPECT_EQ(store->GetInt("still"), 1);
    EXPECT_EQ(ReadBytes(dir.File("plain-file")), "not a folder");
}

// A full disk: writes fail for a while, the game goes on, and the files catch up once space is back.
TEST(PrefsStore, CatchesUpOnChangesThatFailedToReachTheDisk) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    // One megabyte, 16 times the 64 KiB file limit set below.
    const std::string big(1 << 20, 'x');
    const int status = RunInChild([&] {
        // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default.
        // Ignored, it lets the write fail with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        LogCapture log;
        auto store = PrefsStore::OpenFile(path);
        store->SetString("before", "kept until deleted");
        store->SetString("unchanged", "same");
        store->Save();

        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit roomy = limit;
        // Only the soft limit goes down; the hard limit stays, so the process may raise it again
        // later.
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The journal takes no record of a megabyte, and the database no page of it.
        store->SetString("big", big);
        // These changes are small enough for the journal, which recovers while the database still
        // cannot take `big`.
        store->DeleteKey("before");
        store->SetInt("during", 1);
        store->Save();
        // Reads come from memory, so the value is there although neither file could take it.
        if (store->GetString("big") != big) _exit(2);
        // One error for the journal and one for the database; further failed writes add none.
        if (log.Count(LogLevel::Error) != 2) _exit(3);
        if (!log.Has(LogLevel::Error, "cannot append to " + path + ".journal")) _exit(4);
        if (!log.Has(LogLevel::Error, "cannot write to " + path)) _exit(5);
        if (!log.Has(LogLevel::Info, "appends to " + path + ".journal work again")) _exit(6);
        setrlimit(RLIMIT_FSIZE, &roomy);

        store->SetInt("after", 2);
        // With room again, this Save has to carry the whole backlog, the megabyte and the delete
        // included, and not just the newest change.
        store->Save();
        // The count covers the child's whole run, so 2 means that no error came after the limit
        // was lifted.
        if (log.Count(LogLevel::Error) != 2) _exit(7);
        if (!log.Has(LogLevel::Info, "writes to " + path + " work again")) _exit(8);
        // Killed instead of closed, so the parent sees only what Save had already put on disk.
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child exited with " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

    auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(store->GetString("big"), big);
    EXPECT_FALSE(store->HasKey("before"));
    EXPECT_EQ(store->GetInt("during"), 1);
    EXPECT_EQ(store->GetInt("after"), 2);
    // Catching up must not lose a key that was on disk before the trouble and never changed since.
    EXPECT_EQ(store->GetString("unchanged"), "same");
}

// What a restart does: it opens the file again before the old store is gone. The new store takes the
// file over with every change; the old one goes on in memory and leaves the files alone.
TEST(PrefsStore, TakesOverAFileThatAnotherStoreHasOpen) {
    TempFolder dir;
    const std::string path = dir.File("prefs.db");
    auto first = PrefsStore::OpenFile(path);
    first->SetString("a", "1");
    first->SetInt("n", 5);
    first->DeleteKey("n");
    // Set, deleted and set again: the takeover has to keep the order of changes, or "n" would be 5
    // or absent instead of 6.
    first->SetInt("n", 6);

    LogCapture log;
    auto second = PrefsStore::OpenFile(path);
    // The handover happens inside OpenFile: when the call returns, `first` has already lost the
    // file.
    EXPECT_FALSE(first->IsPersistent());
    ASSERT_TRUE(second->IsPersistent());
    EXPECT_EQ(second->GetString("a"), "1");
    EXPECT_EQ(second->GetInt("n"), 6);
    // Stays in memory: the store reopened at the end must still read "1".
    first->SetString("a", "only in memory");
    EXPECT_EQ(first->GetString("a"), "only in memory");
    second->SetString("b", "2");
    // `first` goes away while `second` is using the files, so its close must not remove the
    // journal.
    first.reset();
    EXPECT_TRUE(fs::exists(path + ".journal"));
    second.reset();
    // A takeover is a normal event and logs nothing.
    EXPECT_TRUE(log.Records().empty());

    auto reopened = PrefsStore::OpenFile(path);
    EXPECT_EQ(reopened->GetString("a"), "1");
    EXPECT_EQ(reopened->GetString("b"), "2");
    EXPECT_EQ(reopened->GetInt("n"), 6);
}

// One record of a journal laid down by hand.
struct JournalRecord {
    uint64_t seq;
    PrefsOp op;
    std::string key;
    PrefsValue value;
};

// Lays records end to end in the order given, using PrefsJournal's own encoder so that the test
// holds no second definition of the byte layout. The sequence numbers are the caller's choice.
std::string Journal(const std::vector<JournalRecord>& records) {
    std::string bytes;
    for (const JournalRecord& r : records)
        PrefsJournal::AppendRecord(bytes, r.seq, r.op, r.key, &r.value);
    return bytes;
}

JournalRecord Set(uint64_t seq, std::string key, PrefsValue value) {
    return {seq, PrefsOp::Set, std::move(key), std::move(value)};
}
JournalRecord Delete(uint64_t seq, std::string key) {
    // A delete has no value to carry, so the field stays at its default.
    return {seq, PrefsOp::Delete, std::move(key), {}};
}

// The journals as a killed process may leave them, over a database that holds "a" = "db-a" and
// "b" = "db-b" and counts the changes up to `applied` as applied.
struct JournalState {
    const char* name;
    uint64_t applied;
    std::string journal;
    std::string journal2;
    // What the store reads afterwards; a key without a value is absent.
    std::vector<std::pair<std::string, std::optional<PrefsValue>>> expected;
    // Part of the one warning the open logs, or empty for none.
    const char* warning;
};

void PrintTo(const JournalState& state, std::ostream* out) {
    *out << state.name;
}

std::string Chopped(std::string bytes, size_t count) {
    // Ends the file in the midst of a record, like an append that was cut short. `count` must not
    // exceed the size, or the subtraction wraps around.
    bytes.resize(bytes.size() - count);
    return bytes;
}

std::string Flipped(std::string bytes, size_t at) {
    // One flipped bit leaves the length as it was, so only the checksum can tell.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
    return bytes;
}

std::vector<JournalState> JournalStates() {
    // Used by two cases. Cutting 3 bytes, or flipping a bit 4 bytes before the end, hits only the
    // second record, so change 11 must survive and 12 must not.
    const std::string twoRecords = Journal({Set(11, "a", "whole"), Set(12, "b", "second record")});
    // In the first case "a" goes from "db-a" to "older" (11) to "newest" (13), and 14 deletes "b".
    // Where 20 is applied, changes 12, 15 and 16 are old news and only 21 counts, so "b" stays. In
    // the last case 12 clears "x" and both database keys, and only "y" from 13 remains.
    return {
        // Older records in the second journal: replay goes by sequence number, not by file.
        {"BothJournalsHoldRecords",
         10,
         Journal({Set(13, "a", "newest"), Delete(14, "b"), Set(15, "f", 2.5f)}),
         Journal({Set(11, "a", "older"), Set(12, "c", int64_t{1} << 40)}),
         {{"a", "newest"}, {"b", std::nullopt}, {"c", int64_t{1} << 40}, {"f", 2.5f}},
         ""},
        {"TornTailRecord", 10, Chopped(twoRecords, 3), "", {{"a", "whole"}, {"b", "db-b"}}, "ignored"},
        // Nothing after a record that fails its checksum is trusted.
        {"DamagedRecord",
         10,
         Flipped(twoRecords, twoRecords.size() - 4) + Journal({Set(13, "c", "after the damage")}),
         "",
         {{"a", "whole"}, {"b", "db-b"}, {"c", std::nullopt}},
         "ignored"},
        {"RecordsAlreadyApplied",
         20,
         Journal({Set(15, "a", "stale"), Delete(16, "b"), Set(21, "c", "new")}),
         Journal({Set(12, "d", "stale too")}),
         {{"a", "db-a"}, {"b", "db-b"}, {"c", "new"}, {"d", std::nullopt}},
         ""},
        {"DeleteAllInTheJournal",
         10,
         Journal({Set(11, "x", 1.5f), {12, PrefsOp::DeleteAll, "", {}}, Set(13, "y", "after")}),
         "",
         {{"a", std::nullopt}, {"b", std::nullopt}, {"x", std::nullopt}, {"y", "after"}},
         ""},
    };
}

class PrefsStoreRecovery : public ::testing::TestWithParam<JournalState> {
protected:
    // The database and its journals in the state of the case; returns the database's path.
    std::string LayDown() {
        const std::string path = dir_.File("prefs.db");
        {
            auto store = PrefsStore::OpenFile(path);
            store->SetString("a", "db-a");
            store->SetString("b", "db-b");
        }
        // The store numbered its own two changes, so the case's count is written over that number.
        // The store is closed by now and cannot write its own back.
        ExecSql(path, "UPDATE prefs_meta SET value = " + std::to_string(GetParam().applied) +
                          " WHERE name = 'applied'");
        WriteBytes(path + ".journal", GetParam().journal);
        // An empty string still creates the file, so cases without a second journal meet an empty
        // one.
        WriteBytes(path + ".journal-2", GetParam().journal2);
        return path;
    }

    void ExpectValues(const PrefsStore& store) {
        size_t present = 0;
        for (const auto& [key, value] : GetParam().expected) {
            SCOPED_TRACE(key);
            ASSERT_EQ(store.HasKey(key), value.has_value());
            if (!value) continue;
            ++present;
            // The type held in the expected value picks the getter, so a value replayed under the
            // wrong type fails too.
            if (const auto* i = std::get_if<int64_t>(&*value)) {
                EXPECT_EQ(store.GetLong(key), *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                EXPECT_EQ(store.GetFloat(key), *f);
            } else {
                EXPECT_EQ(store.GetString(key), std::get<std::string>(*value));
            }
        }
        // The loop looks only at the keys it expects; the count catches any other key that replay
        // brought in.
        EXPECT_EQ(store.Count(), present);
    }

    TempFolder dir_;
};

INSTANTIATE_TEST_SUITE_P(States, PrefsStoreRecovery, ::testing::ValuesIn(JournalStates()),
                         [](const ::testing::TestParamInfo<JournalState>& s) { return s.param.name; });

TEST_P(PrefsStoreRecovery, ReplaysWhatTheDatabaseLacksBeforeServingReads) {
    const std::string path = LayDown();
    {
        LogCapture log;
        auto store = PrefsStore::OpenFile(path);
        ASSERT_TRUE(store->IsPersistent());
        // Read straight after the open, so the replay must be complete when OpenFile returns.
        ExpectValues(*store);
        const char* warning = GetParam().warning;
        if (*warning != '\0') {
            EXPECT_EQ(log.Count(LogLevel::Warning), 1);
            // In both cases that warn, the damage lies in the first journal, and the warning has
            // to name that file.
            EXPECT_TRUE(log.Has(LogLevel::Warning, path + ".journal"));
            EXPECT_TRUE(log.Has(LogLevel::Warning, warning));
        } else {
            EXPECT_TRUE(log.Records().empty());
        }
    }
    // Closed, the store applied the replayed changes and dropped the journals.
    EXPECT_FALSE(fs::exists(path + ".journal"));
    // The second open has only the database to go by. It must give the same values without a
    // warning, even where the journal was damaged.
    LogCapture log;
    auto store = PrefsStore::OpenFile(path);
    ExpectValues(*store);
    EXPECT_TRUE(log.Records().empty());
}

// A change made after the replay, killed while the database lacks it and maybe the replayed records too,
// outranks every one of them.
TEST_P(PrefsStoreRecovery, ChangesAfterTheReplayOutrankTheReplayedRecords) {
    const std::string path = LayDown();
    const int status = RunInChild([&] {
        LogCapture log;
        auto store = PrefsStore::OpenFile(path);
        WriteLock lock(path);
        // The change must get a higher number than the replayed records. With 21 in the journal, a
        // new change numbered 21 or lower could lose to the old record, or be skipped as applied,
        // at the next open.
        store->SetString("a", "changed after the replay");
        raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    auto store = PrefsStore::OpenFile(path);
    EXPECT_EQ(store->GetString("a"), "changed after the replay");
    for (const auto& [key, value] : GetParam().expected) {
        // "a" was changed by the child. For the other keys presence is enough here, as the test
        // above compares their values.
        if (key == "a") continue;
        EXPECT_EQ(store->HasKey(key), value.has_value()) << key;
    }
}

}  // namespace
}  // namespace engine

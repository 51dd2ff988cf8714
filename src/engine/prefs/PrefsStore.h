#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/PrefsJournal.h"

namespace engine {

// How far the store's files may grow before they are folded in or started over.
struct PrefsLogLimits {
    // The store's writer folds the database's write-ahead log into the database file once the log holds
    // this many pages (4 KiB each), off the game thread; the log then starts over with the next batch.
    int32_t checkpointPages = 500;
    // A journal that holds this many bytes is swapped for the other one as soon as the writer has
    // applied and emptied that other one.
    int64_t journalSwitchBytes = 1 << 20;
};

// Durable key-value store of the player's preferences; reads come from memory. A setter appends one
// record of the change to a journal beside the database ("<path>.journal", and "<path>.journal-2" in
// turn) and hands the change to a writer thread of the store's own, which applies changes to SQLite in
// batches. An in-memory store (tests, or when no database can be had) behaves the same without the
// disk. Used from the main thread only (the writer never touches values); one store per file (opening
// a file that a store of this process has open takes it over, see OpenFile).
class PrefsStore {
public:
    static std::unique_ptr<PrefsStore> OpenInMemory();
    // Opens or creates the database file. A file that SQLite reads and finds damaged or not ours
    // (corrupt, wrong schema, not SQLite) is moved aside to "<path>.broken-<unix seconds>" and kept; one
    // warning names both paths and a fresh database starts in its place. A file that cannot be opened at
    // all (no permission, too many open files) is left untouched: one error says why, and the returned
    // store keeps the preferences in memory for this run. So does any other failure to make a database.
    // Changes in the journals that the database does not hold yet are replayed before it returns. A
    // store of this process that has the file open lets go of it first: it writes what it holds and goes
    // on in memory.
    static std::unique_ptr<PrefsStore> OpenFile(const std::string& path, const PrefsLogLimits& limits = {});

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;

    void SetInt(std::string_view key, int32_t value);
    void SetLong(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Every key, in byte order.
    std::vector<std::string> Keys() const;
    size_t Count() const;

    // Every change is already safe from a killed process when its setter returns (the journal holds it);
    // this waits until the writer has applied every change, folds the log into the main file, syncs it
    // and empties the log and the journals, which makes the changes safe from a power cut too. It waits
    // for the disk: call it at natural pauses (going to the background, quitting), not every frame.
    void Save();

    // True when changes reach a database file.
    bool IsPersistent() const { return writer_ != nullptr; }
    // The database file behind the store; empty for an in-memory store.
    const std::string& Path() const;

private:
    class Database;
    class Writer;
    using Value = PrefsValue;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    PrefsStore();
    // Writes what the writer holds, stops it and goes on in memory (another store takes the file over).
    void LetGoOfFile();
    void Put(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key, const char* wanted) const;

    // Values as last written; the database only ever confirms them, so reads never wait on disk.
    ValueMap values_;
    // Absent for an in-memory store.
    std::unique_ptr<Writer> writer_;
    // "<key> as <type>" for every wrong-typed read already logged, so a read every frame logs once.
    mutable std::set<std::string, std::less<>> warnedReads_;
};

}  // namespace engine

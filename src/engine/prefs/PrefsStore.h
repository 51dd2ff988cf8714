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

namespace engine {

// How long the database's write-ahead log may grow, in pages (4 KiB each). A thread of the store's own
// folds the log into the database file every `checkpointPages`, and the log starts over once a fold
// finishes between two changes. Only a log that still reaches `limitPages` (changes written back to back,
// leaving that thread no moment to finish) makes the change that took it there wait until the log is
// folded in, so the log never outgrows `limitPages` and one change.
struct PrefsLogLimits {
    int32_t checkpointPages = 500;
    int32_t limitPages = 4000;
};

// Durable key-value store of the player's preferences: each change is written through to SQLite at once;
// reads come from memory. An in-memory store (tests, or when no database can be had) behaves the same
// without the disk. Used from the main thread only (the store's checkpoint thread never touches values).
//
// Types: an integer key (set by SetInt or SetLong; one key space), a float key or a string key. A key read
// through a getter of another type reads as that getter's default, with one warning per key and type;
// GetInt of a 64-bit value keeps its low 32 bits, like a cast.
class PrefsStore {
public:
    static std::unique_ptr<PrefsStore> OpenInMemory();
    // Opens or creates the database file. A file that SQLite reads and finds damaged or not ours
    // (corrupt, wrong schema, not SQLite) is moved aside to "<path>.broken-<unix seconds>" and kept; one
    // warning names both paths and a fresh database starts in its place. A file that cannot be opened at
    // all (no permission, too many open files) is left untouched: one error says why, and the returned
    // store keeps the preferences in memory for this run. So does any other failure to make a database.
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

    // Every change is already safe from a killed process when its setter returns; this also folds the log
    // into the main file, syncs it and empties the log, which makes the changes safe from a power cut too.
    // It waits for the disk: call it at natural pauses (going to the background, quitting), not every
    // frame.
    void Save();

    // True when changes reach a database file.
    bool IsPersistent() const { return database_ != nullptr; }
    // The database file behind the store; empty for an in-memory store.
    const std::string& Path() const;

private:
    class Database;
    using Value = std::variant<int64_t, float, std::string>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    explicit PrefsStore(std::unique_ptr<Database> database);
    void Put(std::string_view key, Value value);
    template <typename T>
    const T* Find(std::string_view key, const char* wanted) const;

    // Values as last written; the database only ever confirms them, so reads never wait on disk.
    ValueMap values_;
    // Absent for an in-memory store.
    std::unique_ptr<Database> database_;
    // "<key> as <type>" for every wrong-typed read already logged, so a read every frame logs once.
    mutable std::set<std::string, std::less<>> warnedReads_;
};

}  // namespace engine

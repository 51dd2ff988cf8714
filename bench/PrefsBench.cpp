// What one preference change costs with write-through to SQLite, beside the same change on the in-memory
// store, and what a read costs (always from memory). The store holds 200 keys, about what the game keeps.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 200;
// A save record as the game writes it: one flat JSON object rewritten whole on every change.
const std::string kRecord(300, 'r');

void Fill(engine::PrefsStore& store) {
    for (int i = 0; i < kKeys; ++i)
        store.SetString("record" + std::to_string(i), kRecord);
}

// A temporary folder for the benchmark's database, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lanekeep-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
    bool Ok() const { return !path_.empty(); }

private:
    std::string path_;
};

void RunSetString(benchmark::State& state, engine::PrefsStore& store) {
    Fill(store);
    std::string value = kRecord;
    int64_t n = 0;
    for (auto _ : state) {
        value[0] = static_cast<char>('a' + (n++ % 26));
        store.SetString("record100", value);
    }
}

void BM_SetStringFileStore(benchmark::State& state) {
    TempDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    auto store = engine::PrefsStore::OpenFile(dir.File("prefs.db"));
    if (!store->IsPersistent()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    RunSetString(state, *store);
}
BENCHMARK(BM_SetStringFileStore);

void BM_SetStringMemoryStore(benchmark::State& state) {
    auto store = engine::PrefsStore::OpenInMemory();
    RunSetString(state, *store);
}
BENCHMARK(BM_SetStringMemoryStore);

void BM_GetString(benchmark::State& state) {
    auto store = engine::PrefsStore::OpenInMemory();
    Fill(*store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetString("record100"));
}
BENCHMARK(BM_GetString);

}  // namespace

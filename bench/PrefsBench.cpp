// What one preference change costs the game thread in the SQLite store (one journal append and a hand-over
// to the store's writer thread, which applies batches to the database meanwhile), per write (median, 99th
// percentile, maximum and mean, in microseconds), at three store sizes, beside the whole-file JSON
// rewrite a simpler store would do on every change (with and without fsync before the rename). Also what
// a change costs the in-memory store and what a read costs (always from memory).
//
// Every write puts a 300-byte value under a key spread over the whole store, the size of a save record
// the game rewrites whole on every change. "wal_kib" is the size the database's log reached, and
// "journal_kib" the size of both journals, when the last write returned.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWrites = 3000;
constexpr size_t kValueBytes = 300;
// A JSON rewrite of the largest store writes 6 MB; fewer rewrites of the big stores keep the volume
// written the same at every size (about 180 MB) without changing what one costs.
constexpr int64_t kJsonBytesPerRun = int64_t{kWrites} * 200 * static_cast<int64_t>(kValueBytes);

std::string KeyOf(int64_t index) {
    return "record" + std::to_string(index);
}

// Spreads consecutive writes over the store (a stride coprime with every store size used).
int64_t KeyIndex(int64_t write, int64_t keys) {
    return (write * 7919) % keys;
}

// A temporary folder for the benchmark's files, removed afterwards.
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

// Involuntary context switches of the calling thread so far: the scheduler took the processor away.
int64_t Preemptions() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

// Per-write times of one run, reported as counters in microseconds; the run's own time is their mean.
// On a shared machine the scheduler can take the processor away in the middle of a write for a few
// milliseconds; "max_kept_cpu_us" is the longest write that kept it (blocking waits of its own count),
// "preempted" the number of writes that did not.
class WriteTimes {
public:
    explicit WriteTimes(int64_t writes) { seconds_.reserve(static_cast<size_t>(writes)); }

    template <typename Write>
    void Time(benchmark::State& state, Write write) {
        const int64_t preemptionsBefore = Preemptions();
        const Clock::time_point start = Clock::now();
        write();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        seconds_.push_back(seconds);
        state.SetIterationTime(seconds);
        if (Preemptions() != preemptionsBefore) {
            ++preempted_;
        } else {
            maxKeptCpu_ = std::max(maxKeptCpu_, seconds);
        }
    }

    void Report(benchmark::State& state) {
        if (seconds_.empty()) return;
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        double total = 0;
        for (double s : sorted)
            total += s;
        const auto at = [&](double fraction) {
            const auto index = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
            return sorted[index] * 1e6;
        };
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = sorted.back() * 1e6;
        state.counters["mean_us"] = total / static_cast<double>(sorted.size()) * 1e6;
        state.counters["max_kept_cpu_us"] = maxKeptCpu_ * 1e6;
        state.counters["preempted"] = static_cast<double>(preempted_);
    }

private:
    std::vector<double> seconds_;
    double maxKeptCpu_ = 0;
    int64_t preempted_ = 0;
};

// The value of write `n`: the same size every time, different bytes.
void Vary(std::string& value, int64_t n) {
    value[0] = static_cast<char>('a' + n % 26);
    value[1] = static_cast<char>('a' + (n / 26) % 26);
}

void BM_SqliteStoreWrite(benchmark::State& state) {
    const int64_t keys = state.range(0);
    TempDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string path = dir.File("prefs.db");
    auto store = engine::PrefsStore::OpenFile(path);
    if (!store->IsPersistent()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    std::string value(kValueBytes, 'r');
    for (int64_t i = 0; i < keys; ++i)
        store->SetString(KeyOf(i), value);
    // The store as a game finds it after a pause: everything written, the log folded in.
    store->Save();

    WriteTimes times(state.max_iterations);
    int64_t n = 0;
    for (auto _ : state) {
        const std::string key = KeyOf(KeyIndex(n, keys));
        Vary(value, n++);
        times.Time(state, [&] { store->SetString(key, value); });
    }
    times.Report(state);
    const auto kib = [](const std::string& file) {
        std::error_code ec;
        const auto bytes = fs::file_size(file, ec);
        return ec ? 0.0 : static_cast<double>(bytes) / 1024.0;
    };
    state.counters["wal_kib"] = kib(path + "-wal");
    state.counters["journal_kib"] = kib(path + ".journal") + kib(path + ".journal-2");
}
BENCHMARK(BM_SqliteStoreWrite)
    ->ArgName("keys")
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(kWrites)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The whole store as one JSON object, rewritten to a temporary file and renamed over the old one on every
// change, optionally synced before the rename.
void BM_JsonFileRewrite(benchmark::State& state) {
    const int64_t keys = state.range(0);
    const bool sync = state.range(1) != 0;
    TempDir dir;
    if (!dir.Ok()) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string path = dir.File("prefs.json");
    const std::string temporary = path + ".tmp";
    std::string value(kValueBytes, 'r');
    nlohmann::json document = nlohmann::json::object();
    for (int64_t i = 0; i < keys; ++i)
        document[KeyOf(i)] = value;

    bool failed = false;
    const auto rewrite = [&] {
        const std::string text = document.dump();
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            failed = true;
            return;
        }
        failed |= write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size());
        if (sync) failed |= fsync(fd) != 0;
        failed |= close(fd) != 0;
        failed |= rename(temporary.c_str(), path.c_str()) != 0;
    };
    rewrite();

    WriteTimes times(state.max_iterations);
    int64_t n = 0;
    for (auto _ : state) {
        const std::string key = KeyOf(KeyIndex(n, keys));
        Vary(value, n++);
        times.Time(state, [&] {
            document[key] = value;
            rewrite();
        });
    }
    if (failed) {
        state.SkipWithError("cannot write the JSON file");
        return;
    }
    times.Report(state);
}

// One registration per store size, since the number of rewrites depends on it.
const bool kJsonRewritesRegistered = [] {
    for (const int64_t keys : {200, 2000, 20000}) {
        benchmark::RegisterBenchmark("BM_JsonFileRewrite", BM_JsonFileRewrite)
            ->ArgNames({"keys", "fsync"})
            ->Args({keys, 0})
            ->Args({keys, 1})
            ->Iterations(kJsonBytesPerRun / (keys * static_cast<int64_t>(kValueBytes)))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

void BM_SetStringMemoryStore(benchmark::State& state) {
    auto store = engine::PrefsStore::OpenInMemory();
    std::string value(kValueBytes, 'r');
    for (int64_t i = 0; i < 200; ++i)
        store->SetString(KeyOf(i), value);
    int64_t n = 0;
    for (auto _ : state) {
        Vary(value, n++);
        store->SetString("record100", value);
    }
}
BENCHMARK(BM_SetStringMemoryStore);

void BM_GetString(benchmark::State& state) {
    auto store = engine::PrefsStore::OpenInMemory();
    for (int64_t i = 0; i < 200; ++i)
        store->SetString(KeyOf(i), std::string(kValueBytes, 'r'));
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetString("record100"));
}
BENCHMARK(BM_GetString);

}  // namespace

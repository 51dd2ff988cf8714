// How long the game takes from its start to the home panel, headless.
//
// The game's managers are singletons that live for the whole process, so a start cannot be repeated in
// one process: BM_StartToHomePanel runs the executable (`lanekeep --headless --frames 120`) as a child
// process and times it from the launch to the log line that follows the home panel's opening
// ("start-up: grey screen"); the counter to_exit_ms is the time to the end of the run. "first_start"
// gives each run a fresh data folder (a new player: the saved game is made), "again" keeps the one a
// first run made. It runs the lanekeep built beside this benchmark and, when LANEKEEP_BASELINE names
// another build of it (today's, say), that one in the same run.
//
// What can be repeated in one process is measured there too: BM_LoadPlaceholderBundle loads the bundle
// of placeholder art that every panel preloads, with its shapes drawn at each load as before ("today")
// and found ready after the first load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/render/ShapeSprite.h"
#include "engine/scene/JsonFields.h"
#include "engine/ui/UiComponents.h"

extern char** environ;

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr const char* kHomePanelLine = "start-up: grey screen";

struct Timing {
    double toHomePanel = -1.0;
    double toExit = -1.0;
};

// Runs the executable once and reads its log from stderr as it comes.
Timing RunOnce(const std::string& executable, const std::string& dataDir, bool fresh) {
    std::error_code ec;
    if (fresh) std::filesystem::remove_all(dataDir, ec);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> args = {executable, "--headless", "--frames",   "120",
                                     "--seed",   "7",          "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    Timing timing;
    if (spawned != 0) {
        close(pipeFds[0]);
        return timing;
    }
    std::string pending;
    char buffer[4096];
    for (;;) {
        pollfd readable{pipeFds[0], POLLIN, 0};
        // A child that hangs is stopped after ten seconds.
        if (poll(&readable, 1, 10000) <= 0) {
            kill(child, SIGKILL);
            break;
        }
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        if (timing.toHomePanel < 0.0 && pending.find(kHomePanelLine) != std::string::npos)
            timing.toHomePanel = std::chrono::duration<double>(Clock::now() - start).count();
        if (pending.size() > 4096) pending.erase(0, pending.size() - 256);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    timing.toExit = std::chrono::duration<double>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) timing.toHomePanel = -1.0;
    return timing;
}

void BM_StartToHomePanel(benchmark::State& state, std::string executable, bool fresh) {
    if (executable.empty() || access(executable.c_str(), X_OK) != 0) {
        state.SkipWithError(("no executable at '" + executable + "'").c_str());
        return;
    }
    const std::string dataDir =
        (std::filesystem::temp_directory_path() / ("lanekeep-startbench-" + std::to_string(getpid())))
            .string();
    if (!fresh) RunOnce(executable, dataDir, true);
    double toExit = 0.0;
    for (auto _ : state) {
        const Timing timing = RunOnce(executable, dataDir, fresh);
        if (timing.toHomePanel < 0.0) {
            state.SkipWithError("the home panel did not open (or the game failed)");
            break;
        }
        state.SetIterationTime(timing.toHomePanel);
        toExit += timing.toExit;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    if (state.iterations() > 0)
        state.counters["to_exit_ms"] = toExit * 1000.0 / static_cast<double>(state.iterations());
    state.SetLabel(executable);
}

// The shape loader as it was: every load draws every shape again.
std::vector<std::shared_ptr<Asset>> LoadShapeDrawnEachTime(const AssetLoadContext& context) {
    const LoadContext where{context.folder + "/bundle.json", context.info->name};
    ShapeSpec desc = ShapeSpecFromJson(context.info->entry, where);
    desc.name = context.info->name;
    std::shared_ptr<Sprite> sprite = MakeShapeSprite(desc);
    return {sprite->Texture(), sprite};
}

// Arg: 0 draws the shapes at each load (today), 1 finds them drawn.
void BM_LoadPlaceholderBundle(benchmark::State& state) {
    ContentRoot::Locate();
    RegisterUiComponents();
    const bool today = state.range(0) == 0;
    if (today) AssetLoaders::Register("shape", LoadShapeDrawnEachTime);
    // The first load of the cached path draws them; the benchmark times the loads after it.
    if (!today) AssetBundle::LoadFromFile("multi/normalaltas");
    size_t assets = 0;
    for (auto _ : state) {
        const std::shared_ptr<AssetBundle> bundle = AssetBundle::LoadFromFile("multi/normalaltas");
        if (!bundle) {
            state.SkipWithError("no bundle multi/normalaltas");
            break;
        }
        assets = bundle->AllAssets().size();
    }
    AssetLoaders::Register("shape", LoadShapeAsset);
    state.counters["assets"] = static_cast<double>(assets);
    state.SetLabel(today ? "today: drawn at each load" : "drawn once");
}
BENCHMARK(BM_LoadPlaceholderBundle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    std::vector<std::pair<std::string, std::string>> builds = {{"this_build", LANEKEEP_EXE}};
    if (const char* baseline = std::getenv("LANEKEEP_BASELINE")) builds.emplace_back("baseline", baseline);
    for (const bool fresh : {true, false}) {
        for (const auto& [name, executable] : builds) {
            const std::string title = "BM_StartToHomePanel/" + name + (fresh ? "/first_start" : "/again");
            benchmark::RegisterBenchmark(title.c_str(), BM_StartToHomePanel, executable, fresh)
                ->UseManualTime()
                ->Iterations(15)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

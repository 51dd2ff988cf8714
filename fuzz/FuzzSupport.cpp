/*
 * Prepares the process state that the harnesses share: a scratch folder, scripted services, and
 * either the installed modules or a fully started game. Both set-up paths switch to scripted
 * services before any engine or game start-up, and both end by opening the fonts. Static flags
 * make repeated calls return at once, so the state is built once and then carried over from input
 * to input. A start that fails aborts the process.
 */
#include "FuzzSupport.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "engine/text/FontLibrary.h"
#include "game/GameBootstrap.h"
#include "game/GameInstall.h"

namespace fuzz {

namespace fs = std::filesystem;

QuietLog::QuietLog() {
    // The capture lasts as long as this object, so a harness keeps it as a local for the whole of
    // one input.
    if (getenv("LANEKEEP_FUZZ_LOG") == nullptr) capture_.emplace();
}

namespace {

struct Scratch {
    std::string path;
    Scratch() {
        const std::string base =
            fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
        // mkdtemp overwrites the six X's in place with a unique suffix, so the pattern must be a
        // writable string, and it holds the real path only after the call. Processes running side
        // by side thus get separate folders.
        std::string pattern = base + "/lanekeep-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            perror("mkdtemp");
            abort();
        }
        path = pattern;
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of a destructor during
        // process exit.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& ScratchDir() {
    // Created on the first call and destroyed at normal exit. An abort skips static destructors,
    // so the folder then stays behind.
    static Scratch scratch;
    return scratch.path;
}

std::string WriteScratchFile(const std::string& relativePath, std::string_view text) {
    const fs::path path = fs::path(ScratchDir()) / relativePath;
    fs::create_directories(path.parent_path());
    // Truncation matters because harnesses reuse the same file names: a shorter input must not
    // keep the tail of a longer one before it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

namespace {

// Scripted device services in the scratch folder, a scripted clock and HTTP client: a run of a
// harness never depends on the machine, the time of day or the network.
void UseScriptedServices() {
    engine::ContentRoot::Locate();
    auto device = std::make_unique<engine::ScriptedDeviceServices>();
    device->SetPersistentDataPath(ScratchDir() + "/data");
    engine::Application::Use(std::move(device));
    engine::Clocks::UseScripted(engine::DateTime(2026, 3, 14, 9, 30, 0, engine::DateTimeKind::Utc),
                                engine::TimeSpan::FromHours(8));
    engine::Http::Use(std::make_unique<engine::ScriptedHttpClient>());
}

}  // namespace

void OpenFontsOnce() {
    QuietLog quiet;
    engine::FontLibrary::Default();
}

void InstallGameOnce() {
    static bool installed = false;
    if (installed) return;
    // Set before the work starts, so a later call returns even if this one did not finish.
    installed = true;
    QuietLog quiet;
    UseScriptedServices();
    engine::PlayerPrefs::Use(engine::PrefsStore::OpenInMemory());
    engine::Settings::Load(engine::ContentRoot::Path(), ScratchDir() + "/data");
    // A fixed seed, so that a fresh process starts from the same random state each time.
    engine::Random::InitState(12345);
    InstallGame();
    engine::World& world = engine::World::Current();
    engine::SceneFiles::Install(world.Scenes());
    world.Scenes().CreateScene("Fuzz");
    OpenFontsOnce();
}

void StartGameOnce() {
    // Serves both as the run-once guard and as the loop's stop condition; it turns true only when
    // the active scene is "Main".
    static bool inMain = false;
    if (inMain) return;
    QuietLog quiet;
    UseScriptedServices();
    GameStartOptions options;
    options.dataDir = ScratchDir() + "/data";
    options.seed = 12345;
    options.scripted = true;
    if (GameBootstrap::Start(options) != GameStart::Ready) {
        fprintf(stderr, "fuzz: the game did not start (content at %s)\n",
                engine::ContentRoot::Path().c_str());
        abort();
    }
    engine::World& world = engine::World::Current();
    // Scene changes happen while the world steps, so the start is driven frame by frame, with a
    // limit that turns a stuck start into an abort instead of a hang.
    for (int frame = 0; frame < 600 && !inMain; ++frame) {
        world.Step();
        const engine::Scene* active = world.Scenes().ActiveScene();
        inMain = active != nullptr && active->Name() == "Main";
    }
    if (!inMain) {
        fprintf(stderr, "fuzz: the main scene did not take over within 600 frames\n");
        abort();
    }
    world.Step();  // the main scene's objects start in its first frame
    OpenFontsOnce();
}

}  // namespace fuzz

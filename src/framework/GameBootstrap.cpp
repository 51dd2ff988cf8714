/*
 * Takes the process from start options to a loaded first scene in one pass. Start locates the
 * content, installs the device, HTTP and preference services as one set, scripted or desktop, then
 * loads the settings, seeds the random generator, registers modules and components, and loads
 * scene 0. The order matters: preferences and settings need the data path that the installed
 * device service reports, and component names must be known before scenes that use them are read.
 */
#include "framework/GameBootstrap.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "framework/EngineSetup.h"
#include "framework/GameComponents.h"

using namespace engine;

namespace {

// Unknown answers both an empty text and an unsupported one, so Start checks for an empty option
// itself before it warns.
SystemLanguage LanguageOption(const std::string& language) {
    if (language == "zh") return SystemLanguage::ChineseSimplified;
    if (language == "en") return SystemLanguage::English;
    return SystemLanguage::Unknown;
}

}  // namespace

bool GameBootstrap::Start(const GameStartOptions& options) {
    const bool contentFound = ContentRoot::Locate(options.contentDir);
    if (!options.language.empty() && LanguageOption(options.language) == SystemLanguage::Unknown) {
        Log::Warning("--language expects zh or en; using the system's language");
    }

    if (options.scripted) {
        auto device = std::make_unique<ScriptedDeviceServices>();
        device->SetPersistentDataPath(options.dataDir);
        if (LanguageOption(options.language) != SystemLanguage::Unknown) {
            device->SetLanguage(LanguageOption(options.language));
        }
        Application::Use(std::move(device));
        Http::Use(std::make_unique<ScriptedHttpClient>());
        PlayerPrefs::Use(PrefsStore::OpenInMemory());
    } else {
        // The desktop service reads the language from the locale variables; an explicit choice wins.
        if (options.language == "zh") setenv("LANGUAGE", "zh_CN", 1);
        if (options.language == "en") setenv("LANGUAGE", "en_US", 1);
        Application::Use(std::make_unique<DesktopDeviceServices>(options.dataDir));
        const std::string data = Application::PersistentDataPath();
        // With no data directory, neither the log file nor the preference file is opened here, and
        // start-up goes on.
        if (!data.empty()) {
            Log::OpenFile((std::filesystem::path(data) / "lanekeep.log").string());
            PlayerPrefs::Use(PrefsStore::OpenFile((std::filesystem::path(data) / "prefs.db").string()));
        }
        Http::Use(MakeCurlHttpClient());
    }
    Settings::Load(ContentRoot::Path(), Application::PersistentDataPath());

    // Seed 0 means none was chosen, so the clock's tick count is used. Another value, such as 42,
    // is passed on unchanged, which makes a run repeatable.
    const uint64_t seed =
        options.seed != 0
            ? options.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    InstallEngineModules();
    RegisterGameComponents();
    World& world = World::Current();
    const bool scenesRead = SceneFiles::Install(world.Scenes());
    // An empty scene list is the one condition that ends start-up before a load. Unlocated content
    // or a false from Install still leads to scene 0 and shows only in the result.
    if (world.Scenes().SceneCountInBuildSettings() == 0) {
        Log::Error("no scenes to load");
        return false;
    }
    world.Scenes().LoadScene(0);
    return contentFound && scenesRead;
}

/*
 * Brings the game from its start options to a request for the first scene. The save is read first,
 * then the device, network, ad and preference services are chosen as scripted or desktop ones, and
 * the save is written into the chosen store. Settings, platform classes, the random seed and the
 * game's components follow, and the scene list comes last because loading a scene relies on all of
 * these. A refused save returns early, before any scene is asked for.
 */
#include "game/GameBootstrap.h"

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AdSdk.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/World.h"
#include "framework/LocalizationManager.h"
#include "game/GameInstall.h"
#include "game/StartSave.h"
#include "services/PlatformClasses.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

std::optional<UseLanguage> LanguageOption(const std::string& language) {
    // The match is exact, so "EN" or "zh-CN" gives no language and leads to the warning in Start.
    if (language == "zh") return UseLanguage::Chinese;
    if (language == "en") return UseLanguage::English;
    return std::nullopt;
}

}  // namespace

GameStart GameBootstrap::Start(const GameStartOptions& options) {
    std::optional<StartSave> save;
    if (!options.saveFile.empty()) {
        std::string why;
        // Read before any service is installed, so an unreadable save ends the start with nothing
        // set up.
        save = StartSave::Read(options.saveFile, why);
        if (!save) {
            Log::Error("--save: " + options.saveFile + ": " + why + "; the game does not start");
            return GameStart::SaveRefused;
        }
    }
    // A failure does not stop the start here; it is remembered and turns the final result into
    // ContentMissing.
    const bool contentFound = ContentRoot::Locate(options.contentDir);
    // A language named for the run wins over the player's stored choice, which stays as it is.
    LocalizationManager::runLanguage = LanguageOption(options.language);
    if (!options.language.empty() && !LocalizationManager::runLanguage) {
        Log::Warning("--language expects zh or en; using the stored or the system's language");
    }

    if (options.scripted) {
        auto device = std::make_unique<ScriptedDeviceServices>();
        // The path is set while the concrete device is still at hand, since the next line gives up
        // ownership.
        device->SetPersistentDataPath(options.dataDir);
        Application::Use(std::move(device));
        Http::Use(std::make_unique<ScriptedHttpClient>());
        Ads::Use(std::make_unique<ScriptedAdSdk>());
        PlayerPrefs::Use(PrefsStore::OpenInMemory());
    } else {
        // Must be in place before the data path is asked for on the next line.
        Application::Use(std::make_unique<DesktopDeviceServices>(options.dataDir));
        const std::string data = Application::PersistentDataPath();
        // With no data path, neither the log file nor a store file is opened here.
        if (!data.empty()) {
            Log::OpenFile((std::filesystem::path(data) / "lanekeep.log").string());
            const std::filesystem::path store = std::filesystem::path(data) / "prefs.db";
            // A save never overwrites a game: only a folder without a store takes one.
            std::error_code ec;
            // Comes after the log file is opened, so the refusal can be written there, and before
            // the store is opened. The error_code form returns false on a failed lookup instead of
            // throwing.
            if (save && std::filesystem::exists(store, ec)) {
                Log::Error(
                    "--save: the data folder " + data +
                    " already holds a store (prefs.db); a save seeds only a folder without one, so the "
                    "game does not start");
                return GameStart::SaveRefused;
            }
            PlayerPrefs::Use(PrefsStore::OpenFile(store.string()));
        }
        Http::Use(MakeCurlHttpClient());
        Ads::Use(MakeDesktopAdSdk());
    }
    if (save) {
        // Waits until here because both branches must first have had the chance to choose the
        // store.
        save->WriteTo(PlayerPrefs::Store());
        Log::Info("--save: the store starts from " + options.saveFile + " (" + std::to_string(save->Count()) +
                  " keys)");
    }
    // False only for a scripted run without a scripted clock.
    SDKManager::deviceClockWithoutServer = !options.scripted || options.scriptedClock;
    Settings::Load(ContentRoot::Path(), Application::PersistentDataPath());
    // Has to follow Load, so that this value is set after the loaded ones.
    if (options.scriptedClock) Settings::Set("time.url", "");
    // The platform's classes: the desktop's local stand-ins, which keep their events in the data folder
    // (tests keep none: they read the bridge's calls).
    PlatformBridge::Use(std::make_unique<PlatformBridge>());
    PlatformClasses::InstallDesktop(PlatformBridge::Current(),
                                    options.scripted ? std::string() : Application::PersistentDataPath());

    // A given seed makes the random sequence repeatable; 0 takes the tick count of the steady
    // clock, which differs between runs.
    const uint64_t seed =
        options.seed != 0
            ? options.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(seed);

    // The components must be registered before the first scene is asked for.
    InstallGame();
    World& world = World::Current();
    const bool scenesRead = SceneFiles::Install(world.Scenes());
    // An empty list has no scene 0 to load. A list that was read with errors but still holds
    // scenes goes on.
    if (world.Scenes().SceneCountInBuildSettings() == 0) {
        Log::Error("no scenes to load");
        return GameStart::ContentMissing;
    }
    world.Scenes().LoadScene(0);
    // ContentMissing can thus also be returned with scene 0 already asked for, unlike the return
    // above.
    return contentFound && scenesRead ? GameStart::Ready : GameStart::ContentMissing;
}

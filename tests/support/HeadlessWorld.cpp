#include "support/HeadlessWorld.h"

#include <cstdlib>
#include <filesystem>

#include "engine/content/ContentRoot.h"
#include "engine/content/SceneFiles.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "framework/EngineSetup.h"
#include "framework/GameComponents.h"
#ifdef LANEKEEP_HAS_SDL
#include "engine/backends/sdl/SdlBackend.h"
#endif

using namespace engine;

void HeadlessWorld::SetUp() {
    char pattern[] = "/tmp/lanekeep-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    dataDir_ = dir;

    ContentRoot::Locate();
    auto device = std::make_unique<ScriptedDeviceServices>();
    device->SetPersistentDataPath(dataDir_);
    device_ = device.get();
    Application::Use(std::move(device));
    clock_ = &Clocks::UseScripted(DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(8));
    Http::Use(std::make_unique<ScriptedHttpClient>());
    PlayerPrefs::Use(PrefsStore::OpenInMemory());
    Settings::Load(ContentRoot::Path(), dataDir_);
    Random::InitState(12345);
    Time::Reset();
    Input::Reset();
#ifdef LANEKEEP_HAS_SDL
    SdlBackend::InstallCodecs();
#endif
    InstallEngineModules();
    RegisterGameComponents();
    SceneFiles::Install(World::Current().Scenes());
    World::Current().Scenes().CreateScene("Test");
}

void HeadlessWorld::TearDown() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
}

void HeadlessWorld::StartGame() {
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        Scene* active = world.Scenes().ActiveScene();
        if (active != nullptr && active->Name() == "Main") {
            world.Step();  // the main scene's objects start in its first frame
            return;
        }
    }
    FAIL() << "the main scene did not take over within 600 frames";
}

void HeadlessWorld::RunSeconds(double seconds) {
    const auto frames = static_cast<int32_t>(seconds / World::Current().FixedStep() + 0.5);
    RunFrames(frames);
}

void HeadlessWorld::PressKey(KeyCode key) {
    Input::Queue(InputEvent{InputEvent::Kind::KeyDown, key, {}});
    RunFrames(1);
    Input::Queue(InputEvent{InputEvent::Kind::KeyUp, key, {}});
    RunFrames(1);
}

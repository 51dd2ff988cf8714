/*
 * Swaps the engine's device, clock, HTTP and preferences for scripted or in-memory ones, then
 * builds an empty world on top of them, so a test depends on nothing outside the content folder
 * and its own data folder. The rest are helpers that find UI objects, turn them into screen points
 * and feed input. Input goes through the engine's queue and takes effect only as frames run, so
 * each gesture helper steps the world itself, and a test can check the result as soon as the
 * helper returns.
 */
#include "support/EngineWorld.h"

#include "engine/EngineModules.h"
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
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#ifdef LANEKEEP_HAS_SDL
#include "engine/backends/sdl/SdlBackend.h"
#endif

using namespace engine;

void EngineWorld::SetUp() {
    ContentRoot::Locate();
    auto device = std::make_unique<ScriptedDeviceServices>();
    device->SetPersistentDataPath(DataDir());
    // The raw pointer is taken before the move hands ownership to Application; Device() is valid
    // only while Application keeps this object.
    device_ = device.get();
    Application::Use(std::move(device));
    clock_ = &Clocks::UseScripted(DateTime(2026, 3, 14, 9, 30, 0, DateTimeKind::Utc), TimeSpan::FromHours(8));
    Http::Use(std::make_unique<ScriptedHttpClient>());
    PlayerPrefs::Use(PrefsStore::OpenInMemory());
    Settings::Load(ContentRoot::Path(), DataDir());
    Random::InitState(12345);
    Time::Reset();
    Input::Reset();
#ifdef LANEKEEP_HAS_SDL
    SdlBackend::InstallCodecs();
#endif
    // Install is virtual and runs from SetUp, not from a constructor, so a derived fixture's
    // override is the one called.
    Install();
    SceneFiles::Install(World::Current().Scenes());
    World::Current().Scenes().CreateScene("Test");
}

void EngineWorld::Install() {
    InstallModules();
}

void EngineWorld::RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient that lands just under a whole number
    // loses no frame: 59.9999 gives 60, not 59. At 1/60 s, 0.11 s is 6.6 frames and runs 7.
    const auto frames = static_cast<int32_t>(seconds / World::Current().FixedStep() + 0.5);
    RunFrames(frames);
}

GameObject* EngineWorld::FindAny(const std::string& path) {
    // "Canvas/UI/Panel" splits into the root "Canvas" and the rest "UI/Panel", which is looked up
    // through the root's transform. Without a slash the whole path is the root.
    const size_t slash = path.find('/');
    GameObject* root = Find(path.substr(0, slash));
    if (root == nullptr || slash == std::string::npos) return root;
    Transform* found = root->GetTransform()->Find(path.substr(slash + 1));
    return found != nullptr ? found->GetGameObject() : nullptr;
}

std::string EngineWorld::TextAt(const std::string& path) {
    GameObject* go = Find(path);
    Text* text = go != nullptr ? go->GetComponent<Text>() : nullptr;
    return text != nullptr ? text->GetText() : "<no text at " + path + ">";
}

Vector2 EngineWorld::ScreenCentre(GameObject* target) {
    auto* rect = target != nullptr ? dynamic_cast<RectTransform*>(target->GetTransform()) : nullptr;
    // A null target or one with a plain Transform yields the zero point, not a failure.
    if (rect == nullptr) return {};
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre even when the
    // rectangle is rotated.
    return RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
}

Vector2 EngineWorld::ScreenCentre(const std::string& path) {
    GameObject* target = Find(path);
    // EXPECT rather than ASSERT, because a function that returns a value can't use ASSERT; the
    // test is marked failed but carries on with the zero point.
    EXPECT_NE(target, nullptr) << path;
    return ScreenCentre(target);
}

void EngineWorld::TapAt(Vector2 point) {
    Input::Queue(InputEvent{InputEvent::Kind::PointerDown, KeyCode::None, point});
    RunFrames(1);
    Input::Queue(InputEvent{InputEvent::Kind::PointerUp, KeyCode::None, point});
    RunFrames(1);
}

void EngineWorld::DragBetween(Vector2 from, Vector2 to, int32_t steps) {
    Input::Queue(InputEvent{InputEvent::Kind::PointerDown, KeyCode::None, from});
    RunFrames(1);
    for (int32_t step = 1; step <= steps; ++step) {
        // Starts at 1/steps and ends at exactly 1, so the last move lands on the target before the
        // lift: 4 steps give 0.25, 0.5, 0.75 and 1. With 0 steps the loop and its division are
        // skipped. The whole drag takes steps + 2 frames.
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        Input::Queue(InputEvent{InputEvent::Kind::PointerMove, KeyCode::None, from + (to - from) * t});
        RunFrames(1);
    }
    Input::Queue(InputEvent{InputEvent::Kind::PointerUp, KeyCode::None, to});
    RunFrames(1);
}

void EngineWorld::PressKey(KeyCode key) {
    Input::Queue(InputEvent{InputEvent::Kind::KeyDown, key, {}});
    RunFrames(1);
    Input::Queue(InputEvent{InputEvent::Kind::KeyUp, key, {}});
    RunFrames(1);
}

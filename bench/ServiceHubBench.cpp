// The service hub's share of a frame: one world frame with the hub beside an empty one, and the
// per-frame work of every manager the hub and Global.Update tick (analytics, advertisements,
// attribution, tasks, sign-in, skins, stamina), on a preferences store of 200 keys with the tasks
// loaded and network time present.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/PlayerDate.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceServices.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/GameInstall.h"
#include "meta/SignInManager.h"
#include "meta/SkinManager.h"
#include "meta/TaskManager.h"
#include "meta/VitManager.h"
#include "services/ATManager.h"
#include "services/AdjustManager.h"
#include "services/AnalyzeManager.h"
#include "services/PlatformClasses.h"
#include "services/SDKManager.h"

namespace {

using namespace engine;

// Adjacent literals join into one string: a header row, then ids 0 to 14, with fields split by a
// bar and rows ended by CRLF. Rows 3 and 4 carry two counts split by a semicolon, such as 11;14,
// so the parser meets both forms.
constexpr const char* kTable =
    "id|count|name|description\r\n"
    "0|1|a|a\r\n1|1|a|a\r\n2|1|a|a\r\n3|11;14|a|a\r\n4|18;21|a|a\r\n5|1|a|a\r\n6|1|a|a\r\n7|60|a|a\r\n"
    "8|3|a|a\r\n9|3|a|a\r\n10|2|a|a\r\n11|20|a|a\r\n12|100|a|a\r\n13|500|a|a\r\n14|1|a|a\r\n";

// Holds no fields: the constructor works entirely on process-wide state, which stays in place for
// every benchmark that runs after it.
struct Services {
    Services() {
        Log::SetMinimumLevel(LogLevel::Error);
        ContentRoot::Locate();
        Application::Use(std::make_unique<ScriptedDeviceServices>());
        // 01:00 UTC with an offset of eight hours makes the local time 09:00 on 3 March, the same
        // moment as the task date set below.
        Clocks::UseScripted(DateTime(2025, 3, 3, 1, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(8));
        auto http = std::make_unique<ScriptedHttpClient>();
        Http::Use(std::move(http));
        // The store lives in memory, so the 200 filler keys give it a realistic size without a
        // preferences file.
        PlayerPrefs::Use(PrefsStore::OpenInMemory());
        for (int key = 0; key < 200; ++key)
            PlayerPrefs::SetString("bench.key." + std::to_string(key), std::to_string(key));
        Settings::Load(ContentRoot::Path(), "");
        PlatformBridge::Use(std::make_unique<PlatformBridge>());
        PlatformClasses::InstallDesktop(PlatformBridge::Current(), "");
        Random::InitState(5);
        Time::Reset();
        InstallGame();
        World::Current().Scenes().CreateScene("Bench");
        // The same instant as the scripted clock, in Unix milliseconds, so network time and device
        // time agree.
        SDKManager::Synchronised_time = DateTime(2025, 3, 3, 1, 0, 0, DateTimeKind::Utc).ToUnixMilliseconds();
        TaskManager* tasks = TaskManager::m_Instance();
        tasks->mTaskInfoList = TaskManager::ParseTable(kTable, "TaskConfig");
        tasks->isStartTask = true;
        tasks->mTaskDateTime = DateTime(2025, 3, 3, 9, 0, 0, DateTimeKind::Local);
        PlayerDate::mPlayLevel = 9;
    }
};

// The function-local static is built on the first call only, so whichever benchmark runs first
// pays for the setup, before its timed loop, and the rest share the result.
Services& Setup() {
    static Services services;
    return services;
}

// The baseline: subtract its time from that of BM_HubFrame to get what the hub adds to a frame.
void BM_EmptyFrame(benchmark::State& state) {
    Setup();
    World& world = World::Current();
    for (auto _ : state)
        world.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_HubFrame(benchmark::State& state) {
    Setup();
    GameObject* hub = GameObject::Create(SDKManager::kObjectName);
    hub->AddComponent<SDKManager>();
    World& world = World::Current();
    world.Step();  // the start-up events
    for (auto _ : state)
        world.Step();
    // The library may call this function several times while it settles the iteration count, and
    // the world is shared. Without this, hubs would pile up and later frames would cost more.
    Object::DestroyImmediate(hub);
}
BENCHMARK(BM_HubFrame);

// Calls the managers directly, without a world step, so one iteration is one frame of their work
// alone.
void BM_ManagersTick(benchmark::State& state) {
    Setup();
    AnalyzeManager::m_Instance()->Init({});
    AdjustManager::m_Instance()->Init({});
    // One frame at 60 per second, about 0.0167 s, passed as both time arguments.
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        AnalyzeManager::m_Instance()->Update(dt, dt);
        ATManager::m_Instance()->Update(dt, dt);
        AdjustManager::m_Instance()->Update(dt, dt);
        TaskManager::m_Instance()->Update(dt, dt);
        SignInManager::m_Instance()->Update(dt, dt);
        SkinManager::m_Instance()->Update(dt, dt);
        VitManager::m_Instance()->OnlineReduceVit();
    }
}
BENCHMARK(BM_ManagersTick);

}  // namespace

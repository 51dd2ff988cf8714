/*
 * Runs the main scene from one component. Awake must come before Start, because Start opens a
 * panel through the panel manager that Global's Init prepares. In each frame the managers advance
 * first, and only then are the test keys, the Escape key and the coin report timer handled.
 * Screenshots and the web time request outlast the call that starts them: the first continues as a
 * coroutine, the second in a reply callback.
 */
#include "framework/GameMain.h"

#include <filesystem>

#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeManager.h"
#include "data/CombatData.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WriteProblem.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ScreenCapture.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/FpsManager.h"
#include "framework/Global.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"
#include "meta/VitManager.h"
#include "services/AnalyzeManager.h"
#include "services/SDKManager.h"

using namespace engine;

// Update asks this every frame, so a change of either flag takes effect without a restart.
bool GameMain::ShortcutsAllowed() {
    return PlayerDate::mIsShowInfo || debugShortcuts;
}

void GameMain::Awake() {
    Time::SetTargetFrameRate(60);
    // The play span of this run starts now: the pause and quit hooks add the seconds since this stamp
    // to the stored play time, so an unset stamp would count every second since 1970.
    NewCompositeManager::m_Instance()->intoGameTier = Utils::GetNowTimeStampSeconds();
    Log::Info("start-up: managers");
    Global::m_Instance()->Init({});
    Log::Info("start-up: stamina");
    VitManager::m_Instance()->IntiCurrentVit();
    Log::Info("start-up: balance values");
    CombatData::m_Instance()->LevelDataInfo();
    Log::Info("start-up: adaptive difficulty");
    LevelIncreNumManager::m_Instance()->SetLevelPercent();
    Log::Info("start-up: screen resolution");
    // Managers reached through Instance() may be absent; the null test then skips just that step
    // and start-up continues.
    if (FpsManager* fps = FpsManager::Instance()) fps->StartGameJudgeChange();
    Log::Info("start-up: network time request");
    if (SDKManager* hub = SDKManager::Instance()) hub->SNTIME();
    // The mark is stored before the event is reported, so later launches read 1 and skip this
    // block. ClearAllDate removes the mark along with all other preferences, after which the next
    // start counts as a new user again.
    if (PlayerPrefs::GetInt("user_new") == 0) {
        PlayerPrefs::SetInt("user_new", 1);
        Log::Info("start-up: new user");
        AnalyzeManager::m_Instance()->User_New();
    }
    AnalyzeManager::m_Instance()->User_Load("200");
}

void GameMain::Start() {
    Log::Info("start-up: first run");
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->CustomEvent("KVL_Count", "");
        hub->GAevent("KVL_Count");
    }
    PlayerDate::EventValueKVLStart();
    // The callback asks for the current home panel when it runs instead of capturing a pointer
    // now, so it does nothing if no panel exists at that moment.
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_CompoundPanel", true,
                                            [] {
                                                if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current())
                                                    home->HideAnim();
                                            },
                                            1.0f, true, {"false", "false"});
    Log::Info("start-up: grey screen");
    GreySetManager::m_Instance()->IntiGreyInfo();
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    const int32_t hall = scenes->GetSceneId(PlayerDate::mPlayLevel);
    Log::Info("start-up: hall scene " + std::to_string(hall));
    scenes->ChangeHallScene(hall);
    // Comes last, after the home panel has been requested and the hall scene chosen.
    if (TutorialManager::m_Instance()->isTutorial) {
        Log::Info("start-up: tutorial");
        TutorialManager::m_Instance()->StartGame();
    }
}

void GameMain::Update() {
    Global::m_Instance()->Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    if (ShortcutsAllowed()) {
        if (Input::GetKeyDown(KeyCode::P)) {
            if (SDKManager* hub = SDKManager::Instance())
                hub->GameLevelKey(300, PlayerDate::mMaxLvl, "88000");
        }
        if (Input::GetKeyDown(KeyCode::M)) StartCoroutine(CaptureScreen());
    }
    ExitGame();
    SendCoinEvent();
}

// Escape asks before leaving. The hint panel is opened only when it is not active, so a second
// press reuses it, and its pointer is fetched after OpenUI because it may not have existed before.
// PauseGame is called whether or not a panel was found.
void GameMain::ExitGame() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current()) hint->ShowExitGamePanel();
    if (panels->CheckIsActive("KUI_CompoundPanel")) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
    }
    ModeLogicManager::m_Instance()->PauseGame();
}

// Adds up frame times and starts again from 0 without keeping the excess: 29.99 s plus a frame of
// 0.02 s gives 30.01 s, the report goes out and 0.01 s is dropped. Intervals are therefore 30 s or
// slightly longer.
void GameMain::SendCoinEvent() {
    mSendCoinEventTime += Time::DeltaTime();
    if (mSendCoinEventTime >= 30.0f) {
        PlayerDate::SendEveryDayEventCoin();
        mSendCoinEventTime = 0.0f;
    }
}

void GameMain::ScreenShot() {
    StartCoroutine(CaptureScreen());
}

Routine GameMain::CaptureScreen() {
    const std::string path =
        (std::filesystem::path(Application::PersistentDataPath()) / "lastss.jpg").string();
    Log::Info(path);
    std::error_code ec;
    // Removing the previous picture first keeps a failed capture from leaving an old one that
    // looks new. The error-code overload does not throw when the file is missing or locked.
    std::filesystem::remove(path, ec);
    // These waits make the function span frames, so it has to be started with StartCoroutine.
    co_await WaitForEndOfFrame();
    co_await NextFrame();
    if (!ScreenCapture::WritePng(path)) {
        Log::Warning("screenshot: no picture written to " + path + " (" +
                     (ImageCodec::CanEncode() ? WriteProblem(path, "the PNG encoder failed")
                                              : std::string("this build has no PNG encoder")) +
                     ")");
    }
}

void GameMain::ClearAllDate() {
    PlayerPrefs::DeleteAll();
}

// The "r" pattern is the form of an HTTP Date header: weekday, day, month, year, time and GMT. On
// failure gmtTime keeps its old value, so callers must test the result first.
bool GameMain::GMTStrParse(const std::string& gmtStr, DateTime& gmtTime) {
    const std::optional<DateTime> parsed = DateTime::ParseExact(gmtStr, "r");
    if (!parsed) return false;
    gmtTime = *parsed;
    return true;
}

void GameMain::GetBeijingTime(std::function<void(std::optional<DateTime>)> done) {
    const std::string url = Settings::GetString("time.headUrl", "");
    // The lambda takes ownership of `done`, because this function can return before the reply
    // arrives.
    Http::Client().Head(url, [done = std::move(done)](const HttpResponse& reply) {
        std::optional<DateTime> result;
        auto date = reply.headers.find("date");
        DateTime parsed;
        // A failed request, a missing header or an unreadable date leaves the result empty, and
        // `done` is still called with it. The added hours can change the date: 20:30 GMT becomes
        // 04:30 on the next day.
        if (reply.ok && date != reply.headers.end() && GMTStrParse(date->second, parsed))
            result = parsed.AddHours(8);
        if (done) done(result);
    });
}

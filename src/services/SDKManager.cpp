#include "services/SDKManager.h"

#include "data/PlayerDate.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CanvasDontDestoryOnLoad.h"
#include "framework/CheckTouch.h"
#include "services/ATManager.h"
#include "services/AnalyzeManager.h"

using namespace engine;

void SDKManager::Awake() {
    OrvelSington<SDKManager>::Awake();
    Object::DontDestroyOnLoad(GetGameObject());
    PlayerDate::Init();
    // The first touch ever is reported once; the watcher removes itself after it.
    if (PlayerDate::isEventValueFirstTouch) {
        GameObject* watcher = GameObject::Create("CheckTouch");
        watcher->AddComponent<CheckTouch>();
        watcher->AddComponent<CanvasDontDestoryOnLoad>();
    }
}

void SDKManager::Update() {
    const float dt = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    AnalyzeManager::m_Instance()->Update(dt, unscaled);
    ATManager::m_Instance()->Update(dt, unscaled);
    syTime_ += dt;
    if (syTime_ >= maxSyTime) {
        syTime_ = 0.0f;
        SNTIME();
    }
}

void SDKManager::SNTIME() {
    // The time service is any web server: the Date header of its reply to a HEAD request is the time.
    const std::string url = Settings::GetString("time.headUrl", "");
    const Ref<SDKManager> self(this);
    if (url.empty()) {
        if (!deviceClockWithoutServer) return;
        // Delivered at the next frame like a server's reply: callers set up ATC after asking.
        MainThread::Post([self] {
            if (self) self->ReceiveNetworkTime(DateTime::UtcNow().ToUnixMilliseconds());
        });
        return;
    }
    Http::Client().Head(url, [self, url](const HttpResponse& reply) {
        if (!self) return;
        if (!reply.ok) {
            self->NetworkTimeFailed(url, reply.error.empty() ? "no reply" : reply.error);
            return;
        }
        auto date = reply.headers.find("date");
        if (date == reply.headers.end()) {
            self->NetworkTimeFailed(
                url, "the reply (status " + std::to_string(reply.status) + ") has no Date header");
            return;
        }
        const std::optional<DateTime> parsed = DateTime::ParseExact(date->second, "r");
        if (!parsed) {
            self->NetworkTimeFailed(url, "unreadable Date header '" + date->second + "'");
            return;
        }
        self->failureLogged_ = false;
        // The header's clock time is GMT; reading it as local time would shift it by the time zone.
        self->ReceiveNetworkTime(DateTime::SpecifyKind(*parsed, DateTimeKind::Utc).ToUnixMilliseconds());
    });
}

void SDKManager::NetworkTimeFailed(const std::string& url, const std::string& reason) {
    if (failureLogged_) return;
    failureLogged_ = true;
    Log::Warning("network time: " + url + " gave no time: " + reason +
                 "; date-bound features wait until it answers");
}

void SDKManager::ReceiveNetworkTime(int64_t milliseconds) {
    // Whole seconds: the clock texts and stamps are built on them.
    Synchronised_time = milliseconds / 1000 * 1000;
    PlayerDate::OnNetworkTime();
    if (ATC) ATC();
}

void SDKManager::GAevent(const std::string& eventID) {
    Log::Info("analytics: event " + eventID);
}

void SDKManager::GALevelevent(const std::string& eventID, const std::string& label) {
    Log::Info("analytics: event " + eventID + " label " + label);
}

void SDKManager::CustomEvent(const std::string& /*_strCode*/, const std::string& /*_strValue*/) {}

void SDKManager::SendButtonEvent(const std::string& name) {
    SDKManager* hub = Instance();
    if (hub == nullptr) return;
    hub->CustomEvent("Button_1:" + name, "");
    hub->GAevent("Button_1_" + name);
}

void SDKManager::EventComplete(DataStatisticsType /*type*/, const std::string& /*_strUserName*/,
                               const std::string& /*_level*/) {}

void SDKManager::SendSaveFighting() {}

void SDKManager::StartCompoundGameVideoName() {}

void SDKManager::EndGameVideoName() {}

void SDKManager::GameLevelKey(int32_t level, int32_t /*cardLevel*/, const std::string& /*coinCount*/) {
    PlayerDate::mPlayLevel = level;
    PlayerPrefs::SetInt("GameLevelKey", 1);
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_QuitPanel", true, nullptr, 1.0f, true, {});
}

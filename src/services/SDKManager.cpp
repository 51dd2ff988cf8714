/*
 * Starts and ticks the analytics, advertisement and attribution managers, keeps the network time
 * and handles the platform's messages. Awake loads the player's records and the paid codes before
 * it registers for messages; Update then asks for the time again whenever sytime reaches
 * maxSyTime. A requested time goes from SNTIME through NetworkTimeArrived, which drops replies
 * older than the one applied, to ReceiveNetworkTime. Platform messages pass one name and size
 * check before they reach a handler, and some of them set fields that later messages read. A gift
 * code is paid by CDKEYCallBack, which records its id in paidCodes_ and in the preferences first.
 */
#include "services/SDKManager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "battle/GameModeManager.h"
#include "battle/interface/KUI_HintPanel.h"
#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Http.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CanvasDontDestoryOnLoad.h"
#include "framework/CheckTouch.h"
#include "home/KUI_CompoundPanel.h"
#include "services/ATManager.h"
#include "services/AdjustManager.h"
#include "services/AnalyzeManager.h"
#include "services/PlatformClasses.h"

using namespace engine;

namespace {

// The value is the ids in the order they were paid, each followed by a semicolon, such as
// "a1;b2;". LoadPaidCodes reads this form and CDKEYCallBack writes it, so the two must change
// together.
constexpr const char* kPaidCodesKey = "CdkeyPaidIds";
// NetworkTimeArrived compares the source with this text to see that the device clock itself
// failed, so the clock is not tried a second time for the same request.
constexpr const char* kDeviceClockSource = "the device clock";
// The paid exchange codes kept; the oldest are forgotten beyond this (a code is never redeemed twice by
// the platform anyway; this list guards against a repeated reply).
constexpr size_t kMaxPaidCodes = 256;

// The number of a decimal coin text, for comparing two of them: digits only, leading zeros dropped.
std::optional<std::string> Digits(const std::string& text) {
    // An empty text or one of more than 40 characters counts as no number. Coins stay text
    // throughout, so an amount larger than a 64-bit integer can still be compared.
    if (text.empty() || text.size() > 40) return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // DigitsLess looks at the length first, so without this step "007" would count as more than
    // "42". A text of zeros alone has no such position and becomes "0".
    const size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : text.substr(first);
}

// Both texts must come from Digits. Without leading zeros the longer number is the larger, so
// "9999" is less than "10000"; at equal length text order is number order, so "66000" is less than
// "88000".
bool DigitsLess(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A member that is missing, null or of the wrong type leaves the field at its default, so one bad
// member does not lose the whole record. An "id" sent as the number 5, for example, stays empty,
// and CDKEYCallBack then refuses the code.
template <typename T>
void Read(const nlohmann::json& object, const char* key, T& field) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return;
    try {
        field = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning(std::string("gift code: the member '") + key + "' has the wrong type; left empty");
    }
}

}  // namespace

// The switch has no default, so a compiler can warn about a kind added without a name. The last
// return covers a number cast to the enum that matches none of them.
const char* TipsTypeName(TipsType type) {
    switch (type) {
        case TipsType::Tips_ClickVideoBtn:
            return "Tips_ClickVideoBtn";
        case TipsType::Tips_PlayVideoFailed:
            return "Tips_PlayVideoFailed";
        case TipsType::Tips_CloseVideoFailed:
            return "Tips_CloseVideoFailed";
        case TipsType::Tips_ClickTaskBtn:
            return "Tips_ClickTaskBtn";
        case TipsType::Tips_ClickSignInBtn:
            return "Tips_ClickSignInBtn";
        case TipsType::Tips_ClickStartTaskBtn:
            return "Tips_ClickStartTaskBtn";
        case TipsType::Tips_ClickReceiveAwardTaskBtn:
            return "Tips_ClickReceiveAwardTaskBtn";
    }
    return "Tips_Unknown";
}

// Success means only that the text was a JSON object: "{}" gives a Date with neither part. Callers
// must test activity and exchangeCode before they use them.
std::optional<Date> Date::Parse(std::string_view text, std::string* why) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is refused by the test below instead of throwing.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (why != nullptr) *why = "not a JSON object";
        return std::nullopt;
    }
    Date date;
    // A part that is present but is not an object is treated like one that is absent.
    if (auto it = root.find("activity"); it != root.end() && it->is_object()) {
        Activity activity;
        Read(*it, "id", activity.id);
        Read(*it, "name", activity.name);
        Read(*it, "beginTime", activity.beginTime);
        Read(*it, "endTime", activity.endTime);
        Read(*it, "status", activity.status);
        date.activity = activity;
    }
    if (auto it = root.find("exchangeCode"); it != root.end() && it->is_object()) {
        ExchangeCode code;
        Read(*it, "id", code.id);
        Read(*it, "deviceId", code.deviceId);
        Read(*it, "exchangeType", code.exchangeType);
        Read(*it, "activityId", code.activityId);
        Read(*it, "code", code.code);
        Read(*it, "useTime", code.useTime);
        Read(*it, "use", code.use);
        Read(*it, "invalidTime", code.invalidTime);
        date.exchangeCode = code;
    }
    return date;
}

// The order matters at the end: the receiver is registered last, so no message is handled before
// the player's records and the paid codes are loaded. A repeated gift-code reply would otherwise
// not be recognised.
void SDKManager::Awake() {
    OrvelSington<SDKManager>::Awake();
    AnalyzeManager::m_Instance()->Init({});
    ATManager::m_Instance()->Init({});
    AdjustManager::m_Instance()->Init({});
    // The analytics SDK: its key is a secret setting, handed over and never logged.
    PlatformBridge& bridge = PlatformBridge::Current();
    if (bridge.GetInstance(PlatformClasses::kAnalyticsSdk)) {
        std::string error;
        bridge.Invoke(
            PlatformClasses::kAnalyticsSdk, "Init",
            {Settings::GetString("analytics.appKey"), Settings::GetString("analytics.channel", "douyin")},
            &error);
        bridge.Invoke(PlatformClasses::kAnalyticsSdk, "SetDebugLog", {std::string("false")}, &error);
        if (!error.empty()) Log::Error("analytics SDK: " + error);
    }
    Object::DontDestroyOnLoad(GetGameObject());
    PlayerDate::Init();
    LoadPaidCodes();
    const Ref<SDKManager> self(this);
    // The handler holds a reference and tests it on each message, so one that arrives when the hub
    // is gone is ignored.
    PlatformBridge::SetReceiver(kObjectName, [self](const std::string& method, const BridgeArg& arg) {
        if (self) self->ReceivePlatformMessage(method, arg);
    });
}

// The start-up events wait for the first frame, which puts them after Awake. The managers are
// ticked after the time check and get both the scaled and the unscaled step.
void SDKManager::Update() {
    if (!started_) {
        started_ = true;
        StartUpEvents();
    }
    const float dt = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // This counts scaled time, so while ChangeTimeScale holds the scale at 0 no new time request
    // comes from here. The counter restarts from 0 and drops the overshoot: at the default 30
    // seconds, a sum of 30.02 starts the next wait at 0, not at 0.02.
    sytime += dt;
    if (sytime >= maxSyTime) {
        SNTIME();
        sytime = 0.0f;
    }
    AnalyzeManager::m_Instance()->Update(dt, unscaled);
    ATManager::m_Instance()->Update(dt, unscaled);
    AdjustManager::m_Instance()->Update(dt, unscaled);
}

// The receiver goes first, so no platform message can reach the hub while its managers are
// shutting down.
void SDKManager::OnDestroy() {
    PlatformBridge::RemoveReceiver(kObjectName);
    AnalyzeManager::m_Instance()->Exit();
    ATManager::m_Instance()->Exit();
    AdjustManager::m_Instance()->Exit();
}

void SDKManager::OnApplicationQuit() {
    AdjustManager::m_Instance()->SaveGameTime();
}

void SDKManager::OnApplicationPause(bool paused) {
    if (paused) {
        AdjustManager::m_Instance()->SaveGameTime();
        return;
    }
    IsPause = false;
    // A resume after an ordinary pause must leave the time scale alone; only the pause made by
    // ChangeTimeScale has a noted scale to give back.
    if (timeScalePaused_) ResumeFromTimeScale();
}

void SDKManager::StartUpEvents() {
    AnalyzeManager* analyze = AnalyzeManager::m_Instance();
    analyze->User_Load("1");
    analyze->User_Active(1);
    SNTIME();
    if (PlayerDate::isEventValueFirstStartGame) GAevent("Process_1_Open");
    // The first touch ever is reported once; the watcher removes itself after it.
    if (PlayerDate::isEventValueFirstTouch) {
        GameObject* watcher = GameObject::Create("CheckTouch");
        watcher->AddComponent<CheckTouch>();
        watcher->AddComponent<CanvasDontDestoryOnLoad>();
    }
    PlayerDate::EventValueFirstDayOpenTwoGame();
    // The flag is cleared before sending, so the login is reported once for each time it is set.
    // The label is one more than the stored count: a count of 1 sends the label "2" and also
    // "event_login2".
    if (PlayerDate::mEventValueOpenEveryDay) {
        PlayerDate::mEventValueOpenEveryDay = false;
        GALevelevent("event_login", std::to_string(PlayerDate::mEventValueOpenGame + 1));
        if (PlayerDate::mEventValueOpenGame == 1) GAevent("event_login2");
    }
    mCurLoadPanleType = LoadPanelType::eLoad;
}

// The text has the shape ParseNetworkTimeReply expects, for example "t=1700000000123=", so the
// device clock and the time service share one parser and one set of checks.
std::string SDKManager::DeviceClockReply() {
    return "t=" + std::to_string(DateTime::UtcNow().ToUnixMilliseconds()) + "=";
}

// From "t=1700000000123=" the piece is "1700000000123"; its first 10 digits give 1700000000 and
// the result is 1700000000000, with the 123 milliseconds cut off. Characters after the tenth are
// not checked. The largest result, 9999999999000, fits easily in 64 bits.
std::optional<int64_t> SDKManager::ParseNetworkTimeReply(std::string_view reply, std::string* why) {
    auto fail = [why](const char* reason) -> std::optional<int64_t> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    const size_t first = reply.find('=');
    if (first == std::string_view::npos) return fail("the reply has no '='");
    std::string_view piece = reply.substr(first + 1);
    // The second "=" is optional; without it the piece runs to the end of the text. With it,
    // nothing behind it counts, so "t=17=1700000000" is refused as too short.
    if (const size_t second = piece.find('='); second != std::string_view::npos)
        piece = piece.substr(0, second);
    if (piece.size() < 10) return fail("the time in the reply is shorter than 10 digits");
    int64_t seconds = 0;
    for (char c : piece.substr(0, 10)) {
        if (c < '0' || c > '9') return fail("the time in the reply is not digits");
        seconds = seconds * 10 + (c - '0');
    }
    return seconds * 1000;
}

void SDKManager::SNTIME() {
    if (Application::InternetReachability() == NetworkReachability::NotReachable) {
        NetworkTimeFailed("network time", "the device has no network");
        return;
    }
    const std::string url = Settings::GetString("time.url", "");
    // Numbers start at 1 while lastApplied_ starts at 0, so the first reply is always newer, and 0
    // stays free to mean that no request waits. A number that is taken but never sent does no
    // harm, because only the order is compared.
    const int32_t request = nextRequest_++;
    const Ref<SDKManager> self(this);
    if (url.empty()) {
        if (!deviceClockWithoutServer) return;
        webClient = request;
        // Answered at the next frame like a server's reply: callers set up ATC after asking.
        MainThread::Post([self, request] {
            if (!self) return;
            std::string why;
            const std::optional<int64_t> time = ParseNetworkTimeReply(DeviceClockReply(), &why);
            self->NetworkTimeArrived(request, kDeviceClockSource, time, why);
        });
        return;
    }
    webClient = request;
    HttpRequest get;
    get.url = url;
    get.httpsOnly = true;
    get.maxBodyBytes = kMaxReplyBytes;
    Http::Client().Send(get, [self, request](const HttpResponse& reply) {
        if (!self) return;
        // A reply that never came and one with a status other than 200 both count as failures; the
        // reason is the transport's error, "no reply" when that is empty, or a text such as
        // "status 503".
        if (!reply.ok || reply.status != 200) {
            const std::string why = !reply.ok ? (reply.error.empty() ? std::string("no reply") : reply.error)
                                              : "status " + std::to_string(reply.status);
            self->NetworkTimeArrived(request, "the time service", std::nullopt, why);
            return;
        }
        std::string why;
        const std::optional<int64_t> time = ParseNetworkTimeReply(reply.body, &why);
        self->NetworkTimeArrived(request, "the time service", time, why);
    });
}

// Both ways of asking end here, on success and on failure. A failed request may still supply a
// time, taken from the device clock, and that time then goes through the same order check under
// the request's own number.
void SDKManager::NetworkTimeArrived(int32_t request, const std::string& source,
                                    std::optional<int64_t> milliseconds, const std::string& why) {
    // Only the newest request clears the field. With requests 4 and 5 in flight, the reply to 4
    // leaves webClient at 5, because 5 still waits.
    if (request == webClient) webClient = 0;
    if (!milliseconds) {
        NetworkTimeFailed(source, why);
        // The desktop game keeps a clock without a server: the configured address is used while it
        // answers, the device clock when it does not.
        if (!deviceClockWithoutServer || source == kDeviceClockSource) return;
        std::string unused;
        milliseconds = ParseNetworkTimeReply(DeviceClockReply(), &unused);
        if (!milliseconds) return;
    }
    // Requests are numbered: a late reply of an older request would move the clock back.
    if (request <= lastApplied_) {
        Log::Debug("network time: a reply older than the one applied is dropped");
        return;
    }
    // If reply 5 is applied first, a reply numbered 4 arriving later fails the test above, and so
    // does a second one numbered 5.
    lastApplied_ = request;
    failureLogged_ = false;
    ReceiveNetworkTime(*milliseconds);
}

void SDKManager::NetworkTimeFailed(const std::string& source, const std::string& reason) {
    if (failureLogged_) return;
    failureLogged_ = true;
    Log::Warning("network time: " + source + " gave no time: " + reason +
                 "; date-bound features wait until it answers");
}

// The time is stored before PlayerDate and ATC run, so both see the new value. The division drops
// the fraction: 1700000000987 becomes 1700000000000. ATC is tested first because calling an empty
// std::function throws.
void SDKManager::ReceiveNetworkTime(int64_t milliseconds) {
    // Whole seconds: the clock texts and stamps are built on them.
    Synchronised_time = milliseconds / 1000 * 1000;
    PlayerDate::OnNetworkTime();
    if (ATC) ATC();
}

// An event without a label goes through the same "OnEvent" call as GALevelevent, with an empty
// optional in the label's place. When the SDK is absent, the debug line is the only trace of the
// event.
void SDKManager::GAevent(const std::string& eventID) {
    Log::Debug("analytics: event " + eventID);
    PlatformBridge& bridge = PlatformBridge::Current();
    if (!bridge.GetInstance(PlatformClasses::kAnalyticsSdk)) return;
    std::string error;
    bridge.Invoke(PlatformClasses::kAnalyticsSdk, "OnEvent", {eventID, std::nullopt}, &error);
    if (!error.empty()) Log::Error("analytics SDK: " + error);
}

void SDKManager::GALevelevent(const std::string& eventID, const std::string& label) {
    Log::Debug("analytics: event " + eventID + " label " + label);
    PlatformBridge& bridge = PlatformBridge::Current();
    if (!bridge.GetInstance(PlatformClasses::kAnalyticsSdk)) return;
    std::string error;
    bridge.Invoke(PlatformClasses::kAnalyticsSdk, "OnEvent", {eventID, label}, &error);
    if (!error.empty()) Log::Error("analytics SDK: " + error);
}

void SDKManager::Tips(TipsType tipsType, const std::string& tips) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The panel is opened only when it is not active, and it is looked up after that, since
    // opening may be what creates it. The analytics event below is sent even when the lookup finds
    // no panel.
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current()) hint->ShowHint(tips, HintAnimType::eNetWorkTips);
    GALevelevent("TipsType", TipsTypeName(tipsType));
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

void SDKManager::GameLevelKey(int32_t level, int32_t cardLevel, const std::string& coinCount) {
    // A grant moves the player on, never back: each value becomes the larger of the current and the
    // granted one.
    PlayerDate::mPlayLevel = std::max(PlayerDate::mPlayLevel, level);
    // This must follow the line above, because the highest level is raised to the play level just
    // computed.
    PlayerDate::mEventValueMaxLevel = std::max(PlayerDate::mEventValueMaxLevel, PlayerDate::mPlayLevel);
    // The coins are a minimum and are not added: a player with 100000 who is granted 88000 keeps
    // 100000. When the current text is not a number, a valid grant replaces it. A bad grant leaves
    // the coins alone, but the levels are still raised.
    const std::optional<std::string> granted = Digits(coinCount);
    const std::optional<std::string> current = Digits(PlayerDate::mCoinCount);
    if (!granted) {
        Log::Warning("GameLevelKey: the coins '" + coinCount + "' are not a whole number; coins unchanged");
    } else if (!current || DigitsLess(*current, *granted)) {
        PlayerDate::mCoinCount = *granted;
    }
    PlayerDate::SavePlayLevelData();
    PlayerDate::SaveEventValueMaxLevel();
    PlayerDate::SaveCoinData();
    NewCompositeManager* board = NewCompositeManager::m_Instance();
    // Every entry is raised to at least cardLevel. The shop array may be shorter than the item
    // array, hence the bounds test inside the loop.
    for (size_t i = 0; i < board->itemMaxLevelAry.size(); ++i) {
        board->itemMaxLevelAry[i] = std::max(board->itemMaxLevelAry[i], cardLevel);
        if (i < board->shopItemLevelAry.size())
            board->shopItemLevelAry[i] = std::max(board->shopItemLevelAry[i], cardLevel);
    }
    board->SetItemMaxLevel();
    board->SetShopItemLevel();
    PlayerDate::playjianTaLevel = std::max(PlayerDate::playjianTaLevel, cardLevel);
    PlayerDate::SavePlayJianTaLevel();
    // The spawn button stays two levels behind the cards: a grant of card level 10 raises it to at
    // least 8, and a higher level is kept.
    board->SetSpawnBtnLevel(std::max(board->spawnBtnLevel, cardLevel - 2));
    PlayerPrefs::SetInt("GameLevelKey", 1);
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_QuitPanel", false, nullptr, 1.0f, true, {});
}

// The sound state is noted before muting. If the game was muted already, Is_audio becomes false
// and AudioUp leaves it muted. Two calls in a row would note the first call's own mute as the
// player's choice, so each call needs its AudioUp before the next.
void SDKManager::AudioShut() {
    if (PlayerDate::mIsMute) {
        Is_audio = false;
    } else {
        Is_audio = true;
        PlayerDate::mIsMute = true;
    }
    GameModeManager::m_Instance()->CamreaAudioContro(true);
}

void SDKManager::AudioUp() {
    PlayerDate::mIsMute = !Is_audio;
    GameModeManager::m_Instance()->CamreaAudioContro(false);
}

void SDKManager::ChangeTimeScale() {
    // A second message before the resume must stop here. The lines below would otherwise note a
    // time scale of 0 and a muted sound as the state to return to, and the game would stay frozen
    // and silent.
    if (timeScalePaused_) return;
    // Remembered, so the resume gives back the time scale and sound the advertisement took.
    pausedGameTime_ = Time::Elapsed();
    // This is read before the scale is set to 0. A game running at double speed gets 2 back, not a
    // fixed 1.
    pausedTimeScale_ = Time::TimeScale();
    timeScalePaused_ = true;
    Time::SetTimeScale(0.0f);
    AudioShut();
}

// Clearing the flag makes a repeated call do nothing, so a later change of time scale or sound is
// not overwritten by the old values.
void SDKManager::ResumeFromTimeScale() {
    if (!timeScalePaused_) return;
    timeScalePaused_ = false;
    Time::SetTimeScale(pausedTimeScale_);
    AudioUp();
}

// The list is wider than the messages ReceivePlatformMessage acts on: a listed name without a
// handler passes silently, while an unlisted one is logged and dropped. A new message needs both
// an entry here and a branch there.
bool SDKManager::IsPlatformMessage(std::string_view method) {
    static const std::set<std::string_view> kNames = {"mChatCallBreak",
                                                      "GetGameEnergyConRate",
                                                      "PushCallBack",
                                                      "gainCdkeyCallBreak",
                                                      "CDKEYCallBack",
                                                      "PalyReward",
                                                      "ChangeTimeScale",
                                                      "PlayVideoSucceed",
                                                      "PlayVideoFailed",
                                                      "ShowVideoAdsEvent",
                                                      "CompleteVideoAdsEvent",
                                                      "DownCallBack",
                                                      "GetGameEnergydic",
                                                      "mChatRoom",
                                                      "gainCdkey",
                                                      "CDKEY",
                                                      "LoadVideoToPlay",
                                                      "onLoadRewardFailed",
                                                      "onLoadInterFailed",
                                                      "PlayInter",
                                                      "RewBreaksTimeCnt",
                                                      "ShowInterAdsEvent",
                                                      "SendUpdatePlayer",
                                                      "SendRankingDay",
                                                      "SendRankingTotal",
                                                      "SendRankingSelf",
                                                      "GetSaveFighting",
                                                      "GetSaveControbutionS",
                                                      "GetUpdatePlayer",
                                                      "GetRankingDay",
                                                      "GetRankingTotal",
                                                      "GetRankingSelf"};
    return kNames.count(method) > 0;
}

void SDKManager::ReceivePlatformMessage(const std::string& method, const BridgeArg& arg) {
    if (!IsPlatformMessage(method)) {
        // The name comes from outside and its length is not limited, so at most 64 characters of
        // it go to the log.
        Log::Warning("platform message: unknown method '" + method.substr(0, 64) + "' dropped");
        return;
    }
    if (arg && arg->size() > kMaxMessageBytes) {
        Log::Warning("platform message " + method + ": the argument is larger than " +
                     std::to_string(kMaxMessageBytes) + " bytes; dropped");
        return;
    }
    // A missing argument is handled as an empty text from here on. For messages that only store
    // their text, such as "GetGameEnergyConRate", this clears the earlier value.
    const std::string text = arg.value_or("");
    if (method == "mChatCallBreak") {
        mChatCallBreak(text);
    } else if (method == "GetGameEnergyConRate") {
        getGameString = text;
    } else if (method == "PushCallBack") {
        PlayerDate::isPushEnterGame = true;
    } else if (method == "gainCdkeyCallBreak") {
        gainCdkeyCallBreak(text);
    } else if (method == "CDKEYCallBack") {
        CDKEYCallBack(text);
    } else if (method == "PalyReward") {
        // This notes only the video's name and the pause mark; the time scale is stopped by the
        // separate "ChangeTimeScale" message. The video log lines use the name, so they show the
        // one received last.
        IsPause = true;
        mVideoName = text;
    } else if (method == "ChangeTimeScale") {
        ChangeTimeScale();
    } else if (method == "PlayVideoSucceed") {
        PlayerDate::EventValue_VideoSucceed();
        PlayerDate::EventValue2thdayPlayVideo();
    } else if (method == "PlayVideoFailed") {
        LogVideoEvent("FailedRewardAd_gdt");
    } else if (method == "ShowVideoAdsEvent") {
        LogVideoEvent("ShowRewardAd_gdt");
    } else if (method == "CompleteVideoAdsEvent") {
        LogVideoEvent("CompletedRewardAd_gdt");
    } else if (method == "DownCallBack") {
        std::string why;
        // Only the stored time changes here: PlayerDate::OnNetworkTime and ATC do not run, and the
        // request numbers stay as they are. An equal time is accepted, and while the stored time
        // is still 0 every parsed time is.
        const std::optional<int64_t> time = ParseNetworkTimeReply(text, &why);
        if (!time) {
            Log::Warning("platform message DownCallBack: " + why + "; the time is kept");
        } else if (*time < Synchronised_time) {
            Log::Warning("platform message DownCallBack: a time before the current one is not taken");
        } else {
            Synchronised_time = *time;
        }
    }
    // The other listed names are accepted and ignored.
}

void SDKManager::LogVideoEvent(const std::string& eventType) {
    Log::Info("_strType:" + eventType + "_strSoltId:" + Settings::GetString("ads.slotId") + "_strSoltName：" +
              mVideoName);
}

// This reply is only stored, never paid; CDKEYCallBack does the paying. When parsing fails,
// CdkeyId and codeInfo both keep their earlier values, so they do not drift apart here.
void SDKManager::gainCdkeyCallBreak(const std::string& reply) {
    std::string why;
    std::optional<Date> parsed = Date::Parse(reply, &why);
    if (!parsed) {
        Log::Warning("gift code: the reply is " + why + "; nothing stored");
        return;
    }
    CdkeyId = reply;
    codeInfo = std::move(*parsed);
}

// The stored text ends with a semicolon, so splitting it gives an empty last entry. Removing empty
// entries keeps the empty id out of the set.
void SDKManager::LoadPaidCodes() {
    paidCodes_.clear();
    for (const std::string& id :
         Split(PlayerPrefs::GetString(kPaidCodesKey, ""), ';', SplitOptions::RemoveEmptyEntries))
        paidCodes_.insert(id);
}

// The checks run in a fixed order: readable reply, activity, known name, usable id, not yet paid.
// Only a reply that passes them all is recorded, and the record is written before the payout, so a
// repeated reply finds it. codeInfo is replaced even when nothing is granted.
void SDKManager::CDKEYCallBack(const std::string& reply) {
    std::string why;
    std::optional<Date> parsed = Date::Parse(reply, &why);
    if (!parsed) {
        Log::Warning("gift code: the reply is " + why + "; nothing granted");
        return;
    }
    codeInfo = *parsed;
    if (!parsed->activity) {
        Log::Warning("gift code: the reply has no activity; nothing granted");
        return;
    }
    const std::string& name = parsed->activity->name;
    struct Grant {
        const char* name;
        int32_t level;  // 0: coins only, with the fly
        int32_t cardLevel;
        const char* coins;
    };
    // Names must match exactly, byte for byte. JSON text is UTF-8, so these literals must be UTF-8
    // too or no row is found. Rows with level 0 go to the home screen; the others go to
    // GameLevelKey, so a row with level 10 and "88000" raises the player to at least those values.
    static const Grant kGrants[] = {
        {"活动0", 0, 0, "10000"},    {"活动1", 0, 0, "50000"},     {"活动2", 0, 0, "66000"},
        {"活动3", 10, 10, "88000"},  {"活动4", 20, 15, "188000"},  {"活动5", 30, 20, "666000"},
        {"活动6", 40, 25, "888000"}, {"活动7", 55, 30, "1200000"}, {"活动8", 70, 35, "2200000"}};
    const Grant* grant = nullptr;
    for (const Grant& g : kGrants) {
        if (name == g.name) grant = &g;
    }
    if (grant == nullptr) {
        Log::Info("gift code: activity '" + name.substr(0, 64) + "' grants nothing");
        return;
    }
    const std::string codeId = parsed->exchangeCode ? parsed->exchangeCode->id : std::string();
    // A semicolon would break the stored list: "a;b" would be read back as the two ids "a" and "b"
    // and not be recognised after a restart. With at most 64 characters for each new id, 256 of
    // them and their separators take no more than 16640.
    if (codeId.empty() || codeId.size() > 64 || codeId.find(';') != std::string::npos) {
        Log::Warning("gift code: activity " + name + " has no usable exchange code id; nothing granted");
        return;
    }
    if (paidCodes_.count(codeId) > 0) {
        Log::Info("gift code: activity " + name + " was paid already");
        return;
    }
    Log::Info("gift code: activity " + name);
    paidCodes_.insert(codeId);
    // The list is read again from the preferences instead of being built from paidCodes_, because
    // a set is sorted by text and does not know which id is the oldest.
    std::string stored = PlayerPrefs::GetString(kPaidCodesKey, "");
    std::vector<std::string> ids = Split(stored, ';', SplitOptions::RemoveEmptyEntries);
    ids.push_back(codeId);
    // With 257 ids the end of the erased range is the second entry, so exactly the oldest one
    // goes. The size test is needed because with fewer than 256 ids that position would lie before
    // the beginning.
    if (ids.size() > kMaxPaidCodes) ids.erase(ids.begin(), ids.end() - static_cast<ptrdiff_t>(kMaxPaidCodes));
    stored.clear();
    for (const std::string& id : ids)
        stored += id + ";";
    PlayerPrefs::SetString(kPaidCodesKey, stored);
    if (grant->level == 0) {
        if (auto* home = ABUIManagerDepend::m_Instance()->GetUI<KUI_CompoundPanel>("KUI_CompoundPanel")) {
            home->CDKEYCallBackVivo(grant->coins);
        } else {
            Log::Warning("gift code: activity " + name + " pays on the home screen, which is not open yet");
        }
        return;
    }
    GameLevelKey(grant->level, grant->cardLevel, grant->coins);
}

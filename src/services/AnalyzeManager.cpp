/*
 * Turns game, stage and advertisement reports into JSON texts and hands them to the platform's
 * channel bridge. A reporting method fills an HEEvent, whose pairs hold values already rendered as
 * JSON; Send joins them into text and passes it on through AndroidAnalyze::Call. The bridge object
 * is created on first need, so a report made before Init still finds one. The advertisement
 * reports also have side effects: some ask for a new load through the LoadRewarded and
 * LoadInterstitial hooks, and the two close reports clear the readiness flags in PlayerDate.
 */
#include "services/AnalyzeManager.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformBridge.h"
#include "services/PlatformClasses.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// Accepts an optional minus, digits and an optional fraction, and must consume the whole text.
// "-12.5" and "0.5" pass; "", "-", "+1", ".5", "1." and "1e5" fail and so stay strings in
// TypedValue.
bool IsDecimalNumber(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    const size_t digitsStart = i;
    // The cast matters: isdigit is undefined for negative values, which bytes of UTF-8 text can be
    // where char is signed.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == digitsStart) return false;
    // A leading zero is no JSON number ("007" stays a text).
    if (text[digitsStart] == '0' && i - digitsStart > 1) return false;
    if (i < text.size() && text[i] == '.') {
        const size_t fraction = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == fraction) return false;
    }
    return i == text.size();
}

// The size check keeps a lone quote or bracket from serving as both its own opening and closing
// mark.
bool Enclosed(const std::string& text, char open, char close) {
    return text.size() >= 2 && text.front() == open && text.back() == close;
}

}  // namespace

// Renders a text as a JSON string, including the surrounding quotes. Bytes from 0x20 up, UTF-8
// sequences among them, are copied unchanged apart from the quote and the backslash.
std::string HEEvent::Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (byte < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xf];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Picks the JSON type from the look of the text, testing in order: null, empty, number, boolean,
// array or object, quoted text, plain text. So "12" goes out as the number 12, "007" as a string,
// and the word null like a missing value.
std::string HEEvent::TypedValue(const std::optional<std::string>& value) {
    if (!value || *value == "null") return "null";
    const std::string& text = *value;
    if (text.empty()) return "\"\"";
    if (IsDecimalNumber(text)) return text;
    if (text == "true" || text == "false") return text;
    if (Enclosed(text, '[', ']') || Enclosed(text, '{', '}')) {
        // Only a text that reads as JSON goes in as it is; anything else stays a string, so the object
        // around it always reads.
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        // The parsed value is written out again in compact form, so spacing is lost and object
        // keys come out sorted: {"b": 1, "a": 2} becomes {"a":2,"b":1}. The parse was told not to
        // throw, hence the check for a discarded result.
        if (!parsed.is_discarded())
            return parsed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return Quote(text);
    }
    // One pair of outer quotes, double or single, is stripped before quoting afresh. A caller can
    // use this to keep digits a string: '12' in single quotes goes out as "12", not as a number.
    if (Enclosed(text, '"', '"') || Enclosed(text, '\'', '\'')) return Quote(text.substr(1, text.size() - 2));
    return Quote(text);
}

// Bypasses TypedValue, since the decimal text of an integer is already valid JSON.
HEEvent& HEEvent::Int(const std::string& key, int64_t value) {
    pairs_.emplace_back(key, std::to_string(value));
    return *this;
}

HEEvent& HEEvent::Value(const std::string& key, const std::optional<std::string>& value) {
    pairs_.emplace_back(key, TypedValue(value));
    return *this;
}

// Pairs appear in the order they were added and a repeated key is written twice. Only keys are
// quoted here; quoting the values again would turn numbers into strings. Levels 3 and 4 give
// {"lv1": 3,"lv2": 4} for those two pairs, and no pairs give {}.
std::string HEEvent::ToText() const {
    std::string text = "{";
    for (size_t i = 0; i < pairs_.size(); ++i) {
        if (i > 0) text += ",";
        text += Quote(pairs_[i].first) + ": " + pairs_[i].second;
    }
    return text + "}";
}

// The outcome is kept in jo, which Call tests. The creation guards elsewhere look only for a null
// analyze, so they do not repeat a failed lookup.
AnalyzeManager::AndroidAnalyze::AndroidAnalyze() {
    jo = PlatformBridge::Current().GetInstance(PlatformClasses::kChannelManager);
    if (jo) {
        Log::Info("analytics: the channel bridge is ready");
    } else {
        Log::Error(std::string("analytics: no channel bridge (") + PlatformClasses::kChannelManager +
                   ".getInstance failed); events are lost");
    }
}

// Returns no value without a bridge. A failed call is logged and its result still handed back, so
// callers have to cope with an empty optional.
std::optional<std::string> AnalyzeManager::AndroidAnalyze::Call(
    const std::string& method, const std::vector<std::optional<std::string>>& args) {
    if (!jo) return std::nullopt;
    std::string error;
    BridgeArg result =
        PlatformBridge::Current().Invoke(PlatformClasses::kChannelManager, method, args, &error);
    if (!error.empty()) Log::Error("analytics: " + error);
    return result;
}

void AnalyzeManager::AndroidAnalyze::SetUserLevel(const std::string& level) {
    Call("SetUserLevel", {level});
}

void AnalyzeManager::AndroidAnalyze::SendHEEvent(const std::string& mainParam,
                                                 const std::optional<std::string>& subParam) {
    Call("SendHEEvent", {mainParam, subParam});
}

void AnalyzeManager::AndroidAnalyze::SendAFEvent(const std::string& key, const std::string& param) {
    Call("SendAFEvent", {key, param});
}

std::optional<std::string> AnalyzeManager::AndroidAnalyze::GetUDID() {
    return Call("GetUserUdid", {});
}

void AnalyzeManager::AndroidAnalyze::Register() {
    Call("Register", {});
}

AnalyzeManager::AnalyzeManager() = default;

bool AnalyzeManager::Init(const ParamArray& pParas) {
    // Keeps the object that an earlier report may have created, along with its bridge lookup.
    if (!analyze) analyze = std::make_unique<AndroidAnalyze>();
    analyze->Init();
    return BaseManager<AnalyzeManager>::Init(pParas);
}

// Without extra, the bridge gets a null second argument rather than an empty object. The reward
// flag changes only the debug log line, not what is sent.
void AnalyzeManager::Send(const HEEvent& main, const HEEvent* extra, bool reward) {
    if (!analyze) analyze = std::make_unique<AndroidAnalyze>();
    const std::string mainText = main.ToText();
    const std::optional<std::string> extraText =
        extra != nullptr ? std::optional(extra->ToText()) : std::nullopt;
    if (PlayerDate::mIsShowLogDebug) {
        // The session ids carry the user id: the log shows the rest only.
        std::string shown = mainText + (extraText ? " " + *extraText : std::string());
        // The id is fetched only for the log, and the replacement works on the copy, so the bridge
        // still receives full session ids. The empty check is essential: an empty text is found at
        // every position, and the loop would never end.
        if (const std::optional<std::string> udid = analyze->GetUDID(); udid && !udid->empty()) {
            for (size_t at = shown.find(*udid); at != std::string::npos; at = shown.find(*udid, at))
                shown.replace(at, udid->size(), "<user>");
        }
        Log::Info((reward ? "奖励发放" : "") + shown);
    }
    analyze->SendHEEvent(mainText, extraText);
}

// A set RewardedReady hook takes precedence; the PlayerDate flag counts only without one.
bool AnalyzeManager::IsRewardedReady() const {
    return RewardedReady ? RewardedReady() : PlayerDate::isRewardAdReady;
}

void AnalyzeManager::RequestRewardedLoad() {
    if (LoadRewarded) {
        LoadRewarded();
    } else {
        Log::Debug("analytics: a load of the rewarded placement is asked for");
    }
}

// Goes straight to the bridge's Register and builds no event.
void AnalyzeManager::User_New() {
    if (!analyze) analyze = std::make_unique<AndroidAnalyze>();
    analyze->Register();
}

void AnalyzeManager::User_Load(const std::string& value) {
    HEEvent event;
    event.Value("_ac_type", "user_load").Value("step", value);
    Send(event, nullptr);
}

void AnalyzeManager::User_Guid(const std::string& guidId) {
    HEEvent event;
    event.Value("_ac_type", "user_guid").Value("step", guidId);
    Send(event, nullptr);
}

// Key 1 sends the bare event. Any other key adds gofront, which TypedValue turns into the number
// 1.
void AnalyzeManager::User_Active(int32_t key) {
    HEEvent event;
    event.Value("_ac_type", "user_active");
    if (key != 1) event.Value("gofront", "1");
    Send(event, nullptr);
}

void AnalyzeManager::SetUserLevel(const std::string& level) {
    if (!analyze) analyze = std::make_unique<AndroidAnalyze>();
    analyze->SetUserLevel(level);
}

void AnalyzeManager::UserLevelUp(int32_t oldLevel, int32_t newLevel) {
    HEEvent event;
    event.Value("_ac_type", "lvl_up").Int("lv1", oldLevel).Int("lv2", newLevel);
    Send(event, nullptr);
}

// Joins the device id and the time without a separator. With no device id the time stands alone,
// and an id made only of digits goes out as a number when passed through Value.
std::string AnalyzeManager::GetNewAdsId() {
    if (!analyze) analyze = std::make_unique<AndroidAnalyze>();
    return analyze->GetUDID().value_or("") + std::to_string(SDKManager::Synchronised_time);
}

namespace {

// Supplies the leading pairs shared by the stage events; the callers send them as the main object
// and their details as a separate extra one.
HEEvent StageEvent(const char* subCategory) {
    HEEvent event;
    event.Value("_ac_type", "useraction_unknown_category")
        .Value("category", "stage")
        .Value("sub_category", subCategory);
    return event;
}

// Supplies the leading pairs of the advertisement events. Their callers append the details to this
// same object and send no extra one.
HEEvent AdEvent(const char* subCategory) {
    HEEvent event;
    event.Value("_ac_type", "ad_monetization_show")
        .Value("category", "app_action")
        .Value("sub_category", subCategory);
    return event;
}

}  // namespace

// Texts are typed by Value, so a front_buff of "[1,2]" arrives as an array. Keys are sent letter
// for letter, spelling included, so renaming one changes the data the receiver gets.
void AnalyzeManager::Level_Start(const std::string& play_id, int32_t current_stage,
                                 const std::string& soilder_level, const std::string& front_buff,
                                 int32_t is_restart, int32_t is_adjust) {
    const HEEvent main = StageEvent("stage_start");
    HEEvent extra;
    extra.Value("play_id", play_id)
        .Int("current_stage", current_stage)
        .Value("soilder_level", soilder_level)
        .Value("front_buff", front_buff)
        .Int("is_restart", is_restart)
        .Int("is_adjust", is_adjust);
    Send(main, &extra);
}

void AnalyzeManager::Level_Over(const std::string& play_id, int32_t result, int32_t stage_time, int32_t score,
                                int32_t super_solider_times, int32_t is_retry) {
    const HEEvent main = StageEvent("stage_end");
    HEEvent extra;
    extra.Value("play_id", play_id)
        .Int("result", result)
        .Int("stage_time", stage_time)
        .Int("score", score)
        .Int("super_solider_times", super_solider_times)
        .Int("is_retry", is_retry);
    Send(main, &extra);
}

void AnalyzeManager::AdsSceneExpose(const std::string& main_feature, const std::string& sub_feature) {
    HEEvent event = AdEvent("ad_feature_expose");
    event.Value("main_feature", main_feature).Value("sub_feature", sub_feature);
    Send(event, nullptr);
}

void AnalyzeManager::AdsSceneClick(const std::string& main_feature, const std::string& sub_feature,
                                   const std::string& error_code) {
    HEEvent event = AdEvent("ad_feature_click");
    event.Value("main_feature", main_feature)
        .Value("sub_feature", sub_feature)
        .Value("error_code", error_code);
    Send(event, nullptr);
}

void AnalyzeManager::AdsExposure(const std::string& main_scene, const std::string& sub_scene,
                                 const std::string& reward_type, const std::string& reward_name,
                                 const std::string& reward_num) {
    std::string adState = "1";
    // Readiness is asked twice, before and after the load request. Ready gives state 1 and error
    // 0; not ready gives state 0 and error 2, unless the request makes the placement ready at
    // once, when the error is 0 beside state 0.
    if (!IsRewardedReady()) {
        RequestRewardedLoad();
        adState = "0";
    }
    const std::string errorCode = IsRewardedReady() ? "0" : "2";
    HEEvent event = AdEvent("ad_button_expose");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("ad_state", adState)
        .Value("error_code", errorCode)
        .Value("reward_type", reward_type)
        .Value("reward_name", reward_name)
        .Value("reward_num", reward_num);
    Send(event, nullptr);
}

// ad_state and error_code are reported as the caller gives them; the readiness check here only
// decides whether to ask for a load.
void AnalyzeManager::AdsClick(const std::string& main_scene, const std::string& sub_scene,
                              const std::string& ad_session_id, const std::string& reward_type,
                              const std::string& reward_name, const std::string& reward_num,
                              const std::string& ad_state, const std::string& error_code) {
    if (!IsRewardedReady()) RequestRewardedLoad();
    HEEvent event = AdEvent("ad_button_click");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("ad_session_id", ad_session_id)
        .Value("ad_state", ad_state)
        .Value("reward_type", reward_type)
        .Value("reward_name", reward_name)
        .Value("reward_num", reward_num)
        .Value("error_code", error_code);
    Send(event, nullptr);
}

void AnalyzeManager::AdsVideoStart(const std::string& main_scene, const std::string& sub_scene,
                                   const std::string& ad_session_id, const std::string& reward_type,
                                   const std::string& reward_name, const std::string& reward_num,
                                   const std::string& ad_source) {
    HEEvent event = AdEvent("ad_start");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("reward_type", reward_type)
        .Value("reward_name", reward_name)
        .Value("reward_num", reward_num)
        .Value("ad_session_id", ad_session_id)
        .Value("ad_type", "reward_video")
        .Value("ad_source", ad_source);
    Send(event, nullptr);
}

void AnalyzeManager::AdsVideoClose(const std::string& main_scene, const std::string& sub_scene,
                                   const std::string& ad_session_id, const std::string& reward_type,
                                   const std::string& reward_name, const std::string& reward_num,
                                   const std::string& /*ad_source*/, const std::string& ad_result,
                                   const std::string& error_code) {
    // Cleared before the load request, so that a hook which sets the flag at once is not
    // overwritten.
    PlayerDate::isRewardAdReady = false;
    RequestRewardedLoad();
    HEEvent event = AdEvent("ad_close");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("reward_type", reward_type)
        .Value("reward_name", reward_name)
        .Value("reward_num", reward_num)
        .Value("ad_session_id", ad_session_id)
        .Value("ad_type", "reward_video")
        .Value("ad_result", ad_result)
        .Value("error_code", error_code);
    Send(event, nullptr);
}

// Leaves the readiness flag and loading alone; AdsVideoClose handles both. A get_reward of "true"
// goes out as a boolean.
void AnalyzeManager::AdsVideoReward(const std::string& main_scene, const std::string& sub_scene,
                                    const std::string& ad_session_id, const std::string& reward_type,
                                    const std::string& reward_name, const std::string& reward_num,
                                    const std::string& ad_source, const std::string& ad_result,
                                    const std::string& get_reward) {
    HEEvent event = AdEvent("get_reward");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("reward_type", reward_type)
        .Value("reward_name", reward_name)
        .Value("reward_num", reward_num)
        .Value("ad_session_id", ad_session_id)
        .Value("ad_type", "reward_video")
        .Value("ad_source", ad_source)
        .Value("ad_result", ad_result)
        .Value("get_reward", get_reward);
    Send(event, nullptr, true);
}

void AnalyzeManager::InterstitialStart(const std::string& main_scene, const std::string& sub_scene,
                                       const std::string& ad_session_id, const std::string& ad_source) {
    HEEvent event = AdEvent("ad_start");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("ad_type", "interstitial")
        .Value("ad_session_id", ad_session_id)
        .Value("ad_source", ad_source);
    Send(event, nullptr);
}

void AnalyzeManager::InterstitialClose(const std::string& main_scene, const std::string& sub_scene,
                                       const std::string& ad_session_id, const std::string& ad_result,
                                       const std::string& error_code) {
    // Same order as for the rewarded placement: clear first, then load, so an immediate result
    // survives. Without a hook the request is only logged, and the close event is sent either way.
    PlayerDate::isInsertAdReady = false;
    if (LoadInterstitial) {
        LoadInterstitial();
    } else {
        Log::Debug("analytics: a load of the interstitial placement is asked for");
    }
    HEEvent event = AdEvent("ad_close");
    event.Value("main_scene", main_scene)
        .Value("sub_scene", sub_scene)
        .Value("ad_type", "interstitial")
        .Value("ad_session_id", ad_session_id)
        .Value("ad_result", ad_result)
        .Value("error_code", error_code);
    Send(event, nullptr);
}

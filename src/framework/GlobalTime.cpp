// The clock part of Global: the game clock that follows network time, the conversions between
// date-times and stamp texts, the countdown texts and the persistent counters.
#include <charconv>
#include <string>
#include <system_error>
#include <unordered_set>

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/TimeSpan.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/Global.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr int32_t kSecondsPerDay = 86400;
constexpr int32_t kSecondsPerHour = 3600;
constexpr int32_t kSecondsPerMinute = 60;

// The parts of a countdown, by integer division as the countdown texts have always shown them.
struct DurationParts {
    int32_t d;
    int32_t h;
    int32_t m;
    int32_t s;
};

DurationParts Split(int32_t t) {
    DurationParts p{};
    p.d = t / kSecondsPerDay;
    p.h = t / kSecondsPerHour - 24 * p.d;
    p.m = t / kSecondsPerMinute - 60 * (t / kSecondsPerHour);
    p.s = t - 60 * (t / kSecondsPerMinute);
    return p;
}

// Stamps come from DateTimeToStamp or the network-time field, so anything else is a corrupt record.
// Each distinct bad text is logged once, because clock readers run every frame.
void WarnBadStamp(const std::string& text, const char* operation) {
    static std::unordered_set<std::string> warned;
    if (warned.insert(text).second) {
        Log::Warning(std::string("Global.") + operation + ": stamp '" + text +
                     "' is not a decimal integer in range; using 0");
    }
}

// The stamp's value times `ticksPerUnit`, or 0 for a text that is not a decimal integer (a leading
// minus is accepted so that stamps of dates before the epoch read back) or that leaves the tick range.
int64_t StampTicks(const std::string& text, int64_t ticksPerUnit, const char* operation) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    int64_t ticks = 0;
    if (text.empty() || error != std::errc() || end != last ||
        __builtin_mul_overflow(value, ticksPerUnit, &ticks)) {
        WarnBadStamp(text, operation);
        return 0;
    }
    return ticks;
}

// Creates the counter as 0 when it is missing, so that it exists from the first read on.
void CreateIntKey(const std::string& key) {
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 0);
}

constexpr const char* kAdDoubleKey = "guanggaoShuangbei";

}  // namespace

DateTime Global::GetCurDateTime() {
    if (PlayerDate::mIsShowInfo) return DateTime::Now();
    return StampToDateTime(ToText(SDKManager::Synchronised_time));
}

bool Global::CheckServerTime() {
    return Application::InternetReachability() == NetworkReachability::NotReachable ||
           SDKManager::Synchronised_time == 0;
}

DateTime Global::LocalEpoch() {
    return DateTime(DateTime::kUnixEpochTicks, DateTimeKind::Utc).ToLocalTime();
}

DateTime Global::StampToDateTime(const std::string& timeStamp) {
    return LocalEpoch().AddTicks(StampTicks(timeStamp, TimeSpan::kTicksPerMillisecond, "StampToDateTime"));
}

DateTime Global::StampToDateTime1(const std::string& timeStamp) {
    return LocalEpoch().AddTicks(StampTicks(timeStamp, TimeSpan::kTicksPerSecond, "StampToDateTime1"));
}

std::string Global::DateTimeToStamp(const DateTime& now) {
    return ToText((now - LocalEpoch()).Ticks() / TimeSpan::kTicksPerMillisecond);
}

int32_t Global::DateDiff(const DateTime& curDate, const DateTime& startDate) {
    return (curDate.Date() - startDate.Date()).Days();
}

std::string Global::FormatIntToStringDate(int32_t time) {
    const DurationParts p = Split(time);
    if (time >= kSecondsPerDay) return FormatComposite("{0:D2}:{1:D2}:{2:D2}:{3:D2}", {p.d, p.h, p.m, p.s});
    return FormatComposite("{0:D2}:{1:D2}", {p.m, p.s});
}

std::string Global::FormatIntToStringDateBoxValue(int32_t time) {
    const DurationParts p = Split(time);
    if (time >= kSecondsPerDay) return FormatComposite("{0:D2}{1:D2}{2:D2}", {p.d, p.h, p.m});
    if (p.h != 0) return FormatComposite("{0:D2}:{1:D2}:{2:D2}", {p.h, p.m, p.s});
    if (p.m != 0) return FormatComposite("{0:D2}:{1:D2}", {p.m, p.s});
    return FormatComposite("{0:D2}", {p.s});
}

std::string Global::FormatIntToStringDateValue(int32_t time) {
    const DurationParts p = Split(time);
    if (time >= kSecondsPerDay) return FormatComposite("{0:D2}天{1:D2}时{2:D2}分", {p.d, p.h, p.m});
    if (p.h != 0) return FormatComposite("{0:D2}时:{1:D2}分:{2:D2}秒", {p.h, p.m, p.s});
    if (p.m != 0) return FormatComposite("{0:D2}分:{1:D2}秒", {p.m, p.s});
    return FormatComposite("{0:D2}秒", {p.s});
}

std::string Global::FormatIntToStringDateValueTask(int32_t time) {
    const DurationParts p = Split(time);
    if (time >= kSecondsPerDay) return FormatComposite("{0:D}天{1:D}时{2:D}分", {p.d, p.h, p.m});
    if (p.h != 0) {
        // An hour with seconds but no minutes still shows "0分", so the seconds are not read as minutes.
        if (p.s != 0) return FormatComposite("{0:D}时{1:D}分{2:D}秒", {p.h, p.m, p.s});
        if (p.m != 0) return FormatComposite("{0:D}时{1:D}分", {p.h, p.m});
        return FormatComposite("{0:D}时", {p.h});
    }
    if (p.m != 0) {
        if (p.s != 0) return FormatComposite("{0:D}分{1:D}秒", {p.m, p.s});
        return FormatComposite("{0:D}分", {p.m});
    }
    return FormatComposite("{0:D}秒", {p.s});
}

int32_t Global::guanggaoShuangbei() {
    CreateIntKey(kAdDoubleKey);
    return PlayerPrefs::GetInt(kAdDoubleKey);
}

void Global::guanggaoShuangbei(int32_t value) {
    // Assigning counts uses: the value is added. The sum wraps like the 32-bit counter it has always been.
    const int64_t sum = static_cast<int64_t>(guanggaoShuangbei()) + value;
    PlayerPrefs::SetInt(kAdDoubleKey, static_cast<int32_t>(sum));
}

void Global::AllNum(const std::string& key) {
    CreateIntKey(key);
}

void Global::SetAllNum(const std::string& key, int32_t vanle) {
    PlayerPrefs::SetInt(key, vanle);
}

void Global::CopyClipboardContent() {
    if (!Settings::Has("contact.phone")) {
        Log::Warning(
            "Global.CopyClipboardContent: the setting 'contact.phone' is not set; copying an empty text");
    }
    Application::SetClipboard(Settings::GetString("contact.phone"));
    Log::Info("Global.CopyClipboardContent: clipboard now holds '" + Application::Clipboard() + "'");
}

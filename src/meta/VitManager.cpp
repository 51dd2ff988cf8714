/*
 * Holds the player's stamina, pays a gain for time away and adds refills while the game runs.
 * IntiCurrentVit comes first: it settles the tuning, creates missing keys, loads the value and
 * then calls OnlineIntiVit for the offline gain. OnApplicationQuit stores the leave stamp that the
 * next OnlineIntiVit consumes, and OnlineReduceVit counts the periods in between. A gain is set in
 * memory and then written to the store, as two separate calls. A leave stamp of 0 means there is
 * no absence to pay for.
 */
#include "meta/VitManager.h"

#include <climits>
#include <cmath>
#include <memory>
#include <set>

#include <nlohmann/json.hpp>

#include "battle/ShakeCamera.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

// These strings name saved data: renaming one makes existing saves look as if the value had never
// been stored.
constexpr const char* kCurrentVit = "currentVit";
constexpr const char* kAccumulateVit = "accumulateVit";
constexpr const char* kReckonTime = "reckonTime";
constexpr const char* kOutLineVitTime = "OutLineVitTime";

// Logs once per key that a stored value is not of the kind the rules read.
void ReportBadKey(const std::string& key, const std::string& fallback) {
    // The refill reads its keys again and again while the game runs, so without this set one bad
    // value would fill the log.
    static std::set<std::string> reported;
    if (reported.insert(key).second)
        Log::Warning("stamina: stored '" + key + "' is not a number; read as " + fallback);
}

// An int key that exists but holds another kind reads as the default both ways.
int32_t ReadInt(const char* key, int32_t fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    // Reading with two opposite defaults tells a bad value from a real one. A key of another kind
    // returns INT32_MIN and then INT32_MAX; a stored INT32_MIN comes back the same both times and
    // is accepted.
    const int32_t low = PlayerPrefs::GetInt(key, INT32_MIN);
    if (low == INT32_MIN && PlayerPrefs::GetInt(key, INT32_MAX) == INT32_MAX) {
        ReportBadKey(key, std::to_string(fallback));
        return fallback;
    }
    return low;
}

void ShowVitOnBar() {
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->ShowVitIcon();
}

// Switches the per-frame refill through the flag on ShakeCamera; without an instance nothing
// changes.
void Counting(bool on) {
    if (ShakeCamera* tick = ShakeCamera::Instance()) tick->IsCanJiSuan = on;
}

}  // namespace

// Sets the same seven fields as ApplyTuning, so it fully replaces whatever tuning was there. Both
// intervals are in seconds: one step for every 300 s, away or online.
void VitManager::BuiltInTuning() {
    MaxVit = 80;
    TimeQuantum = 300.0f;
    onlineTimeNum = 300;
    offvaule = 1;
    reduce = 5;
    increasevalue = 1;
    adIncrease = 15;
}

bool VitManager::ApplyTuning(const VitInfoJosn& info) {
    // The whole record is checked before the first assignment, so a refused one leaves no mix of
    // old and new values. A zero offline interval would otherwise become a divisor in
    // OnlineIntiVit; a zero cost or gain is allowed.
    if (info.offlineInterval <= 0 || info.increaseInterval <= 0 || info.defaultEnergy <= 0 ||
        info.levelReduce < 0 || info.offlineValue < 0 || info.increaseValue < 0 || info.adIncrease < 0) {
        Log::Warning(
            "stamina: tuning with a non-positive interval or cap or a negative value ignored; "
            "built-in tuning");
        return false;
    }
    // The record's intervals are in minutes and the fields in seconds, so 5 becomes 300.
    TimeQuantum = static_cast<float>(info.offlineInterval) * 60.0f;
    onlineTimeNum = static_cast<int64_t>(info.increaseInterval) * 60;
    MaxVit = info.defaultEnergy;
    offvaule = info.offlineValue;
    reduce = info.levelReduce;
    increasevalue = info.increaseValue;
    adIncrease = info.adIncrease;
    return true;
}

void VitManager::ReadCachedTuning() {
    VitInfoJosn cached;
    // Converted to minutes so that ApplyTuning can check the cache by the same rules. A cached 299
    // s becomes 4 and passes, and the exact 299 is put back below; anything under 60 s becomes 0
    // and leads to the built-in tuning.
    cached.offlineInterval = PlayerPrefs::GetInt("eTimeQuantum") / 60;
    cached.increaseInterval = PlayerPrefs::GetInt("eonlineTimeNum") / 60;
    cached.defaultEnergy = PlayerPrefs::GetInt("eMaxVit");
    cached.offlineValue = PlayerPrefs::GetInt("eoffvaule");
    cached.levelReduce = PlayerPrefs::GetInt("ereduce");
    cached.increaseValue = PlayerPrefs::GetInt("eincreasevalue");
    cached.adIncrease = PlayerPrefs::GetInt("eadIncrease");
    if (!ApplyTuning(cached)) {
        BuiltInTuning();
        return;
    }
    // The cache holds seconds; keep them exactly.
    TimeQuantum = static_cast<float>(PlayerPrefs::GetInt("eTimeQuantum"));
    onlineTimeNum = PlayerPrefs::GetInt("eonlineTimeNum");
}

// IntiCurrentVit takes the presence of "eTimeQuantum" as the sign that a cache exists, so the
// seven keys belong together and are written as one set.
void VitManager::WriteCachedTuning() {
    PlayerPrefs::SetInt("eTimeQuantum", static_cast<int32_t>(TimeQuantum));
    PlayerPrefs::SetInt("eonlineTimeNum", static_cast<int32_t>(onlineTimeNum));
    PlayerPrefs::SetInt("eMaxVit", MaxVit);
    PlayerPrefs::SetInt("eoffvaule", offvaule);
    PlayerPrefs::SetInt("ereduce", reduce);
    PlayerPrefs::SetInt("eincreasevalue", increasevalue);
    PlayerPrefs::SetInt("eadIncrease", adIncrease);
}

void VitManager::IntiCurrentVit() {
    // Starting from the built-in values means that a branch which finds nothing usable still ends
    // with a complete tuning.
    BuiltInTuning();
    if (type == Modetypes::kestrun) {
        const SDKManager* hub = SDKManager::Instance();
        const std::string text = hub != nullptr ? hub->getGameString : std::string();
        // True means that network time is not usable. Only then is the cache read; with network
        // time, an unreadable text leads to the built-in tuning and not to the cache.
        if (GetNetWorkTime()) {
            if (PlayerPrefs::HasKey("eTimeQuantum")) ReadCachedTuning();
        } else if (!text.empty()) {
            // The false argument turns parse exceptions off, so bad text gives a discarded value.
            // This result is used only to check the form; GetServeInfo parses the text again for
            // each member.
            const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_discarded() || !parsed.is_object()) {
                Log::Warning("stamina: the tuning text is not a JSON object; built-in tuning");
            } else {
                VitInfoJosn info;
                info.defaultEnergy = GetServeInfo("defaultEnergy");
                info.increaseValue = GetServeInfo("increaseValue");
                info.levelReduce = GetServeInfo("levelReduce");
                info.offlineValue = GetServeInfo("offlineValue");
                info.adIncrease = GetServeInfo("adIncrease");
                info.increaseInterval = GetServeInfo("increaseInterval");
                info.offlineInterval = GetServeInfo("offlineInterval");
                if (ApplyTuning(info)) {
                    WriteCachedTuning();
                } else {
                    BuiltInTuning();
                }
            }
        }
    }
    // A new player starts with full stamina, which is why the cap must be settled before this
    // line.
    if (!PlayerPrefs::HasKey(kCurrentVit)) PlayerPrefs::SetInt(kCurrentVit, MaxVit);
    if (!PlayerPrefs::HasKey(kAccumulateVit)) PlayerPrefs::SetInt(kAccumulateVit, 0);
    // Clearing the flag makes the first refill check start a new period. The stored value is then
    // loaded before OnlineIntiVit, which adds its gain to the value in memory.
    SetReckonTime(0);
    GetCurrentVit();
    Log::Info("stamina: " + std::to_string(CurrentPlayerVit()) + "/" + std::to_string(MaxVit));
    OnlineIntiVit();
}

int32_t VitManager::StoredVit(int32_t fallback) {
    return ReadInt(kCurrentVit, fallback);
}

void VitManager::OnlineIntiVit() {
    Counting(true);
    // Zero tells OnlineReduceVit to take its next "now" as the start of the period.
    onlinStartTime = 0;
    const int32_t stored = StoredVit(MaxVit);
    if (stored >= MaxVit) return;
    const int64_t leftAt = GetOutGameTime();
    if (leftAt == 0) return;
    // The same choice of clock as in RuleNow, which wrote the stamp. It is kept as a flag because
    // the size of the gain depends on it too.
    const bool networkTime = type == Modetypes::kestrun && !GetNetWorkTime();
    const int64_t now = networkTime ? GetCurDateTime(Global::GetCurDateTime()) : GetNowTimeStamp();
    outLineTimees = now - leftAt;
    // Only whole steps count: 1000 s away at 300 s a step gives 3, and the remaining 100 s are not
    // carried over.
    int32_t steps = static_cast<int32_t>(static_cast<float>(outLineTimees) / TimeQuantum);
    // A clock set back would give negative steps and take stamina away: nothing is paid instead.
    if (steps < 0) {
        Log::Info("stamina: the clock is before the leave stamp; no offline gain");
        steps = 0;
    }
    // On the device clock a step is worth 1 whatever offvaule holds; on network time, 3 steps with
    // an offvaule of 2 give 6.
    const int32_t gain = networkTime ? steps * offvaule : steps;
    CurrentPlayerVit(stored + gain < MaxVit ? CurrentPlayerVit() + gain : MaxVit);
    // The stamp is used up here, so a second call for the same absence returns early and pays
    // nothing.
    SetOutGameTime(0);
    SetCurrentVit(CurrentPlayerVit());
    if (gain > 0) Log::Info("stamina: +" + std::to_string(gain) + " while away");
}

void VitManager::OnApplicationQuit() {
    Counting(false);
    // Full stamina has nothing to gain while away, so no stamp is written.
    if (StoredVit(MaxVit) >= MaxVit) return;
    SetOutGameTime(RuleNow());
}

int64_t VitManager::RuleNow() {
    if (type == Modetypes::kestrun && !GetNetWorkTime()) return GetCurDateTime(Global::GetCurDateTime());
    return GetNowTimeStamp();
}

// The stored flag is 0 between periods and 1 while one runs. The first call below the cap notes
// the start; with a 300 s period, a call at 299 s does nothing and one at 300 s pays.
void VitManager::OnlineReduceVit() {
    const int32_t stored = StoredVit(MaxVit);
    if (stored >= MaxVit) return;
    const int64_t now = RuleNow();
    if (GetReckonTime() == 0) {
        onlinStartTime = now;
        SetReckonTime(1);
    }
    // OnlineIntiVit clears the start time but not the flag. Without this line, "now" would be
    // measured from 0 and the period would count as complete at once.
    if (onlinStartTime == 0) onlinStartTime = now;
    if (now - onlinStartTime < onlineTimeNum || GetReckonTime() != 1) return;
    // One refill is paid however late the check comes, and the next period starts from the next
    // call's time, not from the end of this one.
    SetReckonTime(0);
    CurrentPlayerVit(stored + increasevalue < MaxVit ? CurrentPlayerVit() + increasevalue : MaxVit);
    SetCurrentVit(CurrentPlayerVit());
    // Refreshes the bar even while IsCanUpdate is still false and the setter does not.
    ShowVitOnBar();
}

void VitManager::OnResume(SDKManager* hub) {
    if (type == Modetypes::notkestrun || hub == nullptr) {
        // The device clock needs no time reply: pay and restart the refill now, once. The resume still
        // replaces the hub's pending action, as the network-time mode does.
        if (hub != nullptr) hub->ATC = nullptr;
        OnlineIntiVit();
        return;
    }
    // On network time the gain waits for the reply; it runs once, so later replies (every 30 s) do not
    // restart the running period.
    auto done = std::make_shared<bool>(false);
    // A std::function copies its captures, so the flag sits behind a shared pointer: all copies of
    // the action then see that it has run.
    hub->ATC = [done] {
        if (*done) return;
        *done = true;
        VitManager::m_Instance()->OnlineIntiVit();
    };
}

bool VitManager::GetNetWorkTime() {
    return TaskManager::m_Instance()->CheckServerTime();
}

int64_t VitManager::GetNowTimeStamp() {
    const int64_t ticks = Clocks::Current().UtcNowTicks() - DateTime::kUnixEpochTicks;
    // Rounds to the nearest second, so 1.5 s gives 2, while GetCurDateTime cuts the fraction off.
    return std::llround(static_cast<double>(ticks) / static_cast<double>(TimeSpan::kTicksPerSecond));
}

int64_t VitManager::GetCurDateTime(const DateTime& time) {
    // Both times are local, so the zone's offset cancels out. At UTC+8 the local epoch is
    // 08:00:00, and 08:00:10 on that day gives 10.
    const DateTime localEpoch = DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime();
    return static_cast<int64_t>((time - localEpoch).TotalSeconds());
}

int32_t VitManager::GetServeInfo(const std::string& name) {
    static const std::set<std::string> known{"defaultEnergy",  "increaseValue", "levelReduce",
                                             "offlineValue",   "adIncrease",    "increaseInterval",
                                             "offlineInterval"};
    // Answered before the text is looked at, so an unknown name gives 1 even when there is no
    // text.
    if (known.count(name) == 0) return 1;
    const SDKManager* hub = SDKManager::Instance();
    const nlohmann::json parsed =
        nlohmann::json::parse(hub != nullptr ? hub->getGameString : std::string(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return 0;
    const auto it = parsed.find(name);
    // Only a JSON integer counts: 5.0 and "5" both give 0. For an interval or the cap, that 0
    // makes ApplyTuning refuse the record.
    if (it == parsed.end() || !it->is_number_integer()) return 0;
    const int64_t value = it->get<int64_t>();
    // A value outside int32, such as 3000000000, gives 0 and is not cut to a wrong number.
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

void VitManager::SetOutGameTime(int64_t stamp) {
    // Kept as text because the stamp has 64 bits and the integer setting holds 32.
    PlayerPrefs::SetString(kOutLineVitTime, std::to_string(stamp));
}

int64_t VitManager::GetOutGameTime() {
    if (!PlayerPrefs::HasKey(kOutLineVitTime)) {
        SetOutGameTime(0);
        return 0;
    }
    const std::string text = PlayerPrefs::GetString(kOutLineVitTime, "");
    try {
        size_t used = 0;
        const long long value = std::stoll(text, &used);
        // stoll stops at the first character that is not a digit, so "123abc" would pass as 123;
        // comparing the used length refuses it. Text without a number, or with one too large,
        // throws and ends in the same report.
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    ReportBadKey(kOutLineVitTime, "0");
    return 0;
}

void VitManager::SetCurrentVit(int32_t value) {
    PlayerPrefs::SetInt(kCurrentVit, value);
}

// Loads the stored value into memory and repairs the store on the way: 95 under a cap of 80 is
// written back as 80, and a value that is no number is replaced by the cap.
void VitManager::GetCurrentVit() {
    int32_t stored = StoredVit(MaxVit);
    if (stored >= MaxVit) {
        stored = MaxVit;
        SetCurrentVit(stored);
    }
    CurrentPlayerVit(stored);
}

void VitManager::SetReckonTime(int32_t value) {
    PlayerPrefs::SetInt(kReckonTime, value);
}

int32_t VitManager::GetReckonTime() {
    return ReadInt(kReckonTime, 0);
}

DateTime VitManager::VideoCountDate() {
    return GetNetWorkTime() ? DateTime::UtcNow() : Global::GetCurDateTime();
}

int32_t VitManager::CurrentPlayerVit() const {
    // Once memory holds a value it wins, so a SetCurrentVit on its own is not seen here.
    if (_currentVit) return *_currentVit;
    return PlayerPrefs::GetInt(kCurrentVit, MaxVit);
}

// Changes memory only and applies no limit: callers keep the value within the cap and save it with
// SetCurrentVit.
void VitManager::CurrentPlayerVit(int32_t value) {
    _currentVit = value;
    if (IsCanUpdate) ShowVitOnBar();
}

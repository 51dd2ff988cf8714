#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "framework/Single.h"

class SDKManager;

// Stamina: its tuning, the current value in memory and in the store, the offline gain for the time the
// game was away and the online refill while it runs; also the clock helpers many features use.
class VitManager : public Single<VitManager> {
public:
    // kestrun: tuning sent by the platform, times on network time; notkestrun: the built-in tuning on
    // the device's UTC clock (the mode in use).
    enum class Modetypes : int32_t { kestrun = 0, notkestrun = 1 };

    // The tuning record the platform sends; every member an int32, absent members read as 0.
    struct VitInfoJosn {
        int32_t defaultEnergy = 0;
        int32_t increaseValue = 0;
        int32_t id = 0;
        int32_t levelReduce = 0;
        int32_t offlineValue = 0;
        int32_t adIncrease = 0;
        int32_t appId = 0;
        int32_t increaseInterval = 0;
        int32_t offlineInterval = 0;
    };

    VitManager() = default;

    // Start-up: the tuning, the stored keys created when missing, the stored stamina loaded (lowered to
    // the cap) and the offline gain.
    void IntiCurrentVit();
    // Offline gain since the stored leave stamp, then online counting on.
    void OnlineIntiVit();
    // Online counting off; below the cap the leave stamp is stored.
    void OnApplicationQuit();
    // The online refill, once per frame while counting: one refill per completed period.
    void OnlineReduceVit();
    // The application came back to the foreground. On the device clock the offline gain is paid and
    // the online refill restarted at once; on network time it waits for the next time reply, once.
    void OnResume(SDKManager* hub);

    // True while network time is not usable (no network, or no network time yet).
    bool GetNetWorkTime();
    // Seconds from 1970-01-01 00:00 UTC to the device's current UTC time, rounded.
    int64_t GetNowTimeStamp();
    // Whole seconds from the local date-time of 1970-01-01 00:00 UTC to `time` on the local clock:
    // the stamp of a local date-time.
    int64_t GetCurDateTime(const engine::DateTime& time);
    // The tuning text's member `name` (parsed on every call); an unknown name gives 1, an absent
    // member or an unreadable text 0.
    int32_t GetServeInfo(const std::string& name);
    int32_t GetStringByJosn(const std::string& name) { return GetServeInfo(name); }

    static void SetOutGameTime(int64_t stamp);
    int64_t GetOutGameTime();
    void SetCurrentVit(int32_t value);
    void GetCurrentVit();
    void SetReckonTime(int32_t value);
    int32_t GetReckonTime();
    // The stored stamina "currentVit"; a value that is no number logs once and reads as `fallback`.
    int32_t StoredVit(int32_t fallback);

    // The date the daily stamina-video count goes by: the device clock in UTC while network time is
    // missing, else the game clock.
    engine::DateTime VideoCountDate();

    int32_t MaxVit = 80;
    int64_t outLineTimees = 0;
    int64_t onlinStartTime = 0;
    float TimeQuantum = 180.0f;
    int64_t onlineTimeNum = 60;
    // Set by the home panel when it is built: from then on every assignment refreshes the top bar.
    bool IsCanUpdate = false;
    // The daily allowance value: videos are offered while the day's count is at most this (ten a day).
    int32_t WatchAdNum = 9;
    int32_t offvaule = 0;
    // Stamina cost of one battle start.
    int32_t reduce = 5;
    int32_t increasevalue = 0;
    int32_t adIncrease = 0;
    Modetypes type = Modetypes::notkestrun;

    // The stamina in memory. Until start-up has loaded it, it reads the stored value (the cap when
    // nothing is stored), so that code running before start-up sees what the store holds.
    int32_t CurrentPlayerVit() const;
    void CurrentPlayerVit(int32_t value);

private:
    void BuiltInTuning();
    // Applies a tuning record; false (nothing changed, logged) when its intervals or cap are not
    // positive or a cost or gain is negative.
    bool ApplyTuning(const VitInfoJosn& info);
    void ReadCachedTuning();
    void WriteCachedTuning();
    // "now" of the refill rules: network-time local seconds in kestrun mode with network time, else
    // the device's UTC stamp.
    int64_t RuleNow();

    std::optional<int32_t> _currentVit;
};

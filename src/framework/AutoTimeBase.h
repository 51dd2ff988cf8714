#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/DateTime.h"

// The base of the serialisable timers: a timer calls back when it runs out and can be written to and
// read from a short text, so a countdown can be stored in the preferences store and resumed.
class AutoTimeBase {
public:
    virtual ~AutoTimeBase() = default;

    virtual bool Update(float /*SecTime*/) { return false; }
    virtual bool CheckTime(engine::DateTime /*nowTime*/) { return false; }
    virtual void Reset() {}
    virtual std::string Serialization() { return {}; }
    virtual void Deserialize(const std::string& /*data*/) {}

    void SetCallBack(std::function<void()> cb) { callback = std::move(cb); }

    // "HH:MM:SS" with whole hours (not limited to a day); negative values keep their sign per field.
    static std::string ParseIntToTimeInHour(int32_t seconds);
    // "MM:SS" with whole minutes.
    static std::string ParseIntToTimeInMinute(int32_t seconds);

protected:
    // The date-time text both date timers write: "yyyy/M/d H:mm:ss", which holds no "-".
    static std::string DateText(engine::DateTime time);
    // Reads DateText; a malformed text logs and gives now, so a damaged record restarts its timer.
    static engine::DateTime ReadDate(const std::string& text);
    void RunCallback() {
        if (callback) callback();
    }

    std::function<void()> callback;
};

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Vector3.h"

// The coin overlay that flies reward coins and tickets to the top bar. Until its panel and art exist
// it lands every coin at once: each coin's callback runs (one coin), then the finish callback, so the
// counters and their glow behave as after a real flight.
class KUI_Coins {
public:
    using Callback = std::function<void()>;

    // The overlay; there is always one.
    static KUI_Coins* Current() {
        static KUI_Coins coins;
        return &coins;
    }

    void StartFlyCoins(const std::string& /*coinCount*/, const engine::Vector3& /*startPos*/,
                       const engine::Vector3& /*endPos*/, float /*minDis*/, float /*maxDis*/,
                       float /*disRatio*/, float /*minTime1*/, float /*maxTime1*/, float /*minTime2*/,
                       float /*maxTime2*/, const Callback& finishCb, const Callback& cb) {
        ++flights;
        Land(finishCb, cb);
    }
    void StartFlyTicket(const std::string& /*coinCount*/, const engine::Vector3& /*startPos*/,
                        const engine::Vector3& /*endPos*/, float /*minDis*/, float /*maxDis*/,
                        float /*disRatio*/, float /*minTime1*/, float /*maxTime1*/, float /*minTime2*/,
                        float /*maxTime2*/, const Callback& finishCb, const Callback& cb) {
        ++flights;
        Land(finishCb, cb);
    }

    // Flights started so far.
    int32_t flights = 0;

private:
    static void Land(const Callback& finishCb, const Callback& cb) {
        if (cb) cb();
        if (finishCb) finishCb();
    }
};

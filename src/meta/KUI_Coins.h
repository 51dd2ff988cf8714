#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/UIBase.h"

class UI_Animation_FlyCoins;

// The fly overlay: a transparent full-screen panel above every other one that carries the burst engine.
// It is the one entry of every coin, stamina and gem fly: it turns an amount into an icon count, widens
// the scatter of large coin rewards and raises itself above the other panels before each burst.
class KUI_Coins : public UIBase {
public:
    using Callback = std::function<void()>;

    // The overlay, opened when it is not active. When its panel cannot be made (content missing) a
    // stand-in that lands every burst at once is returned, logged once, so that callers still finish.
    static KUI_Coins* Current();

    void Init() override;

    void StartFlyCoins(const std::string& coinCount, const engine::Vector3& startPos,
                       const engine::Vector3& endPos, float minDis, float maxDis, float disRatio,
                       float minTime1, float maxTime1, float minTime2, float maxTime2,
                       const Callback& finishCb, const Callback& cb);
    void StartFlyVit(const std::string& coinCount, const engine::Vector3& startPos,
                     const engine::Vector3& endPos, float minDis, float maxDis, float disRatio,
                     float minTime1, float maxTime1, float minTime2, float maxTime2, const Callback& finishCb,
                     const Callback& cb);
    void StartFlyTicket(const std::string& coinCount, const engine::Vector3& startPos,
                        const engine::Vector3& endPos, float minDis, float maxDis, float disRatio,
                        float minTime1, float maxTime1, float minTime2, float maxTime2,
                        const Callback& finishCb, const Callback& cb);

    // Icons of a coin reward by the characters of its digit text: 1-2 → 15, 3 → 25, 4 → 32, 5 → 42, more
    // → 50.
    static int32_t FlyCoinCounts(const std::string& coinCount);
    // What StartFlyCoins takes off the scatter's upper bound: 0.3 − 0.01 × icons from 5 characters on.
    static float ScatterAdjustment(const std::string& coinCount);

    engine::Ref<UI_Animation_FlyCoins> mFlyCoins;
    // Bursts started so far.
    int32_t flights = 0;

private:
    static KUI_Coins* StandIn();
    void Raise();
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// The pop-up behind the home's online-reward button: three hours of income for a rewarded video, at
// most PlayerDate::LimitNumber claims in a clock hour, with the hour's count and the time to the next
// full hour.
class KUI_OnlineRewardsPanel : public UIBase {
public:
    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;

    void UpdateOnlineRewardsCoin();
    void GetCoinHorary();
    void UpdatCoinExt();
    void ShowCoin();
    void HoraryCoinCountDown();
    void OnClickOnlineRewardsBtnVideo();
    void VideoOnlineRewards();
    void OnClickExitBtn();

    // The panel's amount: three hours of income.
    static std::string Amount();
    // "2/5": the claims, capped at the limit, and the limit.
    static std::string CounterText(int32_t claims, int32_t limit);
    // "mm : ss" to the next full hour, then the refresh word.
    static std::string CountDownText(const engine::DateTime& now, bool chinese);
    static std::string LimitToast(bool chinese);

    std::string OnlineRewardcoinStr;
    bool isClick = false;
    int32_t LimitNumber = 5;

private:
    std::vector<engine::ScopedConnection> buttons_;
};

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "framework/UIBase.h"

// The upgrade screen's free-coins tile: three ad rewards of coins for a rewarded video, then 600 s of
// cool-down with a countdown, counted in game time on the Utils object so it goes on while the upgrade
// screen is hidden. The cool-down lives in memory: a new run starts available.
class UI_ShopOtherAdFreeItem : public UI_UIBase {
public:
    explicit UI_ShopOtherAdFreeItem(engine::GameObject* root);
    ~UI_ShopOtherAdFreeItem() override;

    void UpdateText();
    void OnClickBtnClick();
    void VideoSucceed();
    void SetButtonState(bool available);
    void ChangeShowTimeDown();
    bool ChangeShowRoot_unlock() const;
    int32_t tempValue() const { return tempValue_; }
    const DigitAmount& newCoinsText() const { return newCoinsText_; }

    // "00:09:59": minutes (two digits below 600 s) and seconds of the cool-down.
    static std::string CountdownText(int32_t seconds);
    static constexpr int32_t kCoolDown = 600;

    bool isClick = false;

private:
    static engine::Routine CountDown(engine::LifeGuard<UI_ShopOtherAdFreeItem> self, int32_t run);
    engine::GameObject* Node(const char* path) const;
    DigitAmount newCoinsText_ = "0";
    int32_t tempValue_ = 0;
    int32_t run_ = 0;
    std::vector<engine::ScopedConnection> buttons_;
};

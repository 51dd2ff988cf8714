#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// The offline reward of the home (on "Root_OutLine"): at application start, after more than 5 minutes
// away from stage 4 on, the coins earned while away (capped at 1 to 4 hours by the mean army level),
// paid once, or five times over after a rewarded video. Hidden at scale 0, shown at scale 1.
class UI_OutLineReward : public UI_UIBase {
public:
    explicit UI_OutLineReward(engine::GameObject* root);

    // Seconds away that pay: 0 for 300 s or less, without a stamp or up to stage 3; else capped.
    static int64_t OfflineSeconds(int64_t now, int64_t outlineTime, int32_t playLevel, float meanLevel);
    // The cap of the time away by the mean army level.
    static int64_t OfflineCap(float meanLevel);
    // The base amount: the whole part of seconds / 3600 x the hourly rate, in single precision, held at
    // the 32-bit maximum.
    static DigitAmount OfflineCoins(int64_t seconds, const std::string& hourlyRate);

    int64_t OutLineTime() const;
    void JudgeOutline();
    void ChangeShowOutLinInfo();
    void ShowHideOutLinePanel(bool isShow, std::function<void()> callBack);
    void OnClickRecvBtn();
    void OnClickAdBtn();
    void VideoSucceed();

    DigitAmount coins = "0";
    DigitAmount timeCoins;
    bool isClick = false;
    bool Is_onclick = true;

private:
    void OnClickBtn(bool isAd);
    void ShowExpress();
    engine::Transform* At(const char* path) const;
    engine::Text* TextAt(const char* path) const;
    std::vector<engine::ScopedConnection> buttons_;
};

#pragma once

#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "framework/UIBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

// The air-drop pop-up of the home (on "Root_Exress"): one ad reward of coins for free, or three times as
// much after a rewarded video (two times once the day's five ad-multiplied rewards were taken).
class UI_Express : public UI_UIBase {
public:
    explicit UI_Express(engine::GameObject* root);

    void ShowHideExpressPanel(bool isShow);
    // The pop-up is active and at full scale.
    bool ExpressIsShow() const;
    void OnClickBackBtn();
    void OnClickOpenExpress();
    void VideoSucceed();
    void ChangeExpressInfo();

    // The multiplier of the ad-multiplied rewards by the day's count: 3 below five, else 2.
    static int32_t Multiple(int32_t count);
    // The badge ("3倍" / "x3") and the counter ("2/5", at most 5/5).
    static std::string BadgeText(int32_t multiple, bool chinese);
    static std::string CounterText(int32_t count);

    DigitAmount singleCoins = "0";
    DigitAmount timerCoins = "0";
    bool isClick = false;

private:
    void GetCoinsHidePanel(const DigitAmount& coins, const engine::Vector3& position);
    engine::Text* TextAt(const char* path) const;
    engine::Transform* At(const char* path) const;
    std::vector<engine::ScopedConnection> buttons_;
};

#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

// The not-enough-coins pop-up, opened by the name "KUI_NoEnoughCoins" when a coin price cannot be paid:
// coins for a rewarded video (x3 for the day's first five ad-multiplied rewards, shared with the air
// drop, then x2) and the way to the shop.
class KUI_NoEnoughCoins : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Root_scale",
                                             "Mask",
                                             "Root_scale/Txt_itle4",
                                             "Root_scale/Btn_adRecv",
                                             "Root_scale/Btn_adRecv/Img_mark",
                                             "Root_scale/Btn_adRecv/Img_mark/Txt_mark",
                                             "Root_scale/Btn_adRecv/Img_ad",
                                             "Root_scale/Btn_adRecv/Txt_cotent",
                                             "Root_scale/Number",
                                             "Root_scale/Btn_inShop",
                                             "Root_scale/Btn_back"};

    // The open (or kept) pop-up; null before its first opening.
    static KUI_NoEnoughCoins* Current();

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;
    void Run(float) override {}

    void ShowHideNoCoinPanel(bool isShow, std::function<void()> onDone);
    void ShowCoins();
    void OnClickADRecv();
    void VideoSucceed();
    void OnClickInShop();
    void OnClickBack();

    // 3 while the day's count is below PlayerDate::AD_RewardsNumber, else 2.
    static int32_t GetMulte();
    static std::string RewardName(int32_t multiple);

    DigitAmount singleCoins = "0";
    DigitAmount timerCoins = "0";
    bool isClick = false;

private:
    void FightShowBack();
    engine::Ref<engine::Transform> adPos_;
    std::vector<engine::ScopedConnection> buttons_;
};

#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"

// The main-button bar: the top bar with coins and gems and the tab bar at the bottom, opened by the
// name "KUI_MainInterfaceBtn". Made hidden when the panel manager starts and shown over the home panel.
class KUI_MainInterfaceBtn : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Top/Coins/Text",
                                             "Top/Diamond/Text",
                                             "Bottom/Btn_shop",
                                             "Bottom/Btn_home",
                                             "Bottom/Btn_home/Tutorial_Fight",
                                             "Bottom/Btn_home/Tutorial_Fight/Text",
                                             "Bottom/Btn_upgrade",
                                             "Bottom/Btn_upgrade/Img_red"};

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // Shows the player's coin balance in the top bar as unit text.
    void UpdateCoins();
    // Shows the player's gem balance in the top bar as unit text.
    void UpdateDiamond();
    // Shows or hides the upgrade tab's red dot, once the player's stage has reached the sign-in unlock.
    void IsShowQiangHuaRed(bool isShow);
    // Fades the tutorial pointer at the Home tab in (0.2 s) or out (0.3 s); without isSkin it reads
    // "return" in the current language.
    void ShowTutorialFight(bool isShow, bool isSkin);
    // The upgrade tab opens the home panel's upgrade screen.
    void OnClickUpgrade();
    // The tab `index` selected (3 the home tab); the tabs' own panels come with the home screen's
    // navigation, so it leaves the bar as it is.
    void SwitchPanel(int32_t /*index*/) {}

    // For the results screen: the top bar over it, the tab bar hidden; and the tab bar back.
    void IsShowTopHideBottom();
    void IsShowBottom(bool isShow);
    // Both bars back for the home screen.
    void BackMainInterface();
    // Where flying gems end: the top bar's gem icon (world position).
    engine::Vector3 GetFlyDiamondEndPos() const;
    // The stamina counter's text, "current/maximum" (a negative stamina is first set to the maximum).
    // The bar has no stamina counter yet, so the text is only kept.
    void ShowVitText();
    // The stamina-cost effect on the home tab ("VitAnim2", when the bar has it) is shown exactly when
    // `show` is set.
    void ShowVitAnim(bool show);
    std::string vitText;

private:
    std::vector<engine::ScopedConnection> buttons_;
    engine::ScopedConnection coinsChanged_;
    engine::ScopedConnection diamondsChanged_;
    engine::TweenHandle tutorialFade_;
};

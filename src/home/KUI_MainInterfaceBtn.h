#pragma once

#include <array>
#include <functional>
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
                                             "Root_Bottom/Buttom/Btn_QiangHua",
                                             "Root_Bottom/Buttom/Btn_QiangHua/Img_red",
                                             "Root_Bottom/Buttom/Tutorial_Skin",
                                             "Root_Bottom/Buttom/Tutorial_Box"};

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

    // ---- The tutorial's pointers on the bar (KUI_MainInterfaceBtnTutorial.cpp)
    // The skin pointer (faded in after 0.5 s, or hidden); its tap at step 10 ends that step.
    void ShowTutorialSkin(bool isShow);
    // The blind-box pointer (faded in after 0.5 s, or hidden); its tap at step 11 ends the tutorial.
    void ShowTutorialBox(bool isShow);
    // The blind-box button's picture by language (the bar has no blind-box button yet).
    void UpdatBliandBoxBtn();

private:
    void ShowPointer(const char* path, bool isShow, std::function<void()> onTap);
    bool tutorialSkinBound_ = false;
    bool tutorialBoxBound_ = false;

    std::vector<engine::ScopedConnection> buttons_;
    engine::ScopedConnection coinsChanged_;
    engine::ScopedConnection diamondsChanged_;
    engine::TweenHandle tutorialFade_;
};

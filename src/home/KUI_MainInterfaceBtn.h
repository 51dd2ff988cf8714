#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tweens.h"
#include "framework/UIBase.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

// The frame around the home: the top bar with the coin, gem and stamina counters (or the endless-ticket
// counter in the stamina's place) with their buy buttons, and the bottom bar with five tabs (shop, game
// mode, home, hero, upgrade), opened by the name "KUI_MainInterfaceBtn". Made hidden when the panel
// manager starts and shown over the home panel; every tab switch raises it above the home's pop-ups.
class KUI_MainInterfaceBtn : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Root_Top",
                                             "Root_Top/Top",
                                             "Root_Top/Top/Root_coins/Txt_coins",
                                             "Root_Top/Top/Root_coins/Btn_CoinBuy",
                                             "Root_Top/Top/Root_diamond/Txt_diamond",
                                             "Root_Top/Top/Root_diamond/Img_diamond",
                                             "Root_Top/Top/Root_diamond/Btn_DiamondBuy",
                                             "Root_Top/Top/Root_Vit",
                                             "Root_Top/Top/Root_Vit/VitText",
                                             "Root_Top/Top/Root_Vit/viticonn",
                                             "Root_Top/Top/Root_Vit/vit_anim",
                                             "Root_Top/Top/Root_Vit/eff_viticonn",
                                             "Root_Top/Top/Root_Vit/eff_viticonn/Text",
                                             "Root_Top/Top/Root_Vit/Btn_VitBuy",
                                             "Root_Top/Top/Root_endless",
                                             "Root_Top/Top/Box/Img_home/saizi",
                                             "Root_Bottom",
                                             "Root_Bottom/Buttom",
                                             "Root_Bottom/Buttom/Btn_shop",
                                             "Root_Bottom/Buttom/Btn_shop/Img_home/Img_red",
                                             "Root_Bottom/Buttom/Btn_GameMode",
                                             "Root_Bottom/Buttom/Btn_Home",
                                             "Root_Bottom/Buttom/Btn_Home/Img_home_bg",
                                             "Root_Bottom/Buttom/Btn_Home/eff_viticonn",
                                             "Root_Bottom/Buttom/Btn_Hero",
                                             "Root_Bottom/Buttom/Btn_QiangHua",
                                             "Root_Bottom/Buttom/Btn_QiangHua/Img_home/Img_red",
                                             "Box5/Btn_Close"};
    // The tabs in SwitchPanel's order (ids 1 to 5).
    static constexpr std::array kTabPaths{"Root_Bottom/Buttom/Btn_shop", "Root_Bottom/Buttom/Btn_GameMode",
                                          "Root_Bottom/Buttom/Btn_Home", "Root_Bottom/Buttom/Btn_Hero",
                                          "Root_Bottom/Buttom/Btn_QiangHua"};
    static constexpr const char* kTabSelected = "Btn_HomeAnim_1";
    static constexpr const char* kTabNormal = "Btn_HomeAnim_zhengchang1";
    // Seconds between two checks of the shop's red dot.
    static constexpr float kShopRedCheck = 0.2f;

    // The bar while it exists (open or kept hidden); null otherwise.
    static KUI_MainInterfaceBtn* Current();

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // Selects tab `id` (1 shop, 2 game mode, 3 home, 4 hero, 5 upgrade) and shows or hides the home's
    // own rows to match; any other id selects nothing and runs the common tail.
    void SwitchPanel(int32_t id);
    int32_t CurChooseId() const { return curChooseId_; }
    void HomeButton(bool IsShow);
    void HeroButton(bool IsShow);
    void QiangHuaButton(bool IsShow);
    void GameModeButton(bool IsShow);
    void ShopButton(bool IsShow);
    // Enables or disables the five tab animators.
    void IsShowBtnAnim(bool IsShow);

    void IsShowTop(bool IsShow);
    void IsShowBottom(bool IsShow);
    void IsShowTopHideBottom();
    // Both bars back, the bar panel shown, the tab animators back 0.5 s later.
    void BackMainInterface();

    void ShowVit();
    // The stamina counter's text, "current/maximum" (a negative stamina is first set to the maximum).
    void ShowVitText();
    // The stamina-cost effect on the Home tab is shown exactly when `Show` is set.
    void ShowVitAnim(bool Show);
    // The stamina text and its colour: white above half the maximum, red at or below a tenth, else yellow.
    void ShowVitIcon();

    void UpdateCoins();
    void UpdateDiamond();
    // Where flying gems end: the gem icon's world position, looked up once.
    engine::Vector3 GetFlyDiamondEndPos() const;
    void IsShowShopRed(bool isShow);
    // Shows or hides the upgrade tab's red dot, once the player's stage has reached the sign-in unlock.
    void IsShowQiangHuaRed(bool isShow);
    void UpdatBliandBoxBtn();

    // The shop red dot's next check, on the frame clock (game seconds since start).
    float NextUpdateTime = 0.0f;
    mutable engine::Vector3 endRecyclePosDiamond;

    // ---- The tutorial's pointers on the bar and the blind-box guide (KUI_MainInterfaceBtnTutorial.cpp)
    static constexpr std::array kTutorialPaths{"Fight",
                                               "Fight/Des/Text",
                                               "Fight/Img_home",
                                               "Fight/Img_home/Click",
                                               "StartGame",
                                               "StartGame/TutorialTipsBtn",
                                               "StartGame/TutorialTipsBtn/Btn_startGame/Img_home_bg",
                                               "Skin",
                                               "Skin/Img_home",
                                               "Skin/Img_home/Click",
                                               "Root_Top/Top/Box",
                                               "Root_Top/Top/Box/Img_home",
                                               "Box1",
                                               "Box1/JackpotSubPanel",
                                               "Box1/JackpotSubPanel/JackpotIconShadow",
                                               "Box1/JackpotSubPanel/JackpotIcon",
                                               "Box2",
                                               "Box2/Item0",
                                               "Box2/Item0/Box1",
                                               "Box4",
                                               "Box4/Item0",
                                               "Box4/Btn_GouMai",
                                               "Box4/Btn_GouMai/Txt_Coin",
                                               "Box5",
                                               "Box5/Btn_Close"};
    // Finds the pointers and the guide's boxes, binds their taps and hides them.
    void InitTutorialFightGame();
    // The return pointer on the Home tab: fades in (0.2 s) or out (0.3 s); its text says to try the new
    // skin when isSkin, else to return.
    void ShowTutorialFight(bool isShow, bool isSkin);
    // The start pointer on the home's start button; shown only while the home panel is active.
    void ShowTutorialStartGame(bool isShow);
    bool CheckTutorialStartGameState() const;
    // The hero-tab pointer (step 10) and the blind-box pointer (step 11): shown faint, placed and faded
    // in after 0.5 s.
    void ShowTutorialSkin(bool isShow);
    void ShowTutorialBox(bool isShow);
    // The blind-box guide: the pointer opens the blind box and Box1 (the jackpot); Box1 leads to Box4
    // (the buy), whose tap ends step 11. Box5 shows once, after the first card's rewards, and leads to
    // the hero tab.
    void OnClickBoxBtn();
    void ShowBoxPanel(engine::GameObject* panel);
    void OnClickBox1();
    void OnClickBox2();
    void OnClickBox4();
    void ShowBox5();
    void OnClickBox5();

    // Taps on the boxes are taken once a box has faded in.
    bool mIsClickBox1 = false;
    bool mIsClickBox2 = false;
    bool mIsClickBox4 = false;
    bool mIsClickBox5 = false;
    bool mIsSkin = false;

private:
    void TabState(const char* path, bool isSelected);
    engine::GameObject* Child(const std::string& path) const;
    // Binds `path` to `handler` behind the bar's lock test.
    void OnPress(const std::string& path, std::function<void()> handler, bool asButton);

    int32_t curChooseId_ = 0;
    std::vector<engine::ScopedConnection> buttons_;
    engine::ScopedConnection coinsChanged_;
    engine::ScopedConnection diamondsChanged_;
    engine::TweenHandle tutorialFade_;
};

// The home's navigation: what the five tabs and the top buttons open and close over the home, and the
// red dots of the task, sign-in and menu buttons.
#include <string>

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/KUI_TutorialPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/UI_Intensify.h"
#include "data/PlayerDate.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "framework/LocalizationManager.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/KUI_BlindBox.h"
#include "meta/KUI_NoEnoughCoins.h"
#include "meta/KUI_ShopPanel.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/KUI_TaskPanel.h"
#include "meta/SignInManager.h"
#include "meta/TaskManager.h"
#include "services/SDKManager.h"

using namespace engine;

namespace {

constexpr const char* kShop = "KUI_ShopPanel";
constexpr const char* kSkin = "KUI_SkinPanel";
constexpr const char* kBlindBox = "KUI_BlindBox";
constexpr const char* kTask = "KUI_TaskPanel";
constexpr const char* kSignIn = "KUI_SignInPanel";
constexpr const char* kTutorial = "KUI_TutorialPanel";
// Seconds CloseIntensify waits before it scales the view to zero, so the exit state has time to
// play.
constexpr float kIntensifyHideDelay = 0.3f;

ABUIManagerDepend* Panels() {
    return ABUIManagerDepend::m_Instance();
}

bool Active(const char* name) {
    return Panels()->CheckIsActive(name);
}

// Closes a panel with its exit animation; `destroy` drops it instead of keeping it for the next opening.
void CloseLayer(const char* name, bool destroy = false) {
    // The test makes closing a panel that isn't open harmless, so a caller may close a layer
    // without checking it first, as the skin branch of OnClickBtn_shop does with the blind box.
    if (Active(name)) Panels()->CloseUI(name, false, destroy, nullptr, 1.0f, {});
}

// Opens a panel with its enter animation and raises it, with the bars shown over it.
void OpenLayer(const char* name) {
    Panels()->OpenUI(name, false, nullptr, 1.0f, true, {});
    Panels()->PushUp(name);
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
}

void UpdatVertical() {
    // The shop may not exist, so the lookup result is tested; this lets the tab handlers call the
    // function on either side of closing the shop.
    if (auto* shop = Panels()->GetUI<KUI_ShopPanel>(kShop)) shop->updatVertical();
}

void HideSkinModel() {
    Log::Debug("home: skin model hidden");
}

void TutorialPointer(bool isShow) {
    Log::Debug(isShow ? "home: tutorial pointer shown" : "home: tutorial pointer hidden");
}

KUI_MainInterfaceBtn* Bar() {
    return KUI_MainInterfaceBtn::Current();
}

void SwitchTab(int32_t id) {
    // Besides the tab's look, SwitchPanel shows or hides parts of the home: id 3 brings them back,
    // while 1, 4 and 5 put them away. Without a bar, both effects are skipped.
    if (KUI_MainInterfaceBtn* bar = Bar()) bar->SwitchPanel(id);
}

bool Chinese() {
    return LocalizationManager::m_Instance()->IsChinese();
}

void NetworkTip() {
    if (SDKManager* hub = SDKManager::Instance())
        hub->Tips(TipsType::Tips_ClickTaskBtn,
                  Chinese() ? "网络连接失败，请重试！" : "Connection failed. Please try again!");
}

}  // namespace

void KUI_CompoundPanel::ShowStageHint(const std::string& chinese, const std::string& english) {
    // The hint panel has to be opened before GetUI looks it up. If the lookup still finds nothing,
    // the hint is dropped silently.
    OpenHintPanel();
    if (auto* hint = Panels()->GetUI<KUI_HintPanel>("KUI_HintPanel"))
        hint->ShowHint(Chinese() ? chinese : english, HintAnimType::eBoxCoinTips);
}

// Plays the exit state the caller names: the Home tab passes "Exit", the hero and shop tabs
// "Root_IntensifyExit". The shop part is told to hide at once, but the root keeps its scale until
// the delay has passed, so the animation can be seen.
void KUI_CompoundPanel::CloseIntensify(const std::string& stateName) {
    if (!intensify_) return;
    if (GameObject* root = intensify_->ui_compoment.Get())
        PlayState(root->GetComponent<Animator>(), stateName);
    intensify_->ShowHideShopPanel(false);
    // Home sub-views stay active and are hidden by scale. The slide out ends in the same frame and gives
    // the root its full scale back, so the hiding is done again a frame later.
    const auto hide = [](KUI_CompoundPanel& panel) {
        // The callback runs after a delay, so the view and its root are tested again instead of
        // relying on the checks made when closing began.
        if (!panel.intensify_) return;
        if (GameObject* root = panel.intensify_->ui_compoment.Get())
            root->GetTransform()->SetLocalScale(Vector3::Zero());
    };
    Later(*this, kIntensifyHideDelay, [hide](KUI_CompoundPanel& panel) {
        hide(panel);
        Later(panel, 0.0f, hide);
    });
}

void KUI_CompoundPanel::OnClickHomeBtn() {
    // OnClickStartBtn clears IsStartGame, so once a battle start is under way the Home tab does
    // nothing. A press is also dropped while isSwitchBtnTime is set.
    if (!IsStartGame || PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    if (GameObject* background = Child("Img_bg")) background->SetActive(true);
    SwitchTab(3);
    Log::Debug("home: recommended stage shown");
    // Pairs of open layers are tested before single ones. With the blind box and the shop both
    // open, testing the shop alone first would close it and leave the box on the home. The blind
    // box is dropped here, while the shop and skin panels are kept for their next opening. A new
    // layer that can lie over another needs its own pair, placed above the single cases.
    if (intensify_ && intensify_->PanelIsShow()) {
        CloseIntensify("Exit");
    } else if (Active(kBlindBox) && Active(kShop)) {
        CloseLayer(kShop);
        UpdatVertical();
        CloseLayer(kBlindBox, true);
    } else if (Active(kShop)) {
        CloseLayer(kShop);
        UpdatVertical();
    } else if (Active(kBlindBox) && Active(kSkin)) {
        CloseLayer(kBlindBox, true);
        CloseLayer(kSkin);
    } else if (Active(kBlindBox)) {
        CloseLayer(kBlindBox, true);
    } else if (Active(kSkin)) {
        CloseLayer(kSkin);
    }
    // This offer can be open together with the layers above, so it stands outside the chain and is
    // closed whichever branch ran.
    if (Active("KUI_NoEnoughCoins")) {
        if (auto* offer = Panels()->GetUI<KUI_NoEnoughCoins>("KUI_NoEnoughCoins"))
            offer->ShowHideNoCoinPanel(false, nullptr);
    }
    TutorialManager* tutorial = TutorialManager::m_Instance();
    if (Active(kTutorial) && tutorial->mCurtTutorialStep == 10) TutorialPointer(false);
    // The step is read again after half a second, so what counts is the step the tutorial has
    // reached by then, not the one at the press.
    RunLater(0.5f, [] {
        TutorialManager* t = TutorialManager::m_Instance();
        if (!t->isTutorial || t->mCurtTutorialStep != 11) return;
        // Back on the home, step 11 points at the blind box again.
        if (KUI_TutorialPanel* guide = KUI_TutorialPanel::Current();
            guide != nullptr && ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_TutorialPanel"))
            guide->Step11();
        else
            t->StartTutorial(11);
    });
    // Whether the show comes back is decided at the press.
    const bool show = PlayerDate::mPlayLevel >= 5 || (!Active(kTutorial) && tutorial->mCurtTutorialStep != 8);
    Later(*this, 0.35f, [show](KUI_CompoundPanel& panel) { panel.ShowStartPanelShowFight(show); });
    HideSkinModel();
    if (GameObject* online = Child("Root_Top/Btn_OnlineReward"); online != nullptr && online->ActiveSelf())
        Log::Debug("home: ad scene exposed (主界面, 主界面-金币收益)");
}

void KUI_CompoundPanel::OnClickHeroBtn() {
    // An open skin panel ends the press here, so a second press on the same tab neither reopens
    // the panel nor restarts the tab's animation.
    if (!IsStartGame || Active(kSkin) || PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    // The level test comes before SwitchTab, so a locked press gives the sound and the hint but
    // leaves the current tab selected and its layers open.
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSkinLevel) {
        ShowStageHint("第8关后解锁!", "Pass Stage eight to unlock!");
        return;
    }
    SwitchTab(4);
    // When the shop lies over the blind box, the box stays open and just gets CloseTanChuang; a
    // box without the shop is dropped. The pair must therefore be tested before either single
    // case.
    if (Active(kBlindBox) && Active(kShop)) {
        CloseLayer(kShop);
        UpdatVertical();
        if (auto* box = Panels()->GetUI<KUI_BlindBox>(kBlindBox)) box->CloseTanChuang();
    } else if (Active(kShop)) {
        UpdatVertical();
        CloseLayer(kShop);
    } else if (Active(kBlindBox)) {
        CloseLayer(kBlindBox, true);
    } else if (intensify_ && intensify_->PanelIsShow()) {
        CloseIntensify("Root_IntensifyExit");
    }
    // The old layers are closed first, then the skin panel is opened and raised. Refresh and the
    // blind box button update follow, because they need the panel that this call brings up.
    OpenLayer(kSkin);
    IsShowHomePanelBtn(false);
    if (auto* skins = Panels()->GetUI<KUI_SkinPanel>(kSkin)) {
        skins->Refresh();
        skins->UpdatBliandBoxBtn();
    }
    ShowStartPanelShowFight(false);
}

void KUI_CompoundPanel::OnClickBtn_Intensify() {
    // The null test on intensify_ here covers the direct uses further down; the delayed callback
    // makes its own.
    if (!IsStartGame || !intensify_ || intensify_->PanelIsShow() || PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    // The strengthen tab shares its unlock level with the sign-in. IsShowQiangHuaRed in the bar
    // tests the same value, so the two must change together.
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockSignInLevel) {
        ShowStageHint("第3关后解锁!", "Pass Stage three to unlock!");
        return;
    }
    // Placed after the level test, so a press on a locked tab can't end tutorial step 8.
    TutorialIntensify();
    intensify_->IsOneLock();
    SwitchTab(5);
    Later(*this, 0.1f, [](KUI_CompoundPanel& panel) {
        if (panel.intensify_) panel.intensify_->UpdateUpLevelInfo();
        TutorialPointer(false);
        panel.ShowStartPanelShowFight(false);
    });
    if (isShowTutorialUpLevel && mTutorial_Shop) mTutorial_Shop->SetActive(false);
    intensify_->UpdateShopFreeItemChangeShowInfo();
    intensify_->UpdateGuardTower();
    intensify_->JudgeBtnState();
    // The order matters: the panel raised last ends on top, so the bars lie over the home and the
    // tutorial over both.
    for (const char* raised : {"KUI_CompoundPanel", "KUI_MainInterfaceBtn", kTutorial})
        Panels()->PushUp(raised);
    intensify_->Show();
    if (GameObject* root = intensify_->ui_compoment.Get())
        PlayState(root->GetComponent<Animator>(), "Root_IntensifyEnter");
    // The view slides in from where its last closing left it.
    intensify_->ShowHideShopPanel(true);
    // The strengthen view belongs to the home panel and isn't opened through OpenLayer, so layers
    // left open would cover it. As in the Home tab, pairs come before single layers.
    if (Active(kBlindBox) && Active(kShop)) {
        CloseLayer(kShop);
        UpdatVertical();
        if (auto* box = Panels()->GetUI<KUI_BlindBox>(kBlindBox)) box->CloseTanChuang();
    } else if (Active(kShop)) {
        UpdatVertical();
        CloseLayer(kShop);
    } else if (Active(kBlindBox) && Active(kSkin)) {
        CloseLayer(kBlindBox, true);
        CloseLayer(kSkin);
        HideSkinModel();
    } else if (Active(kSkin)) {
        CloseLayer(kSkin);
        HideSkinModel();
    } else if (Active(kBlindBox)) {
        CloseLayer(kBlindBox, true);
    }
    intensify_->ShowHideIntensify(true);
    TutorialManager* tutorial = TutorialManager::m_Instance();
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep == 8)
        Log::Info("home: guide step 401; tutorial step 8 ends");
}

void KUI_CompoundPanel::OnClickBtn_shop() {
    // IsShowPanel can also refuse the press here. The bar's coin and diamond buy buttons call this
    // method too, so they obey the same conditions and the same level lock.
    if (PlayerDate::isSwitchBtnTime || !IsStartGame || IsShowPanel() || Active(kShop)) return;
    PlayBtnSound();
    IsSwitchBtnTime();
    if (PlayerDate::mPlayLevel < PlayerDate::mUnLockShop) {
        ShowStageHint("第5关后解锁!", "Pass Stage five to unlock!");
        return;
    }
    // The first opening stores the key and clears the tab's red dot. From then on
    // KUI_MainInterfaceBtn::Run finds the key and sets the dot from the daily offer counts.
    if (!PlayerPrefs::HasKey("unlockShop")) {
        PlayerPrefs::SetInt("unlockShop", 1);
        if (KUI_MainInterfaceBtn* bar = Bar()) bar->IsShowShopRed(false);
    }
    OpenLayer(kShop);
    IsShowHomePanelBtn(false);
    SwitchTab(1);
    if (intensify_ && intensify_->PanelIsShow()) {
        CloseIntensify("Root_IntensifyExit");
    } else if (Active(kSkin)) {
        CloseLayer(kBlindBox);
        CloseLayer(kSkin);
        HideSkinModel();
    } else if (Active(kBlindBox)) {
        CloseLayer(kBlindBox);
    }
    Later(*this, 0.1f, [](KUI_CompoundPanel& panel) {
        if (panel.intensify_) panel.intensify_->UpdateUpLevelInfo();
        // The upgrade list behind the shop stays hidden under the shop's stand-in; only its events count.
        SDKManager::SendButtonEvent("Shop");
        TutorialPointer(false);
    });
    if (isShowTutorialUpLevel && mTutorial_Shop) mTutorial_Shop->SetActive(false);
    ShowStartPanelShowFight(false);
}

void KUI_CompoundPanel::OnClickTaskBtn() {
    if (PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    // A true result is the failure case: the tip is shown and the method ends before the red dot
    // is cleared, so the dot survives a failed press.
    if (TaskManager::m_Instance()->CheckServerTime()) {
        NetworkTip();
        return;
    }
    const std::string day = std::to_string(TaskManager::m_Instance()->mTaskDay);
    if (SDKManager* hub = SDKManager::Instance()) {
        hub->CustomEvent("Button_1:Task", day);
        hub->GALevelevent("Button_1_Task", day);
    }
    // The dot must go off before UpdateMenuRedTips below, which reads its active state to set the
    // menu's dot.
    if (GameObject* dot = Child("Root_Top/Btn_Task/Img_red")) dot->SetActive(false);
    KUI_TaskPanel::Open();
    Panels()->PushUp(kTask);
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
    // Called after the bars are shown, so that the bottom tabs end up hidden and the top bar
    // remains.
    if (KUI_MainInterfaceBtn* bar = Bar()) bar->IsShowBottom(false);
    IsShowHomePanelBtn(false);
    UpdateMenuRedTips();
    watchedLayer_ = kTask;
}

void KUI_CompoundPanel::OnClickSignInBtn() {
    if (PlayerDate::isSwitchBtnTime) return;
    IsSwitchBtnTime();
    PlayBtnSound();
    // As with the task button, true means failure, and the sign-in dot is left as it was.
    if (TaskManager::m_Instance()->CheckServerTime()) {
        NetworkTip();
        return;
    }
    Log::Debug("home: air-drop button hidden under the sign-in");
    if (GameObject* dot = Child("Root_Top/Btn_SignIn/Img_red")) dot->SetActive(false);
    OpenLayer(kSignIn);
    if (KUI_MainInterfaceBtn* bar = Bar()) bar->IsShowBottom(false);
    UpdateMenuRedTips();
}

void KUI_CompoundPanel::OnClickRankBtn() {
    if (!isOpenMenu) return;
    PlayBtnSound();
    if (TaskManager::m_Instance()->CheckServerTime()) {
        if (SDKManager* hub = SDKManager::Instance())
            hub->Tips(TipsType::Tips_ClickSignInBtn, "网络连接失败，请重试！");
    }
}

void KUI_CompoundPanel::OnClickBlindBoxBtn() {
    // Nothing else is closed here, so the blind box can lie together with the shop or the skin
    // panel. That is why the tab handlers test for those pairs.
    OpenLayer(kBlindBox);
    IsShowHomePanelBtn(false);
}

void KUI_CompoundPanel::UpdateTask() {
    // The task dot is set first, since the menu dot is worked out from it.
    if (GameObject* dot = Child("Root_Top/Btn_Task/Img_red"))
        dot->SetActive(TaskManager::m_Instance()->CheckTaskFinish());
    UpdateMenuRedTips();
}

void KUI_CompoundPanel::UpdateSignIn() {
    // The dot is set a second later from the sign-in state at that time: on while
    // CheckSignInFinish is false. The menu dot is updated inside the same callback, because
    // outside it would still read the old state.
    Later(*this, 1.0f, [](KUI_CompoundPanel& panel) {
        if (GameObject* dot = panel.Child("Root_Top/Btn_SignIn/Img_red"))
            dot->SetActive(!SignInManager::m_Instance()->CheckSignInFinish());
        panel.UpdateMenuRedTips();
    });
}

// Sets the menu button's dot from the two dots behind it, not from the managers, so callers must
// update those first. Up to level 4 it is forced off, even if one of them is on.
void KUI_CompoundPanel::UpdateMenuRedTips() {
    GameObject* menuDot = Child("Root_Menu/Btn_Menu/Img_red");
    if (menuDot == nullptr) return;
    if (PlayerDate::mPlayLevel <= 4) {
        menuDot->SetActive(false);
        return;
    }
    const GameObject* task = Child("Root_Top/Btn_Task/Img_red");
    const GameObject* signIn = Child("Root_Top/Btn_SignIn/Img_red");
    // A missing dot counts as off. At level 5, a lit sign-in dot with no task dot still lights the
    // menu.
    menuDot->SetActive((task != nullptr && task->ActiveSelf()) ||
                       (signIn != nullptr && signIn->ActiveSelf()));
}

/*
 * Shows and hides the not-enough-stamina pop-up and passes a video claim on to the home. The
 * constructor finds the widgets by path, writes the gain of one video and the remaining count, and
 * binds the two buttons. Opening and closing both go through ShowHideNoVitPanel, which also
 * switches the start display, the tutorial and the bottom bar off and on again. Nothing here
 * changes stamina: the video button compares it with the cap and then either calls the home or
 * opens a hint.
 */
#include "meta/UI_NoEnoughVits.h"

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/TutorialManager.h"
#include "board/UI_ShrinkPanel.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/AnimationControl.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"
#include "meta/VitManager.h"
#include "services/AnalyzeManager.h"

using namespace engine;

namespace {

bool Chinese() {
    return LocalizationManager::m_Instance()->useLanguage == UseLanguage::Chinese;
}

// Without a current home panel this does nothing, so the pop-up can be driven without one.
void ShowFight(bool isShow) {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(isShow);
}

void ShowBottom(bool isShow) {
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->IsShowBottom(isShow);
}

}  // namespace

UI_NoEnoughVits::UI_NoEnoughVits(GameObject* root) : UI_UIBase(root) {
    const PanelWidgets widgets("KUI_CompoundPanel/Root_NoEnoughVits", root);
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    // A widget that is not found leaves its Ref empty, so the later methods test each Ref before
    // they use it.
    if (GameObject* box = widgets.Child("Root_scale")) Root_scale = Ref<Transform>(box->GetTransform());
    Img_mask = Ref<Image>(widgets.Get<Image>("Mask"));
    textVit = Ref<Text>(widgets.Get<Text>("Root_scale/Text"));
    Content = Ref<Text>(widgets.Get<Text>("Root_scale/Txt_itle1"));
    NumberTextField = Ref<Text>(widgets.Get<Text>("Root_scale/Number"));
    bgContent = Ref<GameObject>(widgets.Child("Root_scale/vitBgContent"));
    Btn_adVit = Ref<Button>(widgets.Get<Button>("Root_scale/Btn_adRecv"));
    // The gain is written once, here, so the stamina tuning has to be loaded before the panel is
    // built.
    if (Text* gain = textVit.Get()) gain->SetText("X" + std::to_string(VitManager::m_Instance()->adIncrease));
    ShowNumberText();
    widgets.OnClick(
        "Root_scale/Btn_adRecv", [this] { OnClickADRecv(); }, buttons_);
    widgets.OnClick(
        "Root_scale/Btn_back", [this] { OnClickBack(); }, buttons_);
}

void UI_NoEnoughVits::SetTitleContent(bool IsAd) {
    Text* title = Content.Get();
    if (title == nullptr) return;
    if (IsAd) {
        title->SetText(Chinese() ? "观看广告可领取" : "Watch the ad to claim");
    } else {
        title->SetText(Chinese() ? "体力不足，不能开始游戏" : "Not enough Stamina, fail to start the game");
    }
}

// With WatchAdNum at 9, 0 watched videos give 10 left and 10 watched give 0. The + 1 is there
// because a count equal to WatchAdNum still allows a video.
std::string UI_NoEnoughVits::NumberText(int32_t watched, bool chinese) {
    const int32_t left = VitManager::m_Instance()->WatchAdNum - watched + 1;
    return std::string(chinese ? "今日剩余次数:" : "Remaining Today:") + std::to_string(left);
}

// Reads the stored count on each call, so reopening the panel shows the videos watched since the
// last time.
void UI_NoEnoughVits::ShowNumberText() {
    if (Text* number = NumberTextField.Get())
        number->SetText(NumberText(PlayerPrefs::GetInt("watchvideo", 0), Chinese()));
}

void UI_NoEnoughVits::ShowHideNoVitPanel(bool isShow, std::function<void()> callBack) {
    GameObject* root = ui_compoment.Get();
    AnimationControl* tweens = AnimationControl::Instance();
    // The animation needs all four objects. If one is missing, the root is scaled to one or zero
    // directly and callBack runs at once, so a caller waiting for it is not left hanging.
    if (root != nullptr && tweens != nullptr && Root_scale && Img_mask) {
        tweens->P_ShowHidePanelRoot(isShow, Root_scale.Get(), Img_mask.Get(), root,
                                    PanelAnimType::Panel_CenterScale, std::move(callBack));
    } else {
        if (root != nullptr) root->GetTransform()->SetLocalScale(isShow ? Vector3::One() : Vector3::Zero());
        if (callBack) callBack();
    }
    if (isShow) {
        AnalyzeManager::m_Instance()->AdsExposure("体力不足", "体力不足", "体力", "体力", "15");
        ShowFight(false);
        ShowNumberText();
        if (GameObject* group = bgContent.Get()) {
            Transform* backs = group->GetTransform();
            // Leaves just the first background child active, whatever was active before.
            for (int32_t i = 0; i < backs->ChildCount(); ++i)
                backs->GetChild(i)->GetGameObject()->SetActive(i == 0);
        }
        TutorialManager::m_Instance()->ShowTutorial(false);
        ShowBottom(false);
        if (UI_ShrinkPanel* board = UIManager::m_Instance()->UI_ShrinkPanel;
            board != nullptr && board->Root_express && board->Root_express->GetGameObject()->ActiveSelf())
            board->IsShowExpress(false);
        ShowFight(false);
        return;
    }
    TutorialManager::m_Instance()->ShowTutorial(true);
    ShowBottom(true);
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) bar->SwitchPanel(3);
    // The start display returns 0.35 s after closing. OnClickBack also switches it on at once, so
    // this delay matters to callers that close the panel directly.
    Later(*this, 0.35f, [](UI_NoEnoughVits&) { ShowFight(true); });
}

// Below the cap the click goes to the home panel; at or above it the player gets a hint instead.
// With a cap of 80, 79 leads to the home and 80 to the hint.
void UI_NoEnoughVits::OnClickADRecv() {
    PlayBtnSound();
    VitManager* vit = VitManager::m_Instance();
    if (vit->CurrentPlayerVit() < vit->MaxVit) {
        if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->GetBackVitSucceed();
        return;
    }
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    // The hint panel is opened only when it is not active yet, and Current() is asked afterwards
    // because it may have just been created.
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current())
        hint->ShowHint(Chinese() ? "体力上限，无法观看广告!" : "Stamina limit reached, fail to watch the ad!",
                       HintAnimType::eShowVit);
}

void UI_NoEnoughVits::OnClickBack() {
    // While this flag is set the click is dropped before the sound plays, so the panel stays as it
    // is.
    if (PlayerDate::isSwitchBtnTime) return;
    PlayBtnSound();
    ShowHideNoVitPanel(false, nullptr);
    ShowFight(true);
}

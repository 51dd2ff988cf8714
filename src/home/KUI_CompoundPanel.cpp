#include "home/KUI_CompoundPanel.h"

#include "battle/interface/KUI_HintPanel.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/LocalizationManager.h"
#include "framework/PanelWidgets.h"
#include "framework/UIManager.h"

using namespace engine;

KUI_CompoundPanel* KUI_CompoundPanel::Current() {
    return ABUIManagerDepend::m_Instance()->GetUI<KUI_CompoundPanel>("KUI_CompoundPanel");
}

void KUI_CompoundPanel::Init() {
    const PanelWidgets widgets("KUI_CompoundPanel", Resource());
    for (const char* path : kWidgetPaths)
        widgets.Child(path);
    widgets.OnClick(
        "Root_Language/Btn_Chinese", [this] { OnClickChinese(); }, buttons_);
    widgets.OnClick(
        "Root_Language/Btn_English", [this] { OnClickEnglish(); }, buttons_);
    widgets.OnClick(
        "Btn_Start", [this] { OnClickStart(); }, buttons_);
}

void KUI_CompoundPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
}

void KUI_CompoundPanel::virtualEnter(const ParamArray& /*paras*/) {
    UIManager::m_Instance()->IsShowMainInterfaceBtn(true);
}

void KUI_CompoundPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
}

void KUI_CompoundPanel::Run(float /*SecTime*/) {}

void KUI_CompoundPanel::HideAnim() {
    if (Animator* a = GetAnimator()) a->SetEnabled(false);
}

void KUI_CompoundPanel::ShowStartPanelShowFight(bool isShow) {
    Log::Debug(isShow ? "home: fight show on" : "home: fight show off");
}

void KUI_CompoundPanel::ChangeBoxPropUpdateOpenState() {
    Log::Debug("home: chests refreshed");
}

void KUI_CompoundPanel::OnClickChinese() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::Chinese);
}

void KUI_CompoundPanel::OnClickEnglish() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    LocalizationManager::m_Instance()->OnclickChinaEnglish(UseLanguage::English);
}

void KUI_CompoundPanel::OnClickStart() {
    if (CheckIsLock()) return;
    PlayBtnSound();
    Log::Info("home: start pressed");
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current()) {
        hint->ShowCompositeFullHint(LocalizationManager::m_Instance()->GetValue("hint_battle_soon"),
                                    Color{1, 0.9f, 0.4f, 1}, 48);
    }
}

#include "battle/interface/KUI_PausePanel.h"

#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PanelWidgets.h"

void KUI_PausePanel::Init() {
    const PanelWidgets widgets("KUI_PausePanel", Resource());
    widgets.OnClick(
        "BG/Btn_Continue", [this] { OnClickContinue(); }, buttons_);
    widgets.OnClick(
        "BG/Btn_Home", [this] { OnClickHome(); }, buttons_);
    UIBase::Init();
}

void KUI_PausePanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    ModeLogicManager::m_Instance()->PauseGame();
}

void KUI_PausePanel::virtualEnter(const ParamArray& /*paras*/) {
    ModeLogicManager::m_Instance()->PauseGame();
}

void KUI_PausePanel::OnClickContinue() {
    if (CheckIsLock()) {
        engine::Log::Info("isLock......");
        return;
    }
    PlayBtnSound();
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_PausePanel", true, false, nullptr, 1.0f, {});
    ModeLogicManager::m_Instance()->ResumeGame();
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) {
        if (hud->mCurSpeedUp) engine::Time::SetTimeScale(hud->mAddSpeed);
        hud->RoleIconEnterAmin();
        hud->PauseBack();
    }
}

void KUI_PausePanel::OnClickHome() {
    if (CheckIsLock()) {
        engine::Log::Info("isLock......");
        return;
    }
    ABUIManagerDepend::m_Instance()->CloseUI("KUI_PausePanel", true, false, nullptr, 1.0f, {});
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->BackHome();
}

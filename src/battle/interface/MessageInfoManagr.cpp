/*
 * Turns a pending IsConvene into a toast on the hint panel, opening that panel if needed.
 */
#include "battle/interface/MessageInfoManagr.h"

#include "battle/interface/KUI_HintPanel.h"
#include "battle/interface/TutorialManager.h"
#include "framework/ABUIManagerDepend.h"

void MessageInfoManagr::Start() {
    hint_three = "警告:敌人召集了同伴为他们作战！";
}

void MessageInfoManagr::Update() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    // Returning here leaves the flags set, so a call made during the early tutorial shows later.
    if (tutorial->isTutorial && tutorial->mCurtTutorialStep < 6) return;
    IsStartGame = false;
    if (!IsConvene) return;
    // Cleared before showing, so one call gives one toast.
    IsConvene = false;
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel"))
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    if (KUI_HintPanel* hint = KUI_HintPanel::Current()) hint->ShowHint(hint_three, HintAnimType::eNormal);
}

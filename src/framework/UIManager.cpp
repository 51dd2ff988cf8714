#include "framework/UIManager.h"

#include "battle/interface/TutorialManager.h"
#include "framework/ABUIManagerDepend.h"

void UIManager::IsShowMainInterfaceBtn(bool IsShow) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (IsShow) {
        panels->OpenUI("KUI_MainInterfaceBtn", true, nullptr, 1.0f, true, {});
        panels->PushUp("KUI_MainInterfaceBtn");
        if (TutorialManager::m_Instance()->mCurtTutorialStep > 5) panels->PushUp("KUI_TutorialPanel");
    } else {
        panels->CloseUI("KUI_MainInterfaceBtn", true, false, nullptr, 1.0f, {});
    }
}

// Only the express and salary sub-views cover the home screen; this build creates neither, so nothing
// covers it.
bool UIManager::IsShowAnyPanelNow() const {
    return false;
}

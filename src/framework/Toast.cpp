/*
 * Makes sure the hint panel is open and in front before handing it the text; if there is still no
 * current panel, the text is dropped.
 */
#include "framework/Toast.h"

#include "battle/interface/KUI_HintPanel.h"
#include "engine/core/Color.h"
#include "framework/ABUIManagerDepend.h"

void ShowToast(const std::string& text) {
    ABUIManagerDepend* panels = ABUIManagerDepend::m_Instance();
    if (!panels->CheckIsActive("KUI_HintPanel")) {
        panels->OpenUI("KUI_HintPanel", true, nullptr, 1.0f, true, {});
    } else {
        panels->PushUp("KUI_HintPanel");
    }
    if (KUI_HintPanel* hint = KUI_HintPanel::Current())
        hint->ShowCompositeFullHint(text, engine::Color{1, 0.9f, 0.4f, 1}, 48);
}

#include "meta/KUI_StandInPanel.h"

#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PanelWidgets.h"
#include "home/KUI_CompoundPanel.h"
#include "home/KUI_MainInterfaceBtn.h"

using namespace engine;

void KUI_StandInPanel::Init() {
    PanelWidgets(panelName_, Resource())
        .OnClick(
            "Root/Btn_Exit", [this] { OnClickExit(); }, buttons_);
}

namespace {

// The home's fight show stays hidden under the pop-ups.
void HideFightShow() {
    if (KUI_CompoundPanel* home = KUI_CompoundPanel::Current()) home->ShowStartPanelShowFight(false);
}

}  // namespace

void KUI_StandInPanel::OnEnter(const ParamArray& paras) {
    UIBase::OnEnter(paras);
    Log::Info(panelName_ + ": Enter");
    HideFightShow();
}

void KUI_StandInPanel::virtualEnter(const ParamArray& /*paras*/) {
    Log::Info(panelName_ + ": Enter");
    HideFightShow();
}

void KUI_StandInPanel::OnExit(const ParamArray& paras) {
    UIBase::OnExit(paras);
    Log::Info(panelName_ + ": Exit");
}

void KUI_StandInPanel::OnClickExit() {
    if (CheckIsLock()) {
        Log::Info("isLock......");
        return;
    }
    // The exits of the home's pop-ups wait out the home's input cool-down.
    if (PlayerDate::isSwitchBtnTime) return;
    PlayBtnSound();
    KUI_CompoundPanel* home = KUI_CompoundPanel::Current();
    if (closesThroughHomeTab_) {
        if (home != nullptr) home->OnClickHomeBtn();
        return;
    }
    // The show comes back once the pop-up has gone (while it closes it still covers the home).
    ABUIManagerDepend::m_Instance()->CloseUI(panelName_, false, false,
                                             [] {
                                                 if (KUI_CompoundPanel* shown = KUI_CompoundPanel::Current())
                                                     shown->ShowStartPanelShowFight(true);
                                             },
                                             1.0f, {});
    if (KUI_MainInterfaceBtn* bar = KUI_MainInterfaceBtn::Current()) {
        bar->SwitchPanel(3);
        bar->IsShowBottom(true);
    }
}

#include "home/KUI_CompoundPanel.h"

#include "engine/core/Log.h"

using namespace engine;

KUI_CompoundPanel* KUI_CompoundPanel::Current() {
    return nullptr;
}

void KUI_CompoundPanel::HideAnim() {
    Log::Debug("KUI_CompoundPanel: no animation to hide");
}

void KUI_CompoundPanel::ShowStartPanelShowFight(bool isShow) {
    Log::Debug(isShow ? "KUI_CompoundPanel: fight show not shown"
                      : "KUI_CompoundPanel: fight show not hidden");
}

void KUI_CompoundPanel::ChangeBoxPropUpdateOpenState() {
    Log::Debug("KUI_CompoundPanel: chests not refreshed");
}

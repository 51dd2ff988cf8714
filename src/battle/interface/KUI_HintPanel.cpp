#include "battle/interface/KUI_HintPanel.h"

#include "engine/core/Log.h"

KUI_HintPanel* KUI_HintPanel::Current() {
    return nullptr;
}

void KUI_HintPanel::ShowExitGamePanel() {
    engine::Log::Debug("KUI_HintPanel: exit dialog not shown");
}

#include "board/UI_CompositePanel.h"

#include "engine/core/Log.h"

void UI_CompositePanel::UpdateCompositePanelCoins(const std::string& coinsStr) {
    engine::Log::Debug("UI_CompositePanel: coin text " + coinsStr + " not shown");
}

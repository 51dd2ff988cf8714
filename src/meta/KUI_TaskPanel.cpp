#include "meta/KUI_TaskPanel.h"

#include "engine/core/Log.h"

void KUI_TaskPanel::merItemEnter() {
    engine::Log::Debug("task panel: mission rows refreshed");
}

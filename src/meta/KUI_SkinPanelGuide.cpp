#include "engine/core/Log.h"
#include "meta/KUI_SkinPanel.h"

// The first-visit guide of the skin screen is not built yet: its overlays stay hidden and its steps
// count as done for the info bubble only when the player has made them.
void KUI_SkinPanel::StartGuide() {
    engine::Log::Debug("KUI_SkinPanel: guide (stand-in) skipped");
}

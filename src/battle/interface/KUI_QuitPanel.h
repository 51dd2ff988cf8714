#pragma once

#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// The dialog that asks the player to restart the game after its saved data changed under it (the level
// key granted by the service hub, the HUD's test data reset): its one button "Quit" quits the
// application, so that the next start reads the new data. The back key's own quit question is the hint
// panel's dialog.
class KUI_QuitPanel : public UIBase {
public:
    void Init() override;
    void OnClickQuit();

private:
    std::vector<engine::ScopedConnection> buttons_;
};

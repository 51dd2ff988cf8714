#pragma once

#include "meta/KUI_StandInPanel.h"

// The online rewards panel (stand-in).
class KUI_OnlineRewardsPanel : public KUI_StandInPanel {
public:
    KUI_OnlineRewardsPanel() : KUI_StandInPanel("KUI_OnlineRewardsPanel", false) {}
};

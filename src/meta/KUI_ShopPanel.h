#pragma once

#include "meta/KUI_StandInPanel.h"

// The shop (stand-in).
class KUI_ShopPanel : public KUI_StandInPanel {
public:
    KUI_ShopPanel() : KUI_StandInPanel("KUI_ShopPanel", true) {}
    // Re-lays the shop's list after a close.
    void updatVertical();
};

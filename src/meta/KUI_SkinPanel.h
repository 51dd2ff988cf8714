#pragma once

#include "meta/KUI_StandInPanel.h"

// The skin panel (stand-in).
class KUI_SkinPanel : public KUI_StandInPanel {
public:
    KUI_SkinPanel() : KUI_StandInPanel("KUI_SkinPanel", true) {}
    // Refreshes the skin pages (the skin panel's OnEnter).
    void Refresh();
    void UpdatBliandBoxBtn();
};

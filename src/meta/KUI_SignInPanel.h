#pragma once

#include "meta/KUI_StandInPanel.h"

// The seven-day sign-in (stand-in).
class KUI_SignInPanel : public KUI_StandInPanel {
public:
    KUI_SignInPanel() : KUI_StandInPanel("KUI_SignInPanel", false) {}
};

#pragma once

#include "meta/KUI_StandInPanel.h"

// The blind box (stand-in).
class KUI_BlindBox : public KUI_StandInPanel {
public:
    KUI_BlindBox() : KUI_StandInPanel("KUI_BlindBox", true) {}
    // Hides the reward pop-ups and closes the blind box 0.3 s later.
    void CloseTanChuang();
};

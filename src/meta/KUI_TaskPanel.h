#pragma once

#include "framework/UIBase.h"

// The task panel: daily tasks and the mercenary missions.
class KUI_TaskPanel : public UIBase {
public:
    // Binds the mission rows to the missions and refreshes them (after a language switch too).
    void merItemEnter();
};

#pragma once

#include "framework/Single.h"

class UI_AutoTimerDown;
class UI_CountDownTime;

// The home screen's sub-views, reachable from anywhere once the home panel has created them.
class UIManager : public Single<UIManager> {
public:
    // The auto-merge and double-coins buttons of the board; null until the home panel creates them.
    ::UI_AutoTimerDown* UI_AutoTimerDown = nullptr;
    ::UI_CountDownTime* UI_CountDownTime = nullptr;
};

#pragma once

#include "framework/Single.h"

class UI_CompositePanel;
class UI_Intensify;
class UI_CountDownTime;
class UI_AutoTimerDown;
class UI_Express;
class UI_ItemShow;
class UI_ShrinkPanel;
class UI_NoEnoughVits;
class UI_OutLineReward;
class UI_Salary;
class UI_ShopOtherAdFreeItem;
class UI_GameMode;
class AutoSpawnFree;

// The home screen's sub-views (filled by the home panel) and the always-present main-button bar.
class UIManager : public Single<UIManager> {
public:
    // Shows the main-button bar over the panels (and the tutorial above it from step 6), or hides it
    // without its exit animation, keeping it.
    void IsShowMainInterfaceBtn(bool IsShow);
    bool IsShowAnyPanelNow() const;

    ::UI_CompositePanel* UI_CompositePanel = nullptr;
    ::UI_Intensify* UI_Intensify = nullptr;
    ::UI_CountDownTime* UI_CountDownTime = nullptr;
    ::UI_AutoTimerDown* UI_AutoTimerDown = nullptr;
    ::UI_Express* UI_Express = nullptr;
    ::UI_ItemShow* UI_ItemShow = nullptr;
    ::UI_ShrinkPanel* UI_ShrinkPanel = nullptr;
    ::UI_NoEnoughVits* UI_NoEnoughVits = nullptr;
    ::UI_OutLineReward* UI_OutLineReward = nullptr;
    ::UI_Salary* UI_Salary = nullptr;
    ::UI_ShopOtherAdFreeItem* UI_ShopOtherAdFreeItem = nullptr;
    ::UI_GameMode* UI_GameMode = nullptr;
    ::AutoSpawnFree* AutoSpawnFree = nullptr;
};

#pragma once

#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// The battle's pause dialog, opened by the HUD's pause button: the battle holds still under it until
// Continue, which slides the HUD's controls back in and restores the speed-up, or Home, which leaves the
// battle for the home screen.
class KUI_PausePanel : public UIBase {
public:
    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void virtualEnter(const ParamArray& paras) override;

    // The enter animation has ended.
    void HidePanelAnim() {}
    void OnClickContinue();
    void OnClickHome();

private:
    std::vector<engine::ScopedConnection> buttons_;
};

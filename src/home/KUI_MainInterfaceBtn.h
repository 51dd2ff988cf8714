#pragma once

#include <array>
#include <vector>

#include "engine/core/Signal.h"
#include "framework/UIBase.h"

// The main-button bar: the top bar with coins and gems and the tab bar at the bottom, opened by the
// name "KUI_MainInterfaceBtn". Made hidden when the panel manager starts and shown over the home panel.
class KUI_MainInterfaceBtn : public UIBase {
public:
    static constexpr std::array kWidgetPaths{"Top/Coins/Text", "Top/Diamond/Text", "Bottom/Btn_shop",
                                             "Bottom/Btn_home", "Bottom/Btn_upgrade"};

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void Run(float SecTime) override;

    // Shows the player's coin balance in the top bar as unit text.
    void UpdateCoins();
    // Shows the player's gem balance in the top bar as unit text.
    void UpdateDiamond();

private:
    std::vector<engine::ScopedConnection> buttons_;
};

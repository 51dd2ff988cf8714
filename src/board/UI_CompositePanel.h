#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

namespace engine {
class Text;
}

// The coin counter of the home screen, next to the board. Every coin change of the board passes through
// it: the text pulses (or counts up) and then the player's balance changes, so the number the player
// sees and the balance change together. The home panel keeps it in UIManager. While the home panel is
// open it follows every change of the balance.
class UI_CompositePanel : public UI_UIBase {
public:
    explicit UI_CompositePanel(engine::GameObject* ui_compoment);

    engine::Ref<engine::Text> Panel_txt_coins;
    engine::Ref<engine::GameObject> CompositeBGGame;
    bool IsCut = false;

    // Shows the amount as unit text. The top bar follows the balance by itself.
    void UpdateCompositePanelCoins(const std::string& coinsStr);
    void ChangeCompositePanelCoins(const std::string& coinsStr, bool isAdd, bool IsPlay);
    void ChangeCompositePanelCoinsDy(const std::string& coinsStr, bool isAdd);

private:
    engine::ScopedConnection balanceChanged_;
};

#pragma once

#include <string>

// The coin counter of the home screen, next to the board; the home panel keeps it in UIManager.
class UI_CompositePanel {
public:
    // Shows the amount as unit text and refreshes the top bar's coins.
    void UpdateCompositePanelCoins(const std::string& coinsStr);
};

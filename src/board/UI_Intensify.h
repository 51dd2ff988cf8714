#pragma once

// The upgrade panel of the home screen; the home panel keeps it in UIManager.
class UI_Intensify {
public:
    // Refreshes the upgrade tiles.
    void UpdateCompositeShopInfo();
    // Refreshes the tower row.
    void UpdateGuardTower();
};

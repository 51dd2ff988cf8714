#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "framework/UIBase.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ShopItem;

// The shop tab: ten rows under "Shop/Content" in table order (free coins and gems for a video, five a
// day each; a blind box for coins or gems; six gem packs). Leaving without having pressed a buy button
// requests an interstitial. Built at its first opening and kept.
class KUI_ShopPanel : public UIBase {
public:
    static constexpr const char* kPanelName = "KUI_ShopPanel";

    static KUI_ShopPanel* Current();
    // The day's free claims of coins or gems: the stored count while the stored day and month are the
    // game clock's, else they restart at 0 (not while the game clock waits for network time).
    static int32_t GetRewardCoin();
    static int32_t GetRewardDiamond();
    static std::string CounterText(int32_t count);

    void Init() override;
    void OnEnter(const ParamArray& paras) override;
    void OnExit(const ParamArray& paras) override;

    void updatTxt();
    void UpdateClickShopItem(ShopItem* item);
    void ShowCoin();
    void ShowDiamond();
    // Scrolls the list to its top (the home's tabs call it when leaving for another tab).
    void updatVertical();
    // The free-claim exposures of the advertisement buttons still on offer.
    void SendExposures(bool coinsFirst);

    ShopItem* Row(int32_t id) const;
    bool HaveShopping() const { return haveShopping; }

private:
    void InitUI();

    engine::Ref<ShopItem> mCurChooseShopItem;
    engine::Ref<engine::GameObject> shop, Btn_Coin, Btn_Diamond;
    engine::Ref<engine::Text> DiamondTxt, CoinTxt;
    bool haveShopping = false;
    std::vector<engine::Ref<ShopItem>> List_ShopItem;
    std::vector<engine::ScopedConnection> connections_;
};

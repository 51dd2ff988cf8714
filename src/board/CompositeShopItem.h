#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/CoinUnit.h"
#include "board/NewCompositeManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Script.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

// One hero tile of the upgrade screen: the army level of one type with its attack, attack speed and HP
// at that level, and a buy button with the price. On channel mailiang the button raises the army level
// for coins; on channel taptap it buys a board card of the type at the type's shop level. The upgrade
// screen (UI_Intensify) adds one per type over "List" child `type` and calls Init.
class CompositeShopItem : public engine::Script {
    LANEKEEP_COMPONENT(CompositeShopItem)

public:
    CompositeShopItem() = default;
    // A copy is a fresh tile: Init binds its own buttons.
    CompositeShopItem(const CompositeShopItem& other) : engine::Script(other) {}

    NewCompositeType compositeType = NewCompositeType::Miner;
    // The current price; the empty text while the advertisement-free offer is shown.
    DigitAmount price = "0";

    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> Item_Bg;
    engine::Ref<engine::GameObject> Root_unlock;
    engine::Ref<engine::GameObject> Root_lock;
    engine::Ref<engine::GameObject> NewRoot_unlock;
    engine::Ref<engine::GameObject> upgrade_eff;
    engine::Ref<engine::Text> txtCoins;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Text> Txt_attackContent;
    engine::Ref<engine::Text> Txt_attackSpeedContent;
    engine::Ref<engine::Text> Txt_hpContent;
    engine::Ref<engine::GameObject> Root_adFree;
    engine::Ref<engine::GameObject> Root_MAX;
    std::shared_ptr<engine::Sprite> Img_hui;
    std::shared_ptr<engine::Sprite> Img_huang;
    int32_t mUIId = 0;

    void Init(int32_t type);
    void ChangeShowCompositePrice(bool isFree);
    void OnCompositeBtnClick();
    void OneButtom();
    void MaxBtnClick();
    void OnClickAdFree();
    void VideoSucceed();
    bool IsBuy() const;
    void JudgeLockShopItem();
    void ChangeShowLockState(bool isUnlock);
    void MaxToggleBtn();
    void SwitchBtnHui(bool IsHui);
    void IsUpgradeEff(bool IsShow);
    bool ChangeShowRoot_adFree() const;
    std::shared_ptr<engine::Sprite> GetIcon() const;
    std::shared_ptr<engine::Sprite> GetItemBg() const;
    void OnLockBtnClick();
    void ChangeLockInfo() {}

    // The tile's army level (NewCompositeManager::itemMaxLevelAry of its type).
    int32_t Level() const;

private:
    // The level purchase of channel mailiang and the card purchase of channel taptap.
    void IOSBtnClick();
    void AndroidBtnClick();
    int32_t& LevelRef() const;
    void ShowLevelText();

    std::vector<engine::ScopedConnection> connections_;
};

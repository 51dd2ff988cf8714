#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/NewCompositeManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "framework/UIBase.h"

namespace engine {
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

// One army display tile above the board: the type's army level, its power and a portrait that changes
// every 15 levels; a locked type shows a grey heart. Cards that reach the army level fly into it.
class CompositeShowItem : public UI_UIBase {
public:
    CompositeShowItem(engine::GameObject* ui_compoment, int32_t index);

    NewCompositeType type = NewCompositeType::Miner;
    bool isUnLock = false;
    // The tile's income amount; cleared at every level refresh.
    std::string coinStr;
    engine::Ref<engine::Image> Img_red;
    engine::Ref<engine::Text> levelTxt;
    engine::Ref<engine::Text> Txt_coin;
    float addCoinsTime = 0.0f;
    engine::Ref<engine::Text> Txt_power;
    float powerValue = 0.0f;
    engine::Ref<engine::Transform> Img_hint;
    // A card is flying into this tile; another flight is refused meanwhile.
    bool isItemFlyTo = false;
    engine::Ref<engine::Transform> Img_heartHui;
    engine::Ref<engine::GameObject> Img_heart;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::GameObject> effGame;
    float mUIShowPowerScale = 1.0f;
    int32_t mLevel = 0;
    int32_t mUIId = 0;

    void Init();
    NewCompositeType getType() const { return type; }
    int32_t Level() const { return level_; }
    void ChangeShowItemLevelInfo(bool isAnim);
    void ChangePowerValue(bool isAnim);
    void ShowHideShowItem(bool isShow);
    // A power weighted for the tile, in single precision and cut to an integer: (40 + 300) x 0.7 is 238.
    static int32_t WeightedPower(int32_t power, float weight);
    // The portrait number for an army level: level / 15 + 1 below 90, else 6.
    static int32_t PortraitNumber(int32_t armyLevel);
    // The portrait sprite name ("army2_4sp") for the shown level.
    std::string GetIconName() const;
    // The portrait sprite from "multi/normalaltas"; null when the bundle does not hold it.
    std::shared_ptr<engine::Sprite> GetIcon();
    engine::Vector3 GetPos() const;
    void JudgeLockShowItem();
    void UpdetLevel();
    void HideUpCoinTxt();
    // The tile's own income, beside the cards' (nothing in the game starts it): every
    // Utils.compositeUpCoinsTimer + addCoinsTime seconds the level is refreshed and, while the type is
    // unlocked, the tile pays. Runs until the tile is gone; host it on the long-lived Utils object.
    engine::Routine SpawnCoinsIem();
    // One payout: coinStr (computed when empty), five times while double income runs, shown as "$" and
    // units; banked while the home panel is closed, else added to the coins through the board's counter.
    void SpawnUpCoins();

private:
    int32_t level_ = 0;
};

// The four army display tiles; tile i is the i-th child of its object and belongs to type i.
class UI_ItemShow : public UI_UIBase {
public:
    explicit UI_ItemShow(engine::GameObject* ui_compoment);

    std::vector<std::unique_ptr<CompositeShowItem>> showItemList;

    // The tile of a type, or null.
    CompositeShowItem* Tile(NewCompositeType type) const;
    void JudeLock();
    // The mean of the four army levels, locked types included.
    float GetShowListAverageLVAll() const;
    float GetShowListAverageLV() const;
};

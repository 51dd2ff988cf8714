#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "engine/core/Ref.h"
#include "framework/Single.h"

// The army type of a board card and the index of every per-type array; None is an empty cell.
enum class NewCompositeType : int32_t { Miner = 0, Civilian = 1, Guner = 2, Sorcerer = 3, None = 4 };

class NewCompositeItem;
class SlideJudgeRecycle;

// The stats of one army type at one level, as the army info card shows them.
struct RoleInfoTexts {
    std::string _attack;
    std::string _attackSpeed;
    std::string _MaxHp;
};

// The board model and rule keeper: the 16 cells, the two recycle bins, the army level per type and its
// battle-order copy, the board's timers and counters, and the saved form of all of it. Buying, merging,
// swapping, the card-against-army-level rule, automatic merging and buying, and the read-only power and
// level queries. Main thread only; cells that move are busy (NewCompositeItem::isUsing) and every rule
// skips busy cells.
class NewCompositeManager : public Single<NewCompositeManager> {
public:
    static constexpr int32_t kCellCount = 16;
    static constexpr int32_t kMaxLevel = 150;

    // Battle index of each board type: type t goes to itemMaxLevelAryToGame[switchIntAry[t]].
    std::array<int32_t, 4> switchIntAry{3, 0, 1, 2};
    // A card is held by a pointer.
    bool isPointDown = false;
    // The 16 cells in board order (row by row, top left first) and the two bins; set by the home panel,
    // owned by its objects. A destroyed cell or bin reads as absent.
    std::array<engine::Ref<NewCompositeItem>, kCellCount> itemLists{};
    std::array<engine::Ref<SlideJudgeRecycle>, 2> itemRecycleAry{};
    // The army level (1 to 150) per NewCompositeType; saved as "itemMaxLevel".
    std::array<int32_t, 4> itemMaxLevelAry{1, 1, 1, 1};
    std::array<int32_t, 4> itemskinlAry{1, 1, 1, 1};
    // Power weight per type.
    std::array<float, 4> itemPowerScale{1.0f, 0.7f, 0.9f, 1.0f};
    // Level of the cards that the upgrade tiles buy per type; saved as "shopItemLevel".
    std::vector<int32_t> shopItemLevelAry;
    // The same four levels in battle order (sword, archer, mage, miner); battles read only this copy.
    std::array<int32_t, 4> itemMaxLevelAryToGame{0, 0, 0, 0};
    // Level of the cards that the spawn button buys; saved as "spawnBtnLevel".
    int32_t spawnBtnLevel = 0;
    // Device-clock stamp (seconds) of the next airdrop offer.
    int64_t expressShowTimer = 0;
    // Double-income and auto-merge seconds left.
    int64_t doubleCoinsTimer = 0;
    int64_t autoCompositeTimer = 0;
    int64_t shopFreeTimer = 0;
    int64_t shopAdClickTimer = 0;
    int64_t shopFYTcountDown = 0;
    // Card income is multiplied by 5.
    bool isDoubleCoins = false;
    // Device-clock stamp (seconds) at which the player last left the game; the offline reward reads it.
    int64_t outlineTime = 0;
    // Accumulated play seconds.
    int64_t inGameTime = 0;
    // Device-clock stamp (seconds) at which the current play span began.
    int64_t intoGameTier = 0;
    // Daily cap of endless tickets bought by advertisement.
    int32_t WatchAdTicketNum = 4;
    // Per-type count of upgrade-tile purchases.
    std::array<int32_t, 4> clickShopItemCountAry{0, 0, 0, 0};
    // Cards bought so far; saved as "buyCompositeAllCount".
    int32_t buyCompositeAllCount = 0;
    // The price step reached, 0 to 5.
    int32_t UpCoinsPriceCount = 0;
    // Per type 1 when its display tile refreshed its power at an army level other than 1 since the home
    // panel was last entered.
    std::vector<int32_t> isCompositeAry;
    int32_t skipCount = 0;
    // Constants of the end-coin formula.
    int32_t mBaseLevelCount = 200;
    int32_t mGameStateCount = 50;
    float mGameTime = 60.0f;
    std::vector<NewCompositeType> getRandomTypeList;
    // The pair of the current automatic merge.
    engine::Ref<NewCompositeItem> autoItem1;
    engine::Ref<NewCompositeItem> autoItem2;
    // An automatic merge has been started and its end has not been handled yet.
    bool isAutoComposite = false;
    // Automatic merging and buying are switched on (by the boost).
    bool isCanAutoComposite = false;

    // Rewarded advertisements watched so far; setting it saves "ADCOUNT".
    int32_t ADCOUNT() const { return adCount_; }
    void SetADCOUNT(int32_t value);
    // Auto-merge paused; setting it asks for the next automatic merge.
    bool isPauseAutoComposite() const { return isPauseAutoComposite_; }
    void SetisPauseAutoComposite(bool value);
    // The double-income countdown and the x5 income are paused.
    bool isPauseFiveCountDown() const { return isPauseFiveCountDown_; }
    void SetisPauseFiveCountDown(bool value);

    // Start and storage. Init loads everything; the home panel calls it once, after it has filled
    // itemLists and itemRecycleAry.
    void Init();
    void ReadCoinsData();
    static std::vector<std::string> PeelConfigData(const std::vector<std::string>& dataInfos, int32_t offset,
                                                   int32_t index);
    std::vector<std::string> GetAllItemFromLocal();
    void InitAllItem();
    void SetAllItemToLocal();
    static void P_SetIntAry(const std::vector<int32_t>& intAry, const std::string& keyName);
    static void P_GetIntAry(std::vector<int32_t>& intAry, int32_t length, const std::string& keyName,
                            int32_t defaultValue);
    void GetItemMaxLevel();
    void SetItemMaxLevel();
    void SetSwitchIntAry();
    void GetShopItemLevel();
    void SetShopItemLevel();
    void GetSpawnBtnLevel();
    void SetSpawnBtnLevel(int32_t level);
    void GetTicketCount();
    void GetDoubleCoinsTimer();
    void SetDoubleCoinsTimer();
    void GetAutoCompositeTimer();
    void SetAutoCompositeTimer();
    void GetExpressShowTimer();
    void SetExpressShowTimer();
    void GetShopFreeTimer();
    void SetShopFreeTimer();
    void GetUpCoinsPriceCount();
    void SetUpCoinsPriceCount();
    void GetBuyCompositeAllCount();
    void SetBuyCompositeAllCount();
    void GetOutlineTime();
    void SetOutlineTime();
    void GetShopAdClickTimer();
    void SetShopAdClickTimer();
    void GetShopFYTcountDown();
    void SetShopFYTcountDown();
    void GetSkipCount();
    void SetSkipCount();
    void GetADCOUNT();
    void GetInGameTime();
    void SetInGameTime();
    void AddBuyCompositeAllCount();

    // Board rules.
    // The first empty cell in board order, or null when the board is full.
    NewCompositeItem* FirstEmptyItem() const;
    bool IsFullGrid(NewCompositeItem*& item) const;
    bool IsFullGrid() const;
    bool IsEnoughCoins(const std::string& str, bool isShowNoCoinPanel);
    bool SpawnItem(const std::string& price, NewCompositeType fixedType, int32_t fixedLvel);
    // True when two cards on the board can really merge (same type and level, below 150).
    bool IsCanCompound() const;
    void Composite2Items(NewCompositeItem* originItem, NewCompositeItem* targetItem);
    void CompositeItem(NewCompositeItem* originItem, NewCompositeItem* targetItem, bool isAuto);
    void CompositeAnim(NewCompositeItem* originItem, NewCompositeItem* targetItem, bool isAuto,
                       std::function<void()> callBack);
    void ExchangeItem(NewCompositeItem* originItem, NewCompositeItem* targetItem);
    static bool IsFullLevel(int32_t level);
    bool IsBeyondItemMaxLevel(int32_t type, int32_t level) const;
    void JudgeItemWithShowItem(NewCompositeItem* item, int32_t _maxLevel);
    void JudgeUpdateShopLevel(int32_t type, int32_t level);
    bool IsUpShopLevelRule(int32_t type) const;

    // Drag look-ups.
    // The cell under the pointer; isRecycle when a bin is (bins are tested first).
    NewCompositeItem* SelectEnterGrid(bool& isRecycle) const;
    NewCompositeItem* SelectedGrid() const;
    bool IsHasSelect() const;
    void GetAllItemCondition(NewCompositeItem* compositeItem,
                             std::vector<engine::Ref<NewCompositeItem>>& lists) const;
    NewCompositeItem* GetCompositeItemByOverlaps(NewCompositeItem* item) const;
    // Drops a card still held by a drag back onto its cell.
    void SelectItemReback();

    // Automatic merging and buying.
    void AutoCompositeEnter();
    bool DetectedComposite(NewCompositeItem*& gridList1, NewCompositeItem*& gridList2);
    static bool IsCanAutoComposite(const NewCompositeItem* item1, const NewCompositeItem* item2);
    void AutoComposite(NewCompositeItem* item1, NewCompositeItem* item2);
    void AutoCompositeAnim(NewCompositeItem* item1, NewCompositeItem* item2);
    void JudgeAutoCompositeAgain();
    void isPauseCompound(bool isPause);
    void JudgeStartAutoBuy();

    // Army power and level queries.
    bool GetIsUnlockByType(NewCompositeType type) const;
    RoleInfoTexts GetRoleInfoByType(NewCompositeType type, int32_t level) const;
    void GetRoleInfoByType(NewCompositeType type, int32_t level, int32_t& _attack, int32_t& _MaxHp) const;
    int32_t GetItemPowerByType(NewCompositeType type, int32_t level) const;
    int32_t GetAllItemPower() const;
    float GetAllRoleOnePower() const;
    int32_t GetMaxLevel() const;
    int32_t GetMinLevel() const;
    int32_t GetMinLevelId() const;
    float GetMaxLevelAveraLV() const;
    // The attack bonus that the board's cards of `type` add; the HP form adds nothing.
    int32_t GetAttackOrHpByType(NewCompositeType type, bool isAttack) const;
    static int32_t GetConvertAttack(int32_t index);
    static std::string GetPowerTxtShow(float value);
    void SetIsCompositeAry(NewCompositeType type);
    void ResetIsCompositeAry();
    int32_t GetBaseCoinsCount(NewCompositeType type) const;
    void GetSameTypeItemAry();
    static std::string ChangeNameByLevelType(int32_t _mitemLevel, NewCompositeType _itemCompositeType);
    static float mCurAttackSpeed(float level, int32_t id);
    float GetLevelParameter() const;
    int32_t GetLevelCoin() const;
    int32_t GetGameStateCoin() const;
    float GetTimeParameter() const;
    int32_t mEndBaseCoinCount() const;
    static int32_t GteCountTest(int32_t num);

    // Empty cells on the board.
    int32_t EmptyCellCount() const;
    // The cells as they are now, null where a cell is unset or destroyed; for the current call only
    // (a loop that calls into cells which may destroy others reads itemLists instead).
    std::array<NewCompositeItem*, kCellCount> Cells() const;

private:
    // The automatic merge's pair is still moving (either card busy).
    bool AutoPairInFlight() const;

    int32_t adCount_ = 0;
    bool isPauseAutoComposite_ = false;
    bool isPauseFiveCountDown_ = false;
};

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/ArmyInfo.h"
#include "framework/BaseManager.h"

// The recruit queue of the battle HUD's recruit bar, oldest first: the head is the unit in training.
// The queue holds the shared unit-table rows, one entry per queued unit; the cards write each row's
// UIIndex when they are built. Also keeps the early-miner window: for the first mMaxCresteMillTime
// seconds of a battle (scaled time) the miner card may recruit at most mMaxCreateMillCount miners.
class GameCreateArmyManager : public BaseManager<GameCreateArmyManager> {
public:
    // A new empty queue at a battle start and after a revive; the early-miner window starts again. A
    // window started by an earlier call is not cancelled and still ends the window when it runs out.
    void StartGame();
    // Appends the row and starts its training when nothing is training.
    void AddArmy(std::shared_ptr<ArmyInfo> row);
    // Starts training the head (its card's countdown) unless one is training or the queue is empty.
    void UpdateCurCreate();
    // Removes the first queued row of army type `id`, searching from the head.
    void SucceedRemoveArmy(int32_t id);
    // The unit in training has finished: it is spawned and the next head starts.
    void SucceedCreateArmy();
    // Removes the last queued row of army type `id`, searching from the tail.
    void CancelRemoveArmy(int32_t id);
    // The population of the queued units, all of them or those of one army type.
    int32_t CreateListHaveCount() const;
    int32_t GetArmyCount(int32_t id) const;
    // Queued miners (rows of card 0).
    int32_t CreateMill() const;
    // Miners on the field and in the queue.
    int32_t mCurMillCount() const;
    // True from ModeLogicManager::kuangBingNum + 1 miners on the field and in the queue.
    bool GetMillCountMax() const;
    // After a revive: every queued unit is refunded (tail to head), the queue starts over and the cards
    // are reset.
    void ReliveGame();

    // The queue itself, read by the tests and the HUD.
    const std::vector<std::shared_ptr<ArmyInfo>>& Queue() const { return mCreateArmyList; }

    std::vector<std::shared_ptr<ArmyInfo>> mCreateArmyList;
    bool isCreate = false;
    int32_t mCurCreateId = -1;
    int32_t mCurCreateUIId = -1;
    // The early-miner window has ended.
    bool isFreeCreateMill = false;
    float mMaxCresteMillTime = 10.0f;
    // Miners recruited during the early-miner window, net of cancels.
    int32_t mCreateMillCount = 0;
    // The most miners the early-miner window allows: 6 less the free miners the battle placed at its
    // start (negative when it placed more than 6).
    int32_t mMaxCreateMillCount() const;
};

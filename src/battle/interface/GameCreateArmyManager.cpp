/*
 * Keeps the queue of units waiting to be trained and lets one of them train at a time. AddArmy
 * appends a row and UpdateCurCreate picks the head, with isCreate as the gate between them. When
 * training ends, SucceedCreateArmy spawns the unit, opens the gate and picks the next head. The
 * finished row leaves through SucceedRemoveArmy, a separate call, so both are needed for the queue
 * to move on. The counting methods walk the same list, so a queued unit counts until its row is
 * erased.
 */
#include "battle/interface/GameCreateArmyManager.h"

#include <algorithm>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayBase.h"
#include "engine/routine/Routine.h"
#include "framework/CoroutineHelper.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

constexpr int32_t kMinerCard = 0;

// The early-miner window: ends after `seconds` of scaled time.
Routine MillWindow(float seconds) {
    co_await WaitForSeconds(seconds);
    GameCreateArmyManager::m_Instance()->isFreeCreateMill = true;
}

}  // namespace

// Clearing isCreate together with the list matters: a leftover true would make UpdateCurCreate
// return early and block training in the new battle.
void GameCreateArmyManager::StartGame() {
    mCreateArmyList.clear();
    isCreate = false;
    mCurCreateId = -1;
    isFreeCreateMill = false;
    // Either helper can time the window, with Utils preferred. When neither exists the flag stays
    // false.
    if (Utils* utils = Utils::Instance()) {
        utils->StartCoroutine(MillWindow(mMaxCresteMillTime));
    } else if (CoroutineHelper* delays = CoroutineHelper::Instance()) {
        delays->DelayRunByTime(mMaxCresteMillTime, [] { m_Instance()->isFreeCreateMill = true; });
    }
    mCreateMillCount = 0;
}

void GameCreateArmyManager::AddArmy(std::shared_ptr<ArmyInfo> row) {
    if (!row) return;
    mCreateArmyList.push_back(std::move(row));
    UpdateCurCreate();
}

void GameCreateArmyManager::UpdateCurCreate() {
    if (isCreate || mCreateArmyList.empty()) return;
    // The head stays in the list while it trains; its ID and UIIndex are copied so the spawn does
    // not depend on the row still being queued.
    isCreate = true;
    mCurCreateId = mCreateArmyList.front()->ID;
    mCurCreateUIId = mCreateArmyList.front()->UIIndex;
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->UpdateMskAnim(mCurCreateUIId);
}

void GameCreateArmyManager::SucceedRemoveArmy(int32_t id) {
    const auto it = std::find_if(mCreateArmyList.begin(), mCreateArmyList.end(),
                                 [id](const auto& row) { return row->ID == id; });
    if (it != mCreateArmyList.end()) mCreateArmyList.erase(it);
}

void GameCreateArmyManager::SucceedCreateArmy() {
    // The gate must open before UpdateCurCreate, which returns at once while isCreate is true. The
    // finished row must also be gone by then, or the same head would be trained again.
    isCreate = false;
    ModeLogicManager::m_Instance()->CreateArmy(mCurCreateId);
    UpdateCurCreate();
}

void GameCreateArmyManager::CancelRemoveArmy(int32_t id) {
    const auto it = std::find_if(mCreateArmyList.rbegin(), mCreateArmyList.rend(),
                                 [id](const auto& row) { return row->ID == id; });
    // A reverse iterator's base() points one element further on, so the iterator is advanced
    // first. For a match at index 2 of three rows, std::next(it).base() is index 2 itself.
    if (it != mCreateArmyList.rend()) mCreateArmyList.erase(std::next(it).base());
}

int32_t GameCreateArmyManager::CreateListHaveCount() const {
    int32_t total = 0;
    for (const auto& row : mCreateArmyList)
        total += row->CreatHaveCount;
    return total;
}

// Sums population and not rows: two queued rows with a CreatHaveCount of 3 give 6.
int32_t GameCreateArmyManager::GetArmyCount(int32_t id) const {
    int32_t total = 0;
    for (const auto& row : mCreateArmyList)
        if (row->ID == id) total += row->CreatHaveCount;
    return total;
}

int32_t GameCreateArmyManager::CreateMill() const {
    return static_cast<int32_t>(std::count_if(mCreateArmyList.begin(), mCreateArmyList.end(),
                                              [](const auto& row) { return row->UIIndex == kMinerCard; }));
}

int32_t GameCreateArmyManager::mCurMillCount() const {
    int32_t miners = 0;
    if (const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get()) {
        miners = static_cast<int32_t>(
            std::count_if(mode->playBaseList.begin(), mode->playBaseList.end(),
                          [](const auto& unit) { return unit && unit->type == ArmyType::eArmyMill_4; }));
    }
    return miners + CreateMill();
}

bool GameCreateArmyManager::GetMillCountMax() const {
    return mCurMillCount() > ModeLogicManager::m_Instance()->kuangBingNum;
}

int32_t GameCreateArmyManager::mMaxCreateMillCount() const {
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    // With 2 miners placed at the start the result is 4; without a current mode it is 6.
    return 6 - (mode != nullptr ? mode->InstansKuanBingNum : 0);
}

void GameCreateArmyManager::ReliveGame() {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    // The refund has to come before StartGame, which empties the list that holds the prices.
    for (auto it = mCreateArmyList.rbegin(); it != mCreateArmyList.rend(); ++it)
        battle->AddGold((*it)->Price, false);
    StartGame();
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->ReliveGame();
}

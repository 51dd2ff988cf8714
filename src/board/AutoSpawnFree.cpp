/*
 * Drops free cards on the board at intervals that grow with the highest card level. The
 * constructor starts a coroutine on the shared Utils object, which waits, picks a type and level,
 * and spawns the card. Since Utils runs the coroutine, the destructor stops it, and a weak pointer
 * to freeTime_ tells the loop whether its owner still exists.
 */
#include "board/AutoSpawnFree.h"

#include <algorithm>

#include "board/NewCompositeItem.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

Routine FreeSpawnRoutine(std::weak_ptr<float> freeTime) {
    for (;;) {
        const float wait = AutoSpawnFree::FreeTime();
        if (auto time = freeTime.lock()) {
            *time = wait;
        } else {
            co_return;
        }
        co_await WaitForSeconds(wait);
        if (freeTime.expired()) co_return;
        NewCompositeManager* board = NewCompositeManager::m_Instance();
        // A paused or full board skips this drop; a full new wait follows, so missed cards do not
        // pile up.
        if (board->isPauseAutoComposite() || board->IsFullGrid()) continue;
        const NewCompositeType type = AutoSpawnFree::NewType();
        board->SpawnItem("", type, AutoSpawnFree::LowerLevel(type));
    }
}

}  // namespace

AutoSpawnFree::AutoSpawnFree() {
    StartFreeSapwn();
}

AutoSpawnFree::~AutoSpawnFree() {
    if (Utils* utils = Utils::Instance(); utils != nullptr && routine_) utils->StopCoroutine(routine_);
}

void AutoSpawnFree::StartFreeSapwn() {
    Utils* utils = Utils::Instance();
    if (utils == nullptr) {
        Log::Warning("AutoSpawnFree: no Utils object; free cards do not drop");
        return;
    }
    if (routine_) utils->StopCoroutine(routine_);
    routine_ = utils->StartCoroutine(FreeSpawnRoutine(freeTime_));
}

float AutoSpawnFree::FreeTime() {
    // Up to level 10 a card every 35 s, then 15 s more for every further five levels, up to 140 s.
    struct Band {
        int32_t maxLevel;
        float seconds;
    };
    static constexpr Band kBands[] = {{10, 35.0f}, {15, 50.0f},  {20, 65.0f}, {25, 80.0f},
                                      {30, 95.0f}, {35, 110.0f}, {40, 125.0f}};
    // Picks the first band that fits: level 12 passes the band ending at 10 and gets 50 s.
    const int32_t highest = NewCompositeManager::m_Instance()->GetMaxLevel();
    for (const Band& band : kBands) {
        if (highest <= band.maxLevel) return band.seconds;
    }
    return 140.0f;
}

// Below level 3 there is one choice, at levels 3 and 4 two, and from 5 on as many as the first
// four types have unlocked.
int32_t AutoSpawnFree::RandomType() {
    int32_t choices = 0;
    if (PlayerDate::mPlayLevel > 4) {
        for (int32_t t = 0; t < 4; ++t) {
            if (NewCompositeManager::m_Instance()->GetIsUnlockByType(static_cast<NewCompositeType>(t)))
                ++choices;
        }
    } else if (PlayerDate::mPlayLevel < 3) {
        choices = 1;
    } else {
        choices = 2;
    }
    return Random::Range(0, choices);
}

int32_t AutoSpawnFree::LowerLevel(NewCompositeType type) {
    const NewCompositeManager* board = NewCompositeManager::m_Instance();
    // Zero means no card of this type was found; the result then falls back to spawnBtnLevel.
    int32_t lowest = 0;
    for (const NewCompositeItem* cell : board->Cells()) {
        if (cell == nullptr || cell->ItemIsIdle() || cell->ItemCompositeType() != type) continue;
        if (lowest == 0 || cell->ItemLevel() < lowest) lowest = cell->ItemLevel();
    }
    return lowest == 0 ? board->spawnBtnLevel : lowest;
}

NewCompositeType AutoSpawnFree::NewType() {
    const auto drawn = static_cast<NewCompositeType>(RandomType());
    const int32_t drawnLevel = LowerLevel(drawn);
    for (const NewCompositeItem* cell : NewCompositeManager::m_Instance()->Cells()) {
        if (cell == nullptr || cell->ItemIsIdle()) continue;
        // Takes the first lagging type in cell order, not the lowest: with 5 drawn, a type at 4
        // wins over a later one at 2.
        if (LowerLevel(cell->ItemCompositeType()) < drawnLevel) return cell->ItemCompositeType();
    }
    return drawn;
}

// Automatic merging and buying of the board boost: equal cards merge on their own, one pair at a time,
// and a card is bought every second while the coins last.

#include "battle/interface/TutorialManager.h"
#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"
#include "framework/Utils.h"
#include "home/KUI_CompoundPanel.h"

using namespace engine;

namespace {

bool IsBusy(const Ref<NewCompositeItem>& item) {
    return item && item->isUsing;
}

// Holds nothing across its waits but the model singleton, which lives for the whole run.
Routine AutoBuyRoutine() {
    for (;;) {
        NewCompositeManager* board = NewCompositeManager::m_Instance();
        if (!board->isCanAutoComposite) co_return;
        KUI_CompoundPanel* panel = KUI_CompoundPanel::Current();
        if (panel != nullptr && !board->isPauseAutoComposite() &&
            board->IsEnoughCoins(panel->spawnCoinsCount, false)) {
            panel->OnClickBtn_spawn(false);
        }
        co_await WaitForSeconds(1.0f);
    }
}

}  // namespace

void NewCompositeManager::SetisPauseAutoComposite(bool value) {
    isPauseAutoComposite_ = value;
    JudgeAutoCompositeAgain();
}

void NewCompositeManager::SetisPauseFiveCountDown(bool value) {
    isPauseFiveCountDown_ = value;
}

int32_t NewCompositeManager::EmptyCellCount() const {
    int32_t count = 0;
    for (const NewCompositeItem* cell : Cells()) {
        if (cell != nullptr && cell->ItemIsIdle()) ++count;
    }
    return count;
}

std::array<NewCompositeItem*, NewCompositeManager::kCellCount> NewCompositeManager::Cells() const {
    std::array<NewCompositeItem*, kCellCount> cells{};
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = itemLists[i].Get();
    return cells;
}

bool NewCompositeManager::AutoPairInFlight() const {
    return IsBusy(autoItem1) || IsBusy(autoItem2);
}

void NewCompositeManager::AutoCompositeEnter() {
    // One automatic merge at a time: a second call while the pair is still moving would start another
    // merge on another pair. A flag left set by a merge whose end was never handled (the boost ran out
    // mid-move) does not block once its cards have landed, and is cleared here: purchases ask for a
    // merge only while no merge is marked as running, so a stale flag would stop every later boost
    // from merging the pairs its purchases make.
    if (isAutoComposite && AutoPairInFlight()) return;
    isAutoComposite = false;
    autoItem1 = nullptr;
    autoItem2 = nullptr;
    NewCompositeItem* first = nullptr;
    NewCompositeItem* second = nullptr;
    if (DetectedComposite(first, second)) {
        autoItem1 = Ref<NewCompositeItem>(first);
        autoItem2 = Ref<NewCompositeItem>(second);
        isAutoComposite = true;
        AutoComposite(first, second);
        return;
    }
    // The bin hint is for a board that is stuck: no mergeable pair and at most one empty cell. With two
    // or more empty cells the board can still take cards, so nothing is shown.
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    if (!IsCanCompound() && EmptyCellCount() < 2 &&
        (!tutorial->isTutorial || tutorial->mCurtTutorialStep >= 7)) {
        if (KUI_CompoundPanel* panel = KUI_CompoundPanel::Current()) panel->MoveDotween();
    }
}

bool NewCompositeManager::DetectedComposite(NewCompositeItem*& gridList1, NewCompositeItem*& gridList2) {
    gridList1 = nullptr;
    gridList2 = nullptr;
    const std::array<NewCompositeItem*, kCellCount> cells = Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        NewCompositeItem* first = cells[i];
        if (first == nullptr || first->ItemIsIdle()) continue;
        for (size_t k = i + 1; k < cells.size(); ++k) {
            NewCompositeItem* second = cells[k];
            if (second == nullptr || second->ItemIsIdle()) continue;
            if (!IsCanAutoComposite(first, second)) continue;
            first->isUsing = true;
            second->isUsing = true;
            gridList1 = first;
            gridList2 = second;
            return true;
        }
    }
    return false;
}

bool NewCompositeManager::IsCanAutoComposite(const NewCompositeItem* item1, const NewCompositeItem* item2) {
    if (item1 == nullptr || item2 == nullptr || item1->ItemIsIdle()) return false;
    return item1->ItemCompositeType() == item2->ItemCompositeType() &&
           item1->ItemLevel() == item2->ItemLevel() && item1->ItemLevel() < kMaxLevel && !item1->isUsing &&
           !item2->isUsing;
}

void NewCompositeManager::AutoComposite(NewCompositeItem* item1, NewCompositeItem* item2) {
    if (Random::Range(0, 2) == 0) {
        CompositeItem(item1, item2, true);
    } else {
        CompositeItem(item2, item1, true);
    }
}

void NewCompositeManager::AutoCompositeAnim(NewCompositeItem* item1, NewCompositeItem* item2) {
    CompositeItem(item1, item2, true);
}

void NewCompositeManager::JudgeAutoCompositeAgain() {
    // Both cards still busy: the pair is moving and its own end asks again, so the flag stays set and
    // no second merge can start beside it.
    if (IsBusy(autoItem1) && IsBusy(autoItem2)) return;
    isAutoComposite = false;
    if (isPauseAutoComposite_ || !isCanAutoComposite) return;
    AutoCompositeEnter();
}

void NewCompositeManager::isPauseCompound(bool isPause) {
    isPauseAutoComposite_ = isPause;
    isPauseFiveCountDown_ = isPause;
    JudgeAutoCompositeAgain();
}

void NewCompositeManager::JudgeStartAutoBuy() {
    Utils* utils = Utils::Instance();
    if (utils == nullptr) {
        Log::Warning("NewCompositeManager: no Utils object; automatic buying does not run");
        return;
    }
    utils->StartCoroutine(AutoBuyRoutine());
}

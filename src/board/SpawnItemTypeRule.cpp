/*
 * Draws the type of the next card, reading army levels from the board model at each draw. A draw
 * first rebuilds the two pairs if the preferred one has pulled ahead, then picks from that pair or
 * from all unlocked types. Both ways go through CountChoice, which keeps the run length that
 * triggers a forced switch.
 */
#include "board/SpawnItemTypeRule.h"

#include "board/NewCompositeManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr int32_t kTypeCount = 4;

bool IsUnlocked(int32_t type) {
    return NewCompositeManager::m_Instance()->GetIsUnlockByType(static_cast<NewCompositeType>(type));
}

int32_t ArmyLevel(int32_t type) {
    return NewCompositeManager::m_Instance()->itemMaxLevelAry[static_cast<size_t>(type)];
}

// The unlocked type (other than `except`) with the lowest army level; a later type wins only with a
// strictly lower level. Miner and Civilian are always unlocked, so one always exists.
int32_t LowestUnlocked(int32_t except) {
    int32_t chosen = -1;
    for (int32_t t = 0; t < kTypeCount; ++t) {
        if (t == except || !IsUnlocked(t)) continue;
        if (chosen == -1 || ArmyLevel(t) < ArmyLevel(chosen)) chosen = t;
    }
    // If no type qualifies, the fallback still differs from `except`, so the two preferred entries
    // cannot be equal.
    return chosen == -1 ? (except == 0 ? 1 : 0) : chosen;
}

}  // namespace

void SpawnItemTypeRule::Init() {
    // No type has number -1, so the first choice starts a new run.
    lastSpawnItemType = -1;
    lastSpawnItemTime = 0;
    SelectAlternativeItemAry();
}

int32_t SpawnItemTypeRule::GetControlledItemType() {
    if (IsUpdateAlternativeItemAry()) SelectAlternativeItemAry();
    if (ControlledProb()) {
        UpdateSelectFromAlternative();
        // The third equal choice in a row is replaced at once: 0, 0, 0 becomes 0, 0 and the other
        // type. Draws from all types add to the run but do not trigger the switch themselves.
        if (lastSpawnItemTime > 2) ForceChange();
    } else {
        UpdateSelectFromAll();
    }
    return lastSpawnItemType;
}

void SpawnItemTypeRule::SelectAlternativeItemAry() {
    nowAlternativeItemAry[0] = LowestUnlocked(-1);
    // Excluding the first pick makes this the second lowest.
    nowAlternativeItemAry[1] = LowestUnlocked(nowAlternativeItemAry[0]);
    size_t next = 0;
    for (int32_t t = 0; t < kTypeCount && next < otherItemAry.size(); ++t) {
        if (t == nowAlternativeItemAry[0] || t == nowAlternativeItemAry[1]) continue;
        otherItemAry[next++] = t;
    }
}

bool SpawnItemTypeRule::IsUpdateAlternativeItemAry() const {
    if (!IsUnlocked(otherItemAry[0]) && !IsUnlocked(otherItemAry[1])) return false;
    // Preferred levels 6 and 5 average 5.5; against 3.5 for the others the gap is 2.0, enough to
    // rebuild.
    return GetAverageLevelsLevel(true) - GetAverageLevelsLevel(false) >= 2.0f;
}

float SpawnItemTypeRule::GetAverageLevelsLevel(bool isAlternative) const {
    if (isAlternative) {
        return static_cast<float>(ArmyLevel(nowAlternativeItemAry[0]) + ArmyLevel(nowAlternativeItemAry[1])) *
               0.5f;
    }
    if (!IsUnlocked(static_cast<int32_t>(NewCompositeType::Sorcerer))) {
        return static_cast<float>(ArmyLevel(static_cast<int32_t>(NewCompositeType::Guner)));
    }
    return static_cast<float>(ArmyLevel(otherItemAry[0]) + ArmyLevel(otherItemAry[1])) * 0.5f;
}

bool SpawnItemTypeRule::ControlledProb() {
    return Random::Range(0.0f, 1.0f) < 0.8f;
}

void SpawnItemTypeRule::UpdateSelectFromAlternative() {
    // The upper bound is exclusive, so the index is 0 or 1.
    CountChoice(nowAlternativeItemAry[static_cast<size_t>(Random::Range(0, 2))]);
}

void SpawnItemTypeRule::ForceChange() {
    lastSpawnItemType =
        lastSpawnItemType == nowAlternativeItemAry[0] ? nowAlternativeItemAry[1] : nowAlternativeItemAry[0];
    // The replacement counts as the first of its own run.
    lastSpawnItemTime = 1;
}

void SpawnItemTypeRule::UpdateSelectFromAll() {
    // Type 0 is always unlocked, so the redraw ends; the result is uniform over the unlocked types.
    const int32_t highest = PlayerDate::GetCurArmyCount();
    int32_t type = 0;
    do {
        // The limit comes from another count than the unlock test, so a locked type can be drawn
        // and is drawn again.
        type = Random::Range(0, highest + 1);
    } while (!IsUnlocked(type));
    CountChoice(type);
}

void SpawnItemTypeRule::CountChoice(int32_t type) {
    if (type == lastSpawnItemType) {
        ++lastSpawnItemTime;
        return;
    }
    lastSpawnItemType = type;
    lastSpawnItemTime = 1;
}

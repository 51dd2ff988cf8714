/*
 * Moves items between a bag and a list of drawn ones, so that a drawn entry does not come up again
 * until it is put back or the bag is reset. Equal values are separate entries, removed one at a
 * time.
 */
#include "framework/AutoContainer.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace {

bool RemoveFirst(std::vector<int32_t>& list, int32_t item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

}  // namespace

void AutoContainer::Add(const std::vector<int32_t>& items) {
    mBaseContainer.insert(mBaseContainer.end(), items.begin(), items.end());
}

int32_t AutoContainer::GetItem() {
    if (mBaseContainer.empty()) return -1;
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(mBaseContainer.size()));
    const int32_t item = mBaseContainer[static_cast<size_t>(index)];
    mBaseContainer.erase(mBaseContainer.begin() + index);
    mHaveUsed.push_back(item);
    return item;
}

void AutoContainer::Except(int32_t item) {
    mHaveUsed.push_back(item);
    RemoveFirst(mBaseContainer, item);
}

void AutoContainer::Back(int32_t item) {
    // The drawn list is checked first, so calling this twice for one drawn item refills the bag
    // once.
    if (RemoveFirst(mHaveUsed, item)) mBaseContainer.push_back(item);
}

void AutoContainer::Reset() {
    mBaseContainer.insert(mBaseContainer.end(), mHaveUsed.begin(), mHaveUsed.end());
    mHaveUsed.clear();
}

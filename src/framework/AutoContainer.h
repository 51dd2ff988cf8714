#pragma once

#include <cstdint>
#include <vector>

// A bag of integers drawn at random without replacement through the global engine::Random.
class AutoContainer {
public:
    void Add(int32_t itemId) { mBaseContainer.push_back(itemId); }
    void Add(const std::vector<int32_t>& items);

    // -1 when the bag is empty; otherwise a random item, moved from the bag to mHaveUsed.
    int32_t GetItem();
    // Marks item as drawn (even when it was not in the bag) and takes its first occurrence out.
    void Except(int32_t item);
    // Puts a drawn item back into the bag; an item never drawn is ignored.
    void Back(int32_t item);
    void Reset();
    bool CheckHaveItem() const { return !mBaseContainer.empty(); }

    std::vector<int32_t> mBaseContainer;
    std::vector<int32_t> mHaveUsed;
};

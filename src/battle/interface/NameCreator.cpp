/*
 * Draws name parts by index from one bag per list, so the lists themselves stay whole. Init loads
 * the built-in words before the base manager starts.
 */
#include "battle/interface/NameCreator.h"

#include "engine/core/Log.h"

bool NameCreator::Init(const ParamArray& pParas) {
    AddNameList(std::vector<std::string>(f.begin(), f.end()), std::vector<std::string>(s.begin(), s.end()));
    return BaseManager<NameCreator>::Init(pParas);
}

void NameCreator::AddNameList(const std::vector<std::string>& firstNames,
                              const std::vector<std::string>& secondNames) {
    mFirstNameList = firstNames;
    mSecondNameList = secondNames;
    // New bags replace the old ones, so no index from a longer earlier list can remain and point
    // past the end.
    firstName = AutoContainer{};
    lastName = AutoContainer{};
    for (size_t i = 0; i < mFirstNameList.size(); ++i)
        firstName.Add(static_cast<int32_t>(i));
    for (size_t i = 0; i < mSecondNameList.size(); ++i)
        lastName.Add(static_cast<int32_t>(i));
}

std::string NameCreator::RandomName() {
    // Both bags are tested before either is drawn from, so a failed call uses up no part.
    if (!firstName.CheckHaveItem() || !lastName.CheckHaveItem()) {
        engine::Log::Warning(
            "NameCreator: no names left to draw (call Reset, or Init before the first draw)");
        return {};
    }
    const int32_t first = firstName.GetItem();
    const int32_t last = lastName.GetItem();
    return mFirstNameList[static_cast<size_t>(first)] + mSecondNameList[static_cast<size_t>(last)];
}

void NameCreator::Reset() {
    firstName.Reset();
    lastName.Reset();
}

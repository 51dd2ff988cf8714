/*
 * Keeps the skin states of four army pages, runs their timed trials and answers what is locked,
 * owned or still to win. A state change goes into the page's array and then through SavePage to
 * PlayerDate. Saving eLimit through a tile starts a trial; Update counts it down and EndTrial
 * locks the skin again and restores the last owned choice. Pages count from 0 and army numbers
 * from 1, so check which of the two a method takes.
 */
#include "meta/SkinManager.h"

#include <algorithm>

#include "data/PlayerDate.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/Global.h"
#include "meta/KUI_SkinPanel.h"
#include "meta/SkinArmyItem.h"

namespace {

constexpr int32_t kPages = 4;
// Must match the length of the state arrays in the class, as the range checks and loops rely on
// it.
constexpr int32_t kSkins = 9;

// Fragments by rarity class: paid for a skin drawn again, and needed to exchange for a skin.
constexpr std::array<int32_t, 4> kDebrisPaid{1, 4, 60, 150};
// Four times the amount paid in each class, so four repeats of a class pay for one exchange in it.
constexpr std::array<int32_t, 4> kDebrisNeeded{4, 16, 240, 600};

// Army numbers 2, 3, 4 select pages 1, 2, 3; any other value page 0.
int32_t PageOfArmy(int32_t armyNumber) {
    // The result lies in 0 to 3 for any input, so PageStates of it is not null and callers
    // dereference it untested.
    return armyNumber >= 2 && armyNumber <= 4 ? armyNumber - 1 : 0;
}

}  // namespace

std::array<int32_t, 9>* SkinManager::PageStates(int32_t page) {
    switch (page) {
        case 0:
            return &mSkinItem0State;
        case 1:
            return &mSkinItem1State;
        case 2:
            return &mSkinItem2State;
        case 3:
            return &mSkinItem3State;
        default:
            return nullptr;
    }
}

const std::array<int32_t, 9>* SkinManager::PageStates(int32_t page) const {
    // The other overload just picks an address, so casting const away changes nothing, and the
    // result is const again.
    return const_cast<SkinManager*>(this)->PageStates(page);
}

// Unlike PageStates, this and TrialTime clamp the page: 7 reads page 3. Check the range first
// where a wrong page must be refused.
bool& SkinManager::IsTrial(int32_t page) {
    std::array<bool*, kPages> flags{&mIsTrialSkinItem0, &mIsTrialSkinItem1, &mIsTrialSkinItem2,
                                    &mIsTrialSkinItem3};
    return *flags[static_cast<size_t>(std::clamp(page, 0, kPages - 1))];
}

float& SkinManager::TrialTime(int32_t page) {
    std::array<float*, kPages> times{&mTrialSkinItem0Time, &mTrialSkinItem1Time, &mTrialSkinItem2Time,
                                     &mTrialSkinItem3Time};
    return *times[static_cast<size_t>(std::clamp(page, 0, kPages - 1))];
}

void SkinManager::Update(float SecTime, float /*unscaledDeltaTime*/) {
    if (ABUIManagerDepend::m_Instance()->CheckIsActive(KUI_SkinPanel::kPanelName)) {
        if (KUI_SkinPanel* panel = KUI_SkinPanel::Current()) panel->UpdateForChooseSkinArmyItem(SecTime);
    }
    // The four pages have their own flags and times, so their trials can run side by side.
    for (int32_t page = 0; page < kPages; ++page) {
        if (!IsTrial(page)) continue;
        // A reference to the stored time, so the subtraction below is kept for the next frame.
        float& left = TrialTime(page);
        left -= SecTime;
        if (left <= 0.0f) EndTrial(page);
        // The flag is read again because EndTrial may just have cleared it; an ended trial must
        // not put its countdown badge back.
        if (SkinArmyItem* item = mTrialSkinItem[static_cast<size_t>(page)].Get();
            item != nullptr && IsTrial(page))
            item->ShowTrialTime(left);
    }
}

void SkinManager::EndTrial(int32_t page) {
    SkinArmyItem* item = mTrialSkinItem[static_cast<size_t>(page)].Get();
    if (item != nullptr) {
        SaveSkinItemState(item, eLock);
    } else {
        // The tile went with its panel: the trial still ends on the page it ran on.
        SaveSkinItemState(page + 1, mTrialSkin[static_cast<size_t>(page)], eLock);
        IsTrial(page) = false;
    }
    // Changed in memory without a save. A stored choice that is locked gets the same fallback from
    // CheckCurChooseSkin.
    mCurChooseSkin[static_cast<size_t>(page)] = mLastChooseSkin[static_cast<size_t>(page)];
    if (KUI_SkinPanel* panel = KUI_SkinPanel::Current()) panel->EndTrialSkinItemTime(item);
    // Cleared last, because both branches above need it: one to recognise the tile's trial, the
    // other to know which skin to lock.
    mTrialSkin[static_cast<size_t>(page)] = 0;
}

int32_t SkinManager::GetSkinItemState(int32_t armyId, int32_t index) const {
    const std::array<int32_t, 9>* states = PageStates(armyId);
    if (states == nullptr || index < 0 || index >= kSkins) return eLock;
    return (*states)[static_cast<size_t>(index)];
}

void SkinManager::SaveSkinItemState(SkinArmyItem* item, int32_t state) {
    if (item == nullptr) return;
    const int32_t page = item->mArmyId - 1;
    if (page < 0 || page >= kPages || item->mUIId < 0 || item->mUIId >= kSkins) return;
    const auto p = static_cast<size_t>(page);
    // 0 in mTrialSkin means no trial, so skin 0 is left out; otherwise saving it on a page without
    // a trial would end a trial that does not exist and draw the tile locked.
    if (item->mUIId != 0 && item->mUIId == mTrialSkin[p]) {
        IsTrial(page) = false;
        mTrialSkin[p] = 0;
        item->EndTrial();
    }
    (*PageStates(page))[static_cast<size_t>(item->mUIId)] = state;
    SavePage(page);
    // Update needs the flag, the time and the tile together. Whether another skin's trial runs on
    // the page is not tested here; CheckTrialSkin answers that beforehand.
    if (state == eLimit) {
        mTrialSkin[p] = item->mUIId;
        mTrialSkinItem[p] = engine::Ref<SkinArmyItem>(item);
        IsTrial(page) = true;
        TrialTime(page) = mMaxTrialSkinItemTime;
        RecordYellowTrial(item->mArmyId, item->mUIId);
    }
}

// Touches no trial field: eLimit given here is stored but starts no countdown, and EndTrial clears
// the flag itself after calling it.
void SkinManager::SaveSkinItemState(int32_t armyNumber, int32_t skin, int32_t state) {
    const int32_t page = armyNumber - 1;
    std::array<int32_t, 9>* states = PageStates(page);
    if (states == nullptr || skin < 0 || skin >= kSkins) return;
    (*states)[static_cast<size_t>(skin)] = state;
    SavePage(page);
}

void SkinManager::SavePage(int32_t page) {
    switch (page) {
        case 0:
            PlayerDate::ChangeSkinItem0StateInfo(mSkinItem0State);
            break;
        case 1:
            PlayerDate::ChangeSkinItem1StateInfo(mSkinItem1State);
            break;
        case 2:
            PlayerDate::ChangeSkinItem2StateInfo(mSkinItem2State);
            break;
        case 3:
            PlayerDate::ChangeSkinItem3StateInfo(mSkinItem3State);
            break;
        default:
            break;
    }
}

void SkinManager::RecordYellowTrial(int32_t armyNumber, int32_t skin) {
    if (skin < mStartYellowSkinUIId) return;
    List_mTrialYellowSkin.push_back(std::to_string(armyNumber) + "_" + std::to_string(skin));
    PlayerDate::SaveTrialYellowSkinInfo(List_mTrialYellowSkin);
    const engine::DateTime now = Global::GetCurDateTime();
    // The first gold trial of a day moves the date; CheckTrialYellowSkinTime compares against it
    // to keep or clear the list.
    if (mCurTrialYellowSkinTime.Date() != now.Date()) {
        mCurTrialYellowSkinTime = now;
        PlayerDate::SaveTrialYellowSkinTimeInfo();
    }
}

void SkinManager::SaveCurChooseSkin(int32_t page, int32_t skin) {
    if (page < 0 || page >= kPages) return;
    mCurChooseSkin[static_cast<size_t>(page)] = skin;
    PlayerDate::ChangeCurChooseSkinInfo(mCurChooseSkin);
    // A skin on trial becomes the choice but not the fallback. With skin 2 owned and skin 7 tried,
    // the choice is 7 and the fallback 2, so the page returns to 2 when the trial ends.
    if (GetSkinItemState(page, skin) == eUnLock) {
        mLastChooseSkin[static_cast<size_t>(page)] = skin;
        PlayerDate::ChangeLastChooseSkinInfo(mLastChooseSkin);
    }
}

void SkinManager::CheckCurChooseSkin() {
    for (int32_t page = 0; page < kPages; ++page) {
        const auto p = static_cast<size_t>(page);
        // A choice on trial (2) is kept; only eLock falls back.
        if (GetSkinItemState(page, mCurChooseSkin[p]) == eLock) mCurChooseSkin[p] = mLastChooseSkin[p];
    }
}

// Sets neither flag nor timer, yet a nonzero skin is enough for CheckTrialSkin to refuse the page.
void SkinManager::SaveTrialSkin(int32_t page, int32_t skin) {
    if (page >= 0 && page < kPages) mTrialSkin[static_cast<size_t>(page)] = skin;
}

bool SkinManager::CheckTrialSkin(const SkinArmyItem* item) const {
    if (item == nullptr) return false;
    const int32_t page = item->mArmyId - 1;
    if (page < 0 || page >= kPages || mTrialSkin[static_cast<size_t>(page)] != 0) return false;
    if (item->mUIId < mStartYellowSkinUIId) return true;
    // Must be built exactly as in RecordYellowTrial, "3_6" for army 3 and skin 6, or the search
    // finds nothing.
    const std::string entry = std::to_string(item->mArmyId) + "_" + std::to_string(item->mUIId);
    return std::find(List_mTrialYellowSkin.begin(), List_mTrialYellowSkin.end(), entry) ==
           List_mTrialYellowSkin.end();
}

bool SkinManager::CheckSkinLockByLastSkin(int32_t armyNumber, int32_t skin) const {
    if (armyNumber < 1 || armyNumber > kPages) return false;
    return skin == 0 || GetSkinItemState(armyNumber - 1, skin - 1) == eUnLock;
}

// Works both ways and does not save: with two types offered, page 1 opens and page 2 is locked
// again, even if its skin 0 was owned.
void SkinManager::CheckArmyLockState() {
    const int32_t offered = PlayerDate::GetCurArmyCountForShop();
    mSkinItem1State[0] = offered > 1 ? eUnLock : eLock;
    mSkinItem2State[0] = offered > 2 ? eUnLock : eLock;
}

bool SkinManager::CheckArmyPageLockState(int32_t page) const {
    if (page == 1 || page == 2) return GetSkinItemState(page, 0) == eUnLock;
    return true;
}

void SkinManager::CheckTrialYellowSkinTime() {
    // A new calendar day, not merely another day of the month: the same date a month later is a new day.
    if (mCurTrialYellowSkinTime.Date() != Global::GetCurDateTime().Date()) List_mTrialYellowSkin.clear();
}

void SkinManager::SaveEndBoxSkinItemState() {
    mSkinItem0State[1] = eUnLock;
    PlayerDate::ChangeSkinItem0StateInfo(mSkinItem0State);
}

int32_t SkinManager::GetDebrisNumber() const {
    return PlayerDate::extenSaveData.TotalSkinFragment.Number;
}

void SkinManager::ConsumeDebris(int32_t count) {
    // The subtraction has no lower bound, so count must not exceed GetDebrisNumber if the total is
    // to stay at zero or above.
    PlayerDate::extenSaveData.TotalSkinFragment.Number -= count;
    PlayerDate::SaveExtenSaveData();
}

int32_t SkinManager::SkinConvertDebris(int32_t skin) {
    // Skin 5 is in class 2 and pays 60; DebrisConvertSkin asks 240 for it. The max keeps a
    // negative skin from giving a negative index.
    return kDebrisPaid[static_cast<size_t>(GetBgIndex(std::max(skin, 0)))];
}

int32_t SkinManager::DebrisConvertSkin(int32_t skin) {
    return kDebrisNeeded[static_cast<size_t>(GetBgIndex(std::max(skin, 0)))];
}

// Returns skin indices, not states; page 3 as initialised gives 0 to 4.
std::vector<int32_t> SkinManager::GetSkinStates(int32_t armyNumber) const {
    const std::array<int32_t, 9>& states = *PageStates(PageOfArmy(armyNumber));
    std::vector<int32_t> skins;
    for (int32_t i = 0; i < kSkins; ++i) {
        if (states[static_cast<size_t>(i)] != -1) skins.push_back(i);
    }
    return skins;
}

bool SkinManager::CheckUnlockAll() const {
    for (int32_t army = 1; army <= kPages; ++army) {
        if (!CheckUnlockAll(army)) return false;
    }
    return true;
}

bool SkinManager::CheckUnlockOtherAll() const {
    for (int32_t page = 0; page < kPages; ++page) {
        const std::array<int32_t, 9>& states = *PageStates(page);
        // Skins 0 to 5 with the default start of 6; the min keeps a larger start from reading past
        // the array.
        for (int32_t i = 0; i < std::min(kSkins, mStartYellowSkinUIId); ++i) {
            if (states[static_cast<size_t>(i)] == eLock) return false;
        }
    }
    return true;
}

bool SkinManager::CheckUnlockAll(int32_t armyNumber) const {
    const std::array<int32_t, 9>& states = *PageStates(PageOfArmy(armyNumber));
    // States 2 and -1 pass, so a page's missing skins do not hold it back.
    return std::none_of(states.begin(), states.end(), [](int32_t state) { return state == eLock; });
}

int32_t SkinManager::GetUnlockUnit() const {
    for (int32_t army = 1; army <= kPages; ++army) {
        if (!CheckUnlockAll(army)) return army;
    }
    return -1;
}

std::vector<int32_t> SkinManager::GetGoldSkins(int32_t armyNumber) const {
    const std::array<int32_t, 9>& states = *PageStates(PageOfArmy(armyNumber));
    std::vector<int32_t> skins;
    for (int32_t i = mStartYellowSkinUIId; i < kSkins; ++i) {
        const int32_t state = states[static_cast<size_t>(i)];
        // A gold skin on trial is still listed, as it is not owned.
        if (state != -1 && state != eUnLock) skins.push_back(i);
    }
    return skins;
}

std::map<int32_t, std::vector<int32_t>> SkinManager::GetAllGoldSkin() const {
    std::map<int32_t, std::vector<int32_t>> all;
    for (int32_t army = 1; army <= kPages; ++army) {
        std::vector<int32_t> skins = GetGoldSkins(army);
        // An army without such skins gets no key, so look it up with find rather than at.
        if (!skins.empty()) all.emplace(army, std::move(skins));
    }
    return all;
}

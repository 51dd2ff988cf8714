#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "framework/BaseManager.h"

class SkinArmyItem;

// The skins of the four army pages (page index 0-3, army number = page + 1): which exist, which are
// locked, owned or on a timed trial, the choice worn in battle per page and the last owned one, the
// gold skins trialled today and the skin fragments. Every change is saved at once through PlayerDate.
class SkinManager : public BaseManager<SkinManager> {
public:
    enum SkinState : int32_t { eLock = 0, eUnLock = 1, eLimit = 2 };

    // Driven by Global.Update every frame, last of its managers: counts the trials down in game time.
    void Update(float SecTime, float unscaledDeltaTime) override;

    // The state of skin `index` of page `armyId` (a page index); 0 for any other page.
    int32_t GetSkinItemState(int32_t armyId, int32_t index) const;
    // Sets the tile's skin to `state` and saves its page: a trial of that skin stops first, and an
    // eLimit state starts one (600 s) through that tile.
    void SaveSkinItemState(SkinArmyItem* item, int32_t state);
    // The same for army number 1-4 (the blind box's new skins); an army number outside 1-4 does nothing.
    void SaveSkinItemState(int32_t armyNumber, int32_t skin, int32_t state);
    // Makes the skin the page's choice for battle (saved); an owned skin also becomes the fallback.
    void SaveCurChooseSkin(int32_t page, int32_t skin);
    // Every page whose choice is locked falls back to its last owned choice (in memory).
    void CheckCurChooseSkin();
    void SaveTrialSkin(int32_t page, int32_t skin);
    // Whether a trial may start on the tile: none runs on its page, and a gold skin was not trialled today.
    bool CheckTrialSkin(const SkinArmyItem* item) const;
    // True for skin 0, or when the skin before it is owned (a trial does not count); false for any
    // army number outside 1-4.
    bool CheckSkinLockByLastSkin(int32_t armyNumber, int32_t skin) const;
    // Skin 0 of the Archer and Mage pages follows the army types the shop offers (more than 1, 2).
    void CheckArmyLockState();
    // Pages 1 and 2: whether the army type is unlocked (their skin 0 owned); other pages: true.
    bool CheckArmyPageLockState(int32_t page) const;
    // A new calendar day clears the list of gold skins trialled (not saved).
    void CheckTrialYellowSkinTime();
    // The rarity class (0-3) of a skin: two skins a class, every skin from 8 on in class 3.
    static int32_t GetBgIndex(int32_t skin) { return skin < 8 ? skin / 2 : 3; }
    static int32_t GetBgId(int32_t skin) { return GetBgIndex(skin); }
    // The results screen's skin chest: skin 1 of the Warrior page becomes owned and is saved.
    void SaveEndBoxSkinItemState();

    int32_t GetDebrisNumber() const;
    void ConsumeDebris(int32_t count);
    // Fragments paid for a skin drawn again, and needed to exchange for it, by its rarity class.
    static int32_t SkinConvertDebris(int32_t skin);
    static int32_t DebrisConvertSkin(int32_t skin);

    // The skins that exist on a page (army numbers 2-4 select pages 1-3, any other page 0), ascending.
    std::vector<int32_t> GetSkinStates(int32_t armyNumber) const;
    // No existing skin of any page is locked (a trial counts as unlocked); the Other form ignores gold
    // skins; the one-page form looks at one army number.
    bool CheckUnlockAll() const;
    bool CheckUnlockOtherAll() const;
    bool CheckUnlockAll(int32_t armyNumber) const;
    // The first army number whose page has a locked skin; -1 when none.
    int32_t GetUnlockUnit() const;
    // The gold skins of a page that are not owned, ascending; all pages' non-empty lists by army number.
    std::vector<int32_t> GetGoldSkins(int32_t armyNumber) const;
    std::map<int32_t, std::vector<int32_t>> GetAllGoldSkin() const;

    // The states of a page index (0-3); null for any other.
    std::array<int32_t, 9>* PageStates(int32_t page);
    const std::array<int32_t, 9>* PageStates(int32_t page) const;
    // Whether a trial runs on the page, and its remaining seconds.
    bool& IsTrial(int32_t page);
    float& TrialTime(int32_t page);

    std::array<int32_t, 4> mCurChooseSkin{};
    std::array<int32_t, 4> mLastChooseSkin{};
    // The running trial's skin per page, 0 when none (skin 0 is never trialled), and its tile.
    std::array<int32_t, 4> mTrialSkin{};
    std::array<engine::Ref<SkinArmyItem>, 4> mTrialSkinItem{};
    // SkinState per skin of pages 0 to 3: 0 locked, 1 owned, 2 on trial, -1 no such skin.
    std::array<int32_t, 9> mSkinItem0State{1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::array<int32_t, 9> mSkinItem1State{};
    std::array<int32_t, 9> mSkinItem2State{};
    std::array<int32_t, 9> mSkinItem3State{1, 0, 0, 0, 0, -1, -1, -1, -1};
    bool mIsTrialSkinItem0 = false;
    float mTrialSkinItem0Time = 0.0f;
    bool mIsTrialSkinItem1 = false;
    float mTrialSkinItem1Time = 0.0f;
    bool mIsTrialSkinItem2 = false;
    float mTrialSkinItem2Time = 0.0f;
    bool mIsTrialSkinItem3 = false;
    float mTrialSkinItem3Time = 0.0f;
    float mMaxTrialSkinItemTime = 600.0f;
    // Each entry: an army number, "_" and a skin index (the Archer's skin 7 is "2_7").
    std::vector<std::string> List_mTrialYellowSkin;
    engine::DateTime mCurTrialYellowSkinTime;
    int32_t mStartYellowSkinUIId = 6;

private:
    void SavePage(int32_t page);
    void EndTrial(int32_t page);
    void RecordYellowTrial(int32_t armyNumber, int32_t skin);
};

// The skin bonus tables: the totals of each page from its slot states, the text of one skin's bonuses
// and the page texts of the skin screens in both languages, and what lies outside the pages.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "battle/interface/SkinBuffManager.h"
#include "framework/LocalizationManager.h"
#include "meta/SkinManager.h"
#include "support/EngineWorld.h"

namespace {

using States = std::array<int32_t, 9>;

// Tests write slot states into the shared SkinManager, have the shared SkinBuffManager total a
// page, and read the result from its public fields. A total stands until its page is computed
// again, so changing the states alone leaves the old number in place.
class SkinBuffManagerTest : public EngineWorld {
protected:
    // The bonus texts take their language from this shared setting when they are requested, so it
    // must be set before the call whose text is compared.
    void SetLanguage(UseLanguage language) { LocalizationManager::m_Instance()->useLanguage = language; }
    SkinManager* skins_ = SkinManager::m_Instance();
    SkinBuffManager* buffs_ = SkinBuffManager::m_Instance();
};

TEST_F(SkinBuffManagerTest, EachPageSumsTheBonusesOfItsOwnedAndTrialSkins) {
    struct Case {
        int32_t page;
        States states;
        float total1;
        float total2;
    };
    // States 1 (owned) and 2 (trial) both add the slot's full bonus, while 0 and -1 add nothing.
    // In the first row the crit total is 7 from slot 1, 10.6 from slot 2 and 100 from slot 8,
    // which makes 117.6.
    const std::vector<Case> cases{
        // Owned slots 1 and 2 and a trial in slot 8 of the warriors.
        {0, {0, 1, 1, 0, 0, 0, 0, 0, 2}, 117.6f, 24.0f},
        {0, {-1, -1, -1, 0, 0, 0, 0, 0, 0}, 0.0f, 0.0f},
        {1, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 79.8f, 84.0f},
        {2, {0, 0, 0, 0, 0, 0, 0, 0, 1}, 25.0f, 50.0f},
        // The arrow towers' page has four absent slots.
        {3, {1, 2, 0, 1, 0, -1, -1, -1, -1}, 7.0f, 9.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The page number picks which slot array receives the states; the same number then picks
        // the pair of totals to compare.
        std::array<States*, 4> pages{&skins_->mSkinItem0State, &skins_->mSkinItem1State,
                                     &skins_->mSkinItem2State, &skins_->mSkinItem3State};
        *pages[static_cast<size_t>(c.page)] = c.states;
        buffs_->GetTotalSkinArmyBuffInfo(c.page);
        // The floats are copied here, so this array has to be built after the page is totalled or
        // it would hold the previous numbers.
        const std::array<std::array<float, 2>, 4> totals{{{buffs_->mSkinArmy0Crit, buffs_->mSkinArmy0Hp},
                                                          {buffs_->mSkinArmy1Attack, buffs_->mSkinArmy1Miss},
                                                          {buffs_->mSkinArmy2Attack, buffs_->mSkinArmy2Hp},
                                                          {buffs_->mSkinArmy3Attack, buffs_->mSkinArmy3Hp}}};
        EXPECT_FLOAT_EQ(totals[static_cast<size_t>(c.page)][0], c.total1);
        EXPECT_FLOAT_EQ(totals[static_cast<size_t>(c.page)][1], c.total2);
    }
}

// Slot 8 gives page 0 a crit of 100, and slot 1 gives page 2 an attack of 1.5 and an HP of 3. A
// valid page number must leave the other pages untouched.
TEST_F(SkinBuffManagerTest, APageOutsideTheFourRecomputesThemAllAndOneRecomputesOnlyItself) {
    skins_->mSkinItem0State = {0, 0, 0, 0, 0, 0, 0, 0, 1};
    skins_->mSkinItem2State = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    buffs_->GetTotalSkinArmyBuffInfo(2);
    EXPECT_FLOAT_EQ(buffs_->mSkinArmy0Crit, 0.0f) << "page 0 keeps its old total";
    EXPECT_FLOAT_EQ(buffs_->mSkinArmy2Attack, 1.5f);
    for (int32_t outside : {-1, 4, 99}) {
        // Clearing the field before each call makes the 100 proof of a fresh computation;
        // otherwise the result of the previous round would satisfy the check.
        buffs_->mSkinArmy0Crit = 0.0f;
        buffs_->GetTotalSkinArmyBuffInfo(outside);
        EXPECT_FLOAT_EQ(buffs_->mSkinArmy0Crit, 100.0f) << outside;
        EXPECT_FLOAT_EQ(buffs_->mSkinArmy2Hp, 3.0f) << outside;
    }
}

// The static sum pairs a table with a page of whatever length: missing slots count as nothing, and
// an empty page gives 0.
TEST_F(SkinBuffManagerTest, AShortPageSumsWhatItHasAndIsLoggedOnce) {
    const SkinBuffManager::Table& table = buffs_->mSkinArmy2HpBuffCount;
    const std::vector<int32_t> shortPage{1, 1, 1};
    EXPECT_FLOAT_EQ(SkinBuffManager::GetTotalSkinArmyBuffInfoByPageId(table, shortPage), 8.0f);
    // Only slot 8 lies within the nine-slot table, so the sum is its 50; the owned entries at 9
    // and 10 are ignored.
    const std::vector<int32_t> longPage{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    EXPECT_FLOAT_EQ(SkinBuffManager::GetTotalSkinArmyBuffInfoByPageId(table, longPage), 50.0f);
    EXPECT_FLOAT_EQ(SkinBuffManager::GetTotalSkinArmyBuffInfoByPageId(table, {}), 0.0f);
    // Three pages of the wrong length were summed above, yet a single line may appear in the log.
    int32_t lines = 0;
    for (const engine::LogRecord& record : Log().Records())
        lines += record.text.find("skin page has") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

// With isItemInfoBg set, the text carries the size tag and the bonus names, worded per language.
// Without it, just the two percentages remain and the font size of 16 does not appear.
TEST_F(SkinBuffManagerTest, OneSkinsBonusTextHasThreeFormsInBothLanguages) {
    struct Case {
        UseLanguage language;
        int32_t armyId;
        int32_t slot;
        bool isItemInfoBg;
        std::string text;
    };
    const std::vector<Case> cases{
        {UseLanguage::English, 3, 8, true, "<size=16> ATK     +25%\n HP       +50%</size>"},
        {UseLanguage::Chinese, 3, 8, true, "<size=16> 攻击     增加25%\n 血量     增加50%</size>"},
        {UseLanguage::English, 1, 2, true, "<size=16> CRIT     +10.6%\n  HP      +1.8%</size>"},
        {UseLanguage::English, 2, 1, true, "<size=16>   ATK        +1.5%\nEvasion     +1.5%</size>"},
        {UseLanguage::Chinese, 2, 1, true, "<size=16> 攻击     增加1.5%\n 闪避     增加1.5%</size>"},
        {UseLanguage::English, 4, 7, false, "+26.2%\n+32.6%"},
        {UseLanguage::Chinese, 1, 0, false, "+0%\n+0%"},
        // Army ids stand for pages 0 to 3 as 1 to 4; anything else, and a slot outside 0-8, is empty.
        {UseLanguage::English, 0, 1, true, ""},
        {UseLanguage::English, 5, 1, false, ""},
        {UseLanguage::Chinese, 1, 9, true, ""},
        {UseLanguage::Chinese, 1, -1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.armyId) + "/" + std::to_string(c.slot));
        SetLanguage(c.language);
        EXPECT_EQ(buffs_->GetSkinArmyItemBuff(c.armyId, c.slot, 16, c.isItemInfoBg), c.text);
    }
}

TEST_F(SkinBuffManagerTest, ThePageTextsColourTheNamesAndTheTotals) {
    skins_->mSkinItem0State = {0, 1, 1, 0, 0, 0, 0, 0, 2};
    buffs_->GetTotalSkinArmyBuffInfo(0);
    struct Case {
        UseLanguage language;
        int32_t page;
        std::string names;
        std::string totals;
    };
    const std::vector<Case> cases{
        {UseLanguage::English, 0, "<color=#FFFFFFFF> CRIT</color>\n<color=#FFFFFFFF>  HP </color>",
         "<color=#FFFFFFFF>117.6%</color>\n<color=#FFFFFFFF>24%</color>"},
        {UseLanguage::Chinese, 1, "<color=#FFFFFFFF> 攻击</color>\n<color=#FFFFFFFF> 闪避</color>",
         "<color=#FFFFFFFF>0%</color>\n<color=#FFFFFFFF>0%</color>"},
        {UseLanguage::English, 3, "<color=#FFFFFFFF> ATK</color>\n<color=#FFFFFFFF> HP  </color>",
         "<color=#FFFFFFFF>0%</color>\n<color=#FFFFFFFF>0%</color>"},
        {UseLanguage::English, -1, "", ""},
        {UseLanguage::Chinese, 7, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        SetLanguage(c.language);
        EXPECT_EQ(buffs_->GetTotalSkinArmyBuffName(c.page), c.names);
        EXPECT_EQ(buffs_->GetTotalSkinArmyBuff(c.page), c.totals);
    }
}

}  // namespace

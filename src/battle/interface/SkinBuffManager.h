#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "framework/BaseManager.h"

// The battle bonuses of owned skins. Each of the four skin pages (0 warriors, 1 archers, 2 mages,
// 3 arrow towers) has two bonuses with a table of nine values, one per skin slot; a page's totals are
// the sums over its slots whose state is above 0 (owned, or on trial while the trial lasts). Units read
// the totals when they are built: HP and attack scale by (100 + total) / 100, the crit and evasion
// totals add to the unit's chance in percentage points. It also writes the bonus texts of the skin
// screens.
class SkinBuffManager : public BaseManager<SkinBuffManager> {
public:
    using Table = std::array<float, 9>;

    SkinBuffManager();

    // Recomputes the two totals of page `pageId` (0 to 3) from SkinManager's slot states; any other
    // value recomputes all four pages in order.
    void GetTotalSkinArmyBuffInfo(int32_t pageId);
    // The sum of table[i] over the slots i of `states` above 0. States beyond the table are ignored and
    // a page with fewer than nine states sums what it has; either is logged once.
    static float GetTotalSkinArmyBuffInfoByPageId(const Table& table, std::span<const int32_t> states);

    // One skin's two bonuses, for army id 1 to 4 (pages 0 to 3) and skin slot 0 to 8; "" otherwise.
    std::string GetSkinArmyItemBuff(int32_t armyId, int32_t slot, int32_t fontSize, bool isItemInfoBg) const;
    static std::string GetSkinArmyItemBuffByType(const std::string& name1, float value1,
                                                 const std::string& name2, float value2, int32_t fontSize,
                                                 bool isItemInfoBg);
    // The page's two bonus names and its two totals, coloured, one per line; "" for a page outside 0-3.
    std::string GetTotalSkinArmyBuffName(int32_t pageId) const;
    std::string GetTotalSkinArmyBuff(int32_t pageId) const;

    // A page's bonus names in the UI language.
    static std::string BonusName(int32_t pageId, int32_t bonus);

    float mSkinArmy0Crit = 0.0f;
    Table mSkinArmy0CritBuffCount{0.0f, 7.0f, 10.6f, 14.0f, 30.4f, 38.0f, 65.0f, 85.0f, 100.0f};
    float mSkinArmy0Hp = 0.0f;
    Table mSkinArmy0HpBuffCount{0.0f, 1.2f, 1.8f, 2.5f, 4.5f, 6.0f, 11.0f, 15.0f, 21.0f};
    float mSkinArmy1Attack = 0.0f;
    Table mSkinArmy1AttackBuffCount{0.0f, 1.5f, 2.3f, 3.0f, 6.6f, 8.4f, 12.4f, 20.8f, 24.8f};
    float mSkinArmy1Miss = 0.0f;
    Table mSkinArmy1MissBuffCount{0.0f, 1.5f, 2.5f, 4.0f, 7.0f, 9.0f, 14.0f, 20.0f, 26.0f};
    float mSkinArmy2Attack = 0.0f;
    Table mSkinArmy2AttackBuffCount{0.0f, 1.5f, 2.5f, 4.0f, 7.0f, 9.0f, 14.0f, 19.0f, 25.0f};
    float mSkinArmy2Hp = 0.0f;
    Table mSkinArmy2HpBuffCount{0.0f, 3.0f, 5.0f, 8.0f, 15.0f, 18.0f, 30.0f, 40.0f, 50.0f};
    float mSkinArmy3Attack = 0.0f;
    Table mSkinArmy3AttackBuffCount{0.0f, 2.2f, 3.0f, 4.8f, 8.6f, 12.6f, 20.6f, 26.2f, 31.2f};
    float mSkinArmy3Hp = 0.0f;
    Table mSkinArmy3HpBuffCount{0.0f, 3.0f, 4.6f, 6.6f, 11.6f, 13.8f, 25.8f, 32.6f, 40.6f};

private:
    // The two tables and the two totals of a page (0 to 3).
    template <class Total>
    struct Page {
        const Table* table1;
        const Table* table2;
        Total* total1;
        Total* total2;
    };
    template <class Self>
    static auto PageOf(Self& self, int32_t pageId);
    void RecomputePage(int32_t pageId);
    std::string Coloured(const std::string& first, const std::string& second) const;
};

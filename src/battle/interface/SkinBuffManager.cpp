/*
 * Turns the slot states held by SkinManager into bonus totals per page, and bonuses into display
 * text. A recompute picks a page's states and tables, sums the values of the active slots and
 * stores the results in the total fields. The text of the totals reads those fields as they stand,
 * so a recompute has to follow a change of slot states before the text shows it. The text for a
 * single skin reads the tables directly and needs no recompute. Both paths find their tables
 * through PageOf.
 */
#include "battle/interface/SkinBuffManager.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "framework/LocalizationManager.h"
#include "meta/SkinManager.h"

using namespace engine;

namespace {

constexpr int32_t kPageCount = 4;

// Bonus names per page: {bonus 1 Chinese, bonus 1 English, bonus 2 Chinese, bonus 2 English}. The
// blanks belong to the texts: the skin screens align the columns with them.
constexpr std::array<std::array<const char*, 4>, kPageCount> kNames{{
    {" 暴击", " CRIT", " 血量", "  HP "},
    {" 攻击", "   ATK   ", " 闪避", "Evasion"},
    {" 攻击", " ATK", " 血量", " HP  "},
    {" 攻击", " ATK", " 血量", " HP  "},
}};

bool IsPage(int32_t pageId) {
    return pageId >= 0 && pageId < kPageCount;
}

// The default branch stands for page 3. RecomputePage is reached only with a number that passed
// IsPage or came from the page loop, so no other value lands there.
std::span<const int32_t> StatesOf(const SkinManager& skins, int32_t pageId) {
    switch (pageId) {
        case 0:
            return skins.mSkinItem0State;
        case 1:
            return skins.mSkinItem1State;
        case 2:
            return skins.mSkinItem2State;
        default:
            return skins.mSkinItem3State;
    }
}

}  // namespace

SkinBuffManager::SkinBuffManager() = default;

// Self is deduced as const in the const text methods. The double parentheses in the decltype keep
// that constness: the totals are then pointers to const float, while RecomputePage gets writable
// ones. With single parentheses the type would be plain float and the const callers would not
// compile.
template <class Self>
auto SkinBuffManager::PageOf(Self& self, int32_t pageId) {
    using Total = std::remove_reference_t<decltype((self.mSkinArmy0Crit))>;
    using Result = Page<Total>;
    switch (pageId) {
        case 0:
            return Result{&self.mSkinArmy0CritBuffCount, &self.mSkinArmy0HpBuffCount, &self.mSkinArmy0Crit,
                          &self.mSkinArmy0Hp};
        case 1:
            return Result{&self.mSkinArmy1AttackBuffCount, &self.mSkinArmy1MissBuffCount,
                          &self.mSkinArmy1Attack, &self.mSkinArmy1Miss};
        case 2:
            return Result{&self.mSkinArmy2AttackBuffCount, &self.mSkinArmy2HpBuffCount,
                          &self.mSkinArmy2Attack, &self.mSkinArmy2Hp};
        default:
            return Result{&self.mSkinArmy3AttackBuffCount, &self.mSkinArmy3HpBuffCount,
                          &self.mSkinArmy3Attack, &self.mSkinArmy3Hp};
    }
}

void SkinBuffManager::GetTotalSkinArmyBuffInfo(int32_t pageId) {
    if (IsPage(pageId)) {
        RecomputePage(pageId);
        return;
    }
    for (int32_t page = 0; page < kPageCount; ++page)
        RecomputePage(page);
}

void SkinBuffManager::RecomputePage(int32_t pageId) {
    const std::span<const int32_t> states = StatesOf(*SkinManager::m_Instance(), pageId);
    const auto page = PageOf(*this, pageId);
    *page.total1 = GetTotalSkinArmyBuffInfoByPageId(*page.table1, states);
    *page.total2 = GetTotalSkinArmyBuffInfoByPageId(*page.table2, states);
}

float SkinBuffManager::GetTotalSkinArmyBuffInfoByPageId(const Table& table, std::span<const int32_t> states) {
    if (states.size() != table.size()) {
        // One flag serves all pages and both bonuses, so only the first mismatch of the run is
        // logged.
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::Warning("SkinBuffManager: a skin page has " + std::to_string(states.size()) +
                         " slot states for " + std::to_string(table.size()) +
                         " bonus values; the slots both have are summed");
        }
    }
    float total = 0.0f;
    const size_t count = std::min(states.size(), table.size());
    for (size_t i = 0; i < count; ++i) {
        // With slots 0, 1 and 2 of page 0 above 0 and the rest at 0, the crit total is 0 + 7 +
        // 10.6 = 17.6.
        if (states[i] > 0) total += table[i];
    }
    return total;
}

std::string SkinBuffManager::BonusName(int32_t pageId, int32_t bonus) {
    if (!IsPage(pageId) || bonus < 1 || bonus > 2) return "";
    const bool chinese = LocalizationManager::m_Instance()->IsChinese();
    // Each bonus takes two neighbouring entries, Chinese first. Bonus 2 in English gives (2 - 1) *
    // 2 + 1 = 3, which on page 1 is "Evasion".
    return kNames[static_cast<size_t>(pageId)][static_cast<size_t>((bonus - 1) * 2 + (chinese ? 0 : 1))];
}

std::string SkinBuffManager::GetSkinArmyItemBuff(int32_t armyId, int32_t slot, int32_t fontSize,
                                                 bool isItemInfoBg) const {
    const int32_t pageId = armyId - 1;
    // Both indexes are checked before the table access below; 9 is the length of a Table.
    if (!IsPage(pageId) || slot < 0 || slot >= 9) return "";
    const auto page = PageOf(*this, pageId);
    const auto at = static_cast<size_t>(slot);
    return GetSkinArmyItemBuffByType(BonusName(pageId, 1), (*page.table1)[at], BonusName(pageId, 2),
                                     (*page.table2)[at], fontSize, isItemInfoBg);
}

std::string SkinBuffManager::GetSkinArmyItemBuffByType(const std::string& name1, float value1,
                                                       const std::string& name2, float value2,
                                                       int32_t fontSize, bool isItemInfoBg) {
    // The placeholders number the whole argument list, so the short form uses only the two values
    // and skips size and names.
    if (!isItemInfoBg) return FormatComposite("+{2}%\n+{4}%", {fontSize, name1, value1, name2, value2});
    const char* format = LocalizationManager::m_Instance()->IsChinese()
                             ? "<size={0}>{1}     增加{2}%\n{3}     增加{4}%</size>"
                             : "<size={0}>{1}     +{2}%\n{3}     +{4}%</size>";
    return FormatComposite(format, {fontSize, name1, value1, name2, value2});
}

std::string SkinBuffManager::Coloured(const std::string& first, const std::string& second) const {
    return "<color=#FFFFFFFF>" + first + "</color>\n<color=#FFFFFFFF>" + second + "</color>";
}

std::string SkinBuffManager::GetTotalSkinArmyBuffName(int32_t pageId) const {
    if (!IsPage(pageId)) return "";
    return Coloured(BonusName(pageId, 1), BonusName(pageId, 2));
}

std::string SkinBuffManager::GetTotalSkinArmyBuff(int32_t pageId) const {
    if (!IsPage(pageId)) return "";
    // These are the totals of the last recompute; before the first one they are 0.
    const auto page = PageOf(*this, pageId);
    return Coloured(ToText(*page.total1) + "%", ToText(*page.total2) + "%");
}

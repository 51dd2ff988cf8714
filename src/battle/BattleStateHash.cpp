/*
 * Reduces a running or finished battle to a 64-bit fingerprint and a printable closing line.
 * BattleStateHash feeds the player's units, the monsters, both golds and the director's fields, in
 * that fixed order, into one StateHash, where each word is mixed into the result of those before
 * it. BattleEndLine calls it and adds the outcome and the list sizes. Both just read the battle
 * and accept one without a mode. Hashes can be compared only between builds that feed the same
 * fields in the same order.
 */
#include "battle/BattleStateHash.h"

#include <bit>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/EnemyAttacked.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/PlayBase.h"
#include "engine/core/Vector3.h"

namespace {

// FNV-1a over 32-bit words: small, stable across builds and platforms.
class StateHash {
public:
    // Takes the word byte by byte from the low end by shifting, so the byte order of the machine
    // does not matter. The multiplication is unsigned and wraps at 64 bits by definition.
    void Add(uint32_t word) {
        for (int32_t shift = 0; shift < 32; shift += 8) {
            value_ ^= (word >> shift) & 0xFFu;
            value_ *= 0x100000001B3ull;
        }
    }
    void Add(int32_t n) { Add(static_cast<uint32_t>(n)); }
    // A flag fills a whole word, so true in one of two neighbouring flags hashes differently from
    // true in the other.
    void Add(bool b) { Add(b ? 1u : 0u); }
    // Uses the bit pattern, not the numeric value: 0.0f and -0.0f compare equal but give different
    // hashes.
    void Add(float f) { Add(std::bit_cast<uint32_t>(f)); }
    // The constraint keeps this overload to enums, scoped ones included, which would not convert
    // to int32_t by themselves.
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void Add(Enum e) { Add(static_cast<int32_t>(e)); }
    void Add(const engine::Vector3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    uint64_t Value() const { return value_; }

private:
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// The hit points come through a callable because the two unit classes name that field differently
// (mHP and Hp).
template <typename Unit, typename Hp>
void AddUnits(StateHash& hash, const std::vector<std::shared_ptr<Unit>>& units, Hp hp) {
    // The count goes in first and marks where one list ends and the next begins, so a unit that
    // changes lists changes the hash even if its own fields stay the same.
    hash.Add(static_cast<int32_t>(units.size()));
    for (const std::shared_ptr<Unit>& unit : units) {
        if (!unit) {
            // An empty slot still adds one word, so [null, A] and [A, null] hash differently; a
            // present unit adds six words, three of them its position.
            hash.Add(-1);
            continue;
        }
        hash.Add(unit->type);
        hash.Add(unit->stateType);
        hash.Add(hp(*unit));
        hash.Add(unit->GetPos());
    }
}

// The entries of one braced list must share a type, or the loop does not compile, so a new field
// goes into the list of its own type. Adding, removing or moving a field changes the resulting
// hashes, and older log lines no longer match.
void AddDirector(StateHash& hash, const EnemyAttacked& d) {
    for (const int32_t n : {d.FIRSTSTAGE,          d.TENSTAGE,
                            d.TWENTYSTAGE,         d.SECONDSTAGE,
                            d.THIRDSTAGE,          d.LEVESALLBIGGROUP,
                            d.LEVESFOURTH,         d.LEVEMAXNUMBER,
                            d.CurrentLevel,        d.CurrentHarassNumber,
                            d.CurrentEnemyPoeople, d.enemyProductPoeople,
                            d.DefenseEnemyNum,     d.EnemyFigureNumber,
                            d.PlayerFigureNumber,  d.absenNum,
                            d.EnemyBack,           d.GeneralOffensive,
                            d.rangNumOne,          d.rangNumTwo})
        hash.Add(n);
    for (const bool b : {d.IsHarassType,
                         d.IsDefenseAtt,
                         d.IsEnemyDeath,
                         d.IsStartAttack,
                         d.IsEnemyBack,
                         d.IsEnemyOnceAttack,
                         d.IsEnemyTwoAttack,
                         d.EnemyAttackInfo,
                         d.IsEnemyConvene,
                         d.IsThreeBefore,
                         d.IsStartHint,
                         d.IsConvene,
                         d.IsOver,
                         d.IsOpenShield,
                         d.IsCallChangePost,
                         d.IsCountDownTime,
                         d.IsLimteOver,
                         d.IsBossLimt,
                         d.IsLevelLimt,
                         d.IsShoter,
                         d.IsDistance,
                         d.IsDefReminder,
                         d.Is_LimtTime,
                         d.IsQixiTance,
                         d.IsRaid,
                         d.IsOverMidline,
                         d.IsRaidInterdict,
                         d.IsCanRaid,
                         d.IsCanRaidInterdict,
                         d.IsChangeFormaFiveType,
                         d.IsChangeFormaThreeType,
                         d.IsStartSolider,
                         d.IsGeneraAtt})
        hash.Add(b);
    for (const float f : {d.defenseTime, d.temporaryTime, d.DefenseIndex, d.CallTime, d.contentTime,
                          d.skirtTime, d.SetFpsTime, d.LimtLevelNum, d.ShowNowTime, d.PlayIntrodTime,
                          d.LongTime, d.ShotTime, d.AttavkTime})
        hash.Add(f);
}

// Failed leaves the switch and shares the final return, so a value outside the three cases reads
// as "defeat" too.
const char* ResultName(ModeLogicManager::GameResult result) {
    switch (result) {
        case ModeLogicManager::GameResult::Success:
            return "victory";
        case ModeLogicManager::GameResult::BackHome:
            return "back home";
        case ModeLogicManager::GameResult::Failed:
            break;
    }
    return "defeat";
}

}  // namespace

uint64_t BattleStateHash(const ModeLogicManager& battle, const EnemyAttacked& director) {
    StateHash hash;
    // These empty lists are named objects so that both branches below are lvalues of one type and
    // the list is bound by reference; a temporary there would make the conditional copy the whole
    // unit list. A null mode therefore hashes like a mode with two empty lists.
    static const std::vector<std::shared_ptr<PlayBase>> kNoUnits;
    static const std::vector<std::shared_ptr<MonterBase>> kNoMonsters;
    const ModeLogicBase* mode = battle.mCurMode.get();
    AddUnits(hash, mode != nullptr ? mode->playBaseList : kNoUnits, [](const PlayBase& u) { return u.mHP; });
    AddUnits(hash, mode != nullptr ? mode->monterBaseList : kNoMonsters,
             [](const MonterBase& m) { return m.Hp; });
    hash.Add(battle.goldNum);
    hash.Add(battle.monterGoldNum);
    AddDirector(hash, director);
    return hash.Value();
}

std::string BattleEndLine(const ModeLogicManager& battle, const EnemyAttacked& director) {
    const ModeLogicBase* mode = battle.mCurMode.get();
    // Counts list entries, null slots included, as the hash does.
    const size_t units = mode != nullptr ? mode->playBaseList.size() : 0;
    const size_t monsters = mode != nullptr ? mode->monterBaseList.size() : 0;
    // Sixteen hex digits and the terminating zero. Short values are padded on the left: 0xab
    // prints as 00000000000000ab.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(BattleStateHash(battle, director)));
    return std::string("battle: ") + ResultName(battle.gameResult) + "; " + std::to_string(units) +
           " units against " + std::to_string(monsters) + " monsters, gold " +
           std::to_string(battle.goldNum) + " against " + std::to_string(battle.monterGoldNum) +
           "; state hash " + hash;
}

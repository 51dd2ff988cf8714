/*
 * Computes attack and HP from the balance constants and settles how strong the next battle's
 * monsters are. The monster level starts from the player's level number, is corrected towards the
 * average card level and is then scaled by the difficulty factor. OnEnterGame stores the result,
 * and the monster branches of the stat formulas read it, so it has to run before monster stats are
 * requested for a new battle.
 */
#include "data/BattleConfig.h"

#include <cmath>
#include <string>

#include "board/NewCompositeManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/PlayerDate.h"
#include "data/TableMath.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/JsonFields.h"

using namespace engine;

namespace {

// The miner's HP: a quadratic of the level plus what the board's miner cards add.
float MinerHp(float level) {
    // The card bonus goes to miners on both sides, because the monster branch of GetCurHp calls
    // this too. Level 10 gives 100 + 1500 = 1600 before the bonus.
    const auto bonus = NewCompositeManager::m_Instance()->GetAttackOrHpByType(NewCompositeType::Miner, false);
    return level * level + level * 150.0f + static_cast<float>(bonus);
}

}  // namespace

float BattleConfig::GetCurAttack(int32_t id, float level, bool isMonster) {
    if (isMonster) {
        // The caller's level is replaced here, so all cases below scale with the battle's level:
        // an archer at monster level 10 has 10 × 140 × 1.1 = 1540 attack with the defaults.
        level = mMonsterLevel;
        switch (id) {
            case 1:
                return level * mBaseAttack_Monster2 * mRateMonsterAttack;
            case 2:
                return level * mBaseAttack_Monster3 * mRateMonsterAttack;
            case 3:
                // The miner skips the monster attack rate; level 10 gives 50.
                return TableMath::RoundHalfEven(level + 40.0f);
            default:
                return level * mBaseAttack_Monster1 * mRateMonsterAttack;
        }
    }
    // The rate is a member, so it is reset on each player call; otherwise the boost of the first
    // three levels would carry over into level 4. A level 2 sword has 20 × 2 × 5 = 200 attack on
    // player level 1 and 40 from player level 4 on.
    mRateArmyAttack = 1.0f;
    switch (PlayerDate::mPlayLevel) {
        case 1:
            mRateArmyAttack = 5.0f;
            break;
        case 2:
            mRateArmyAttack = 4.0f;
            break;
        case 3:
            mRateArmyAttack = 3.0f;
            break;
        default:
            break;
    }
    switch (id) {
        case 1:
            return mBaseAttack_Army2 * level * mRateArmyAttack;
        case 2:
            return mBaseAttack_Army3 * level * mRateArmyAttack;
        case 3:
            return TableMath::RoundHalfEven(level + 40.0f);
        // Kind 0 and any unknown id share the sword formula, without an error.
        default:
            return mBaseAttack_Army1 * level * mRateArmyAttack;
    }
}

float BattleConfig::GetCurHp(int32_t id, float level, bool isMonster) {
    if (isMonster) {
        level = mMonsterLevel;
        switch (id) {
            case 1:
                return level * mBaseHp_Monster2 * mRateMonsterHp;
            case 2:
                return level * mBaseHp_Monster3 * mRateMonsterHp;
            case 3:
                return MinerHp(level);
            default:
                return level * mBaseHp_Monster1 * mRateMonsterHp;
        }
    }
    // Unlike attack, HP is boosted on player level 1 only: a level 1 sword has 320 × 5 = 1600
    // there and 320 afterwards.
    mRateArmyHp = PlayerDate::mPlayLevel == 1 ? 5.0f : 1.0f;
    switch (id) {
        case 1:
            return mBaseHp_Army2 * level * mRateArmyHp;
        case 2:
            return mBaseHp_Army3 * level * mRateArmyHp;
        case 3:
            return MinerHp(level);
        default:
            return mBaseHp_Army1 * level * mRateArmyHp;
    }
}

float BattleConfig::GetBaseLevel() const {
    // With the default constant, player level 10 gives 0.8 + 5 + 2 = 7.8.
    return mMonsterLevelAddByLevel + static_cast<float>(PlayerDate::mPlayLevel) * 0.5f + 2.0f;
}

float BattleConfig::GetRateLevel() {
    mLevelDis = 0.0f;
    const float baseLevel = GetBaseLevel();
    const auto average = static_cast<float>(LevelIncreNumManager::m_Instance()->GetCardAverageLevel());
    const float distance = baseLevel - average;
    mLevelDis = distance;
    const float band = mRateMonsterLevel;
    // Too far above the average, the correction is negative: base 20, average 10 and band 5 give 5
    // - 10 = -5, which lands on 15, the upper edge of the band.
    if (distance >= band) return band - distance;
    // Too far below, the sum is zero or negative and fabs turns it into a raise: base 7.8 and
    // average 20 give 7.2, which lands on 15, the lower edge.
    if (distance <= -band) return std::fabs(distance + band);
    return 0.0f;
}

float BattleConfig::GetLevel() {
    // The difficulty factor is applied after the correction, so the result can leave the band: a
    // corrected 15 times a factor of 1.2 is 18.
    return (GetBaseLevel() + GetRateLevel()) * LevelIncreNumManager::m_Instance()->LevelPercent;
}

void BattleConfig::OnEnterGame() {
    // The level is computed once and written to both places, so they agree, and card changes
    // during the battle do not alter it. The player's level number and LevelPercent must be set
    // beforehand.
    mMonsterLevel = GetLevel();
    LevelIncreNumManager::m_Instance()->MonsterGrade = mMonsterLevel;
}

void BattleConfig::UpdateUIInfoShow() {
    const float baseLevel = GetBaseLevel();
    // This runs before the display check, so mLevelDis is refreshed even when nothing is logged.
    const float rateLevel = GetRateLevel();
    const float percent = LevelIncreNumManager::m_Instance()->LevelPercent;
    if (!PlayerDate::mIsShowInfo) return;
    Log::Info("BattleConfig: base level " + ToText(baseLevel) + ", correction " + ToText(rateLevel) +
              ", difficulty " + ToText(percent));
}

void BattleConfig::LoadFields(const nlohmann::json& fields, const LoadContext& context) {
    Script::LoadFields(fields, context);
    struct Field {
        const char* name;
        float BattleConfig::*member;
    };
    // Pairs each stored name with its member. A new balance constant needs an entry here, or the
    // scene's value is ignored and the default stays. The two army rates and mLevelDis are left
    // out because the formulas set them before use.
    static constexpr Field kFields[] = {
        {"mHarmRate_Army1ToArmy1", &BattleConfig::mHarmRate_Army1ToArmy1},
        {"mHarmRate_Army1ToArmy2", &BattleConfig::mHarmRate_Army1ToArmy2},
        {"mHarmRate_Army1ToArmy3", &BattleConfig::mHarmRate_Army1ToArmy3},
        {"mHarmRate_Army2ToArmy2", &BattleConfig::mHarmRate_Army2ToArmy2},
        {"mHarmRate_Army2ToArmy1", &BattleConfig::mHarmRate_Army2ToArmy1},
        {"mHarmRate_Army2ToArmy3", &BattleConfig::mHarmRate_Army2ToArmy3},
        {"mHarmRate_Army3ToArmy3", &BattleConfig::mHarmRate_Army3ToArmy3},
        {"mHarmRate_Army3ToArmy1", &BattleConfig::mHarmRate_Army3ToArmy1},
        {"mHarmRate_Army3ToArmy2", &BattleConfig::mHarmRate_Army3ToArmy2},
        {"mBaseAttack_Army1", &BattleConfig::mBaseAttack_Army1},
        {"mBaseAttack_Army2", &BattleConfig::mBaseAttack_Army2},
        {"mBaseAttack_Army3", &BattleConfig::mBaseAttack_Army3},
        {"mBaseHp_Army1", &BattleConfig::mBaseHp_Army1},
        {"mBaseHp_Army2", &BattleConfig::mBaseHp_Army2},
        {"mBaseHp_Army3", &BattleConfig::mBaseHp_Army3},
        {"mBaseAttack_Monster1", &BattleConfig::mBaseAttack_Monster1},
        {"mBaseAttack_Monster2", &BattleConfig::mBaseAttack_Monster2},
        {"mBaseAttack_Monster3", &BattleConfig::mBaseAttack_Monster3},
        {"mBaseHp_Monster1", &BattleConfig::mBaseHp_Monster1},
        {"mBaseHp_Monster2", &BattleConfig::mBaseHp_Monster2},
        {"mBaseHp_Monster3", &BattleConfig::mBaseHp_Monster3},
        {"mRateMonsterAttack", &BattleConfig::mRateMonsterAttack},
        {"mRateMonsterHp", &BattleConfig::mRateMonsterHp},
        {"mRateMonsterLevel", &BattleConfig::mRateMonsterLevel},
        {"mMonsterLevelAddByLevel", &BattleConfig::mMonsterLevelAddByLevel},
        {"mHarmRate_BossXingXing_6ToArmy1", &BattleConfig::mHarmRate_BossXingXing_6ToArmy1},
        {"mHarmRate_BossXingXing_6ToArmy2", &BattleConfig::mHarmRate_BossXingXing_6ToArmy2},
        {"mHarmRate_BossXingXing_6ToArmy3", &BattleConfig::mHarmRate_BossXingXing_6ToArmy3},
        {"mHarmRate_BossJianShi_7ToArmy1", &BattleConfig::mHarmRate_BossJianShi_7ToArmy1},
        {"mHarmRate_BossJianShi_7ToArmy2", &BattleConfig::mHarmRate_BossJianShi_7ToArmy2},
        {"mHarmRate_BossJianShi_7ToArmy3", &BattleConfig::mHarmRate_BossJianShi_7ToArmy3},
        {"mHarmRate_BossPenHuo_8ToArmy1", &BattleConfig::mHarmRate_BossPenHuo_8ToArmy1},
        {"mHarmRate_BossPenHuo_8ToArmy2", &BattleConfig::mHarmRate_BossPenHuo_8ToArmy2},
        {"mHarmRate_BossPenHuo_8ToArmy3", &BattleConfig::mHarmRate_BossPenHuo_8ToArmy3},
        {"mMonsterLevel", &BattleConfig::mMonsterLevel},
    };
    for (const Field& field : kFields)
        ReadField(fields, field.name, this->*field.member, context);
}

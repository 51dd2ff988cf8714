#pragma once

#include <cstdint>

#include "framework/Monsigle.h"

// The balance constants of a battle and the formulas that turn them into unit stats, with the monster
// level of the next battle. One instance lives in the main scene; its stored fields replace the
// defaults below when the scene is read, and the balance override (CombatData) may replace all but
// the boss harm rates once at start-up. Kinds 1, 2, 3 in the names are sword, archer and mage.
class BattleConfig : public Monsigle<BattleConfig> {
    LANEKEEP_COMPONENT(BattleConfig)

public:
    // Extra damage share taken by the first kind when hit by the second: damage + damage × rate.
    float mHarmRate_Army1ToArmy1 = 2.0f;
    float mHarmRate_Army1ToArmy2 = 4.0f;
    float mHarmRate_Army1ToArmy3 = -0.7f;
    float mHarmRate_Army2ToArmy2 = 0.5f;
    float mHarmRate_Army2ToArmy1 = -0.7f;
    float mHarmRate_Army2ToArmy3 = 5.0f;
    float mHarmRate_Army3ToArmy3 = 0.5f;
    float mHarmRate_Army3ToArmy1 = 4.0f;
    float mHarmRate_Army3ToArmy2 = -0.7f;
    // Attack and HP per unit level of the player's kinds.
    float mBaseAttack_Army1 = 20.0f;
    float mBaseAttack_Army2 = 80.0f;
    float mBaseAttack_Army3 = 60.0f;
    float mBaseHp_Army1 = 320.0f;
    float mBaseHp_Army2 = 160.0f;
    float mBaseHp_Army3 = 80.0f;
    // Attack and HP per monster level of the monster kinds.
    float mBaseAttack_Monster1 = 50.0f;
    float mBaseAttack_Monster2 = 140.0f;
    float mBaseAttack_Monster3 = 110.0f;
    float mBaseHp_Monster1 = 340.0f;
    float mBaseHp_Monster2 = 180.0f;
    float mBaseHp_Monster3 = 100.0f;
    float mRateMonsterAttack = 1.1f;
    float mRateMonsterHp = 1.0f;
    // Half-width of the band around the average army level into which the monster level is pulled.
    float mRateMonsterLevel = 5.0f;
    float mMonsterLevelAddByLevel = 0.8f;
    // Factors on the damage a boss deals to a unit of kind 1, 2, 3 (monster types 5, 6, 7).
    float mHarmRate_BossXingXing_6ToArmy1 = 2.0f;
    float mHarmRate_BossXingXing_6ToArmy2 = 1.0f;
    float mHarmRate_BossXingXing_6ToArmy3 = 1.0f;
    float mHarmRate_BossJianShi_7ToArmy1 = 1.0f;
    float mHarmRate_BossJianShi_7ToArmy2 = 1.0f;
    float mHarmRate_BossJianShi_7ToArmy3 = 1.0f;
    float mHarmRate_BossPenHuo_8ToArmy1 = 1.0f;
    float mHarmRate_BossPenHuo_8ToArmy2 = 1.0f;
    float mHarmRate_BossPenHuo_8ToArmy3 = 1.0f;
    // The monster level of the current battle, fixed by OnEnterGame and kept after the battle.
    float mMonsterLevel = 1.0f;

    // Stats of army kind `id` (a row ID of the unit tables). Monsters ignore `level` and use
    // mMonsterLevel; the miner (3) follows fixed formulas.
    float GetCurAttack(int32_t id, float level, bool isMonster);
    float GetCurHp(int32_t id, float level, bool isMonster);

    // mMonsterLevelAddByLevel + level number × 0.5 + 2.
    float GetBaseLevel() const;
    // The correction that holds the base level within mRateMonsterLevel of the board's average army
    // level; writes the distance to mLevelDis.
    float GetRateLevel();
    // (base level + correction) × the difficulty factor: the monster level of the next battle.
    float GetLevel();
    // Fixes the coming battle's monster level, here and as LevelIncreNumManager::MonsterGrade.
    void OnEnterGame();
    // The three values of the battle HUD's test text (base level, correction, difficulty factor).
    void UpdateUIInfoShow();

    void LoadFields(const nlohmann::json& fields, const engine::LoadContext& context) override;

private:
    float mRateArmyAttack = 0.0f;
    float mRateArmyHp = 0.0f;
    float mLevelDis = 0.0f;
};

/*
 * Pins the battle manager's results to fixed numbers: where formation slots lie, which animator
 * flags a switch leaves up and how strong towers are at a level. Layouts take their slot count
 * from the units in the mode's lists, so units are added before a shape is asked for. The
 * animation suite first forces a spawned model's animator into a state, because the outcome of a
 * switch depends on it. Towers and chests need only the singleton.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "engine/anim/Animator.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

class GameManagerLayout : public BattleFixture {};

TEST_F(GameManagerLayout, PlacesThePlayersColumnsAndWedgeAndTheMonstersColumnsAndRows) {
    for (int i = 0; i < 24; ++i)
        AddPlayer(ArmyType::eArmySword_1);
    for (int i = 0; i < 16; ++i)
        AddMonster(MonterArmyType::eArmySword_1);
    GameManager* game = GameManager::m_Instance();
    game->ChangeTheShape({0.0f, 0.0f, 20.0f});
    game->MonterChangeTheShape({0.0f, 0.0f, 68.0f});
    struct Slot {
        size_t i;
        float x;
        float z;
    };
    // Slots 0 to 7 form two columns that start 6 in front of the anchor and step back 0.4 a row,
    // so slot 6 lies at 26 - 3 * 0.4 = 24.8. The wedge starts on the anchor with rows of 1, 3, 5
    // and 7, which makes 8 + 16 = 24 units.
    const Slot players[] = {{0, 1.3f, 26.0f},  {1, -1.3f, 26.0f},  {3, -1.3f, 25.6f}, {6, 1.3f, 24.8f},
                            {8, 0.0f, 20.0f},  {9, -0.5f, 19.6f},  {11, 0.5f, 19.6f}, {12, -1.0f, 19.2f},
                            {16, 1.0f, 19.2f}, {17, -1.5f, 18.8f}, {23, 1.5f, 18.8f}};
    for (const Slot& s : players) {
        EXPECT_NEAR(game->posList[s.i].x, s.x, 1e-5f) << "player " << s.i;
        EXPECT_NEAR(game->posList[s.i].z, s.z, 1e-5f) << "player " << s.i;
        EXPECT_EQ(Mode().playBaseList[s.i]->mEndPos.z, game->posList[s.i].z);
    }
    // The opening pairs close in by 0.3 and step back 0.4, so slot 7 has z = 63 + 3 * 0.4 = 64.2.
    // The row from slot 8 fits a bend of 0.02 * place * column: slot 13, fifth after the middle
    // and in column 3, gets 68 + 0.02 * 5 * 3 = 68.3. Slot 15 opens a row 0.4 nearer the players.
    const Slot monsters[] = {{0, 1.4f, 63.0f},   {1, -1.4f, 63.0f},  {2, 1.1f, 63.4f},   {7, -0.5f, 64.2f},
                             {8, 0.0f, 68.0f},   {9, -0.5f, 68.02f}, {10, 0.5f, 68.04f}, {11, -1.0f, 68.12f},
                             {12, 1.0f, 68.16f}, {13, -1.5f, 68.3f}, {14, 1.5f, 68.36f}, {15, 0.0f, 67.6f}};
    for (const Slot& s : monsters) {
        EXPECT_NEAR(game->monterPosList[s.i].x, s.x, 1e-5f) << "monster " << s.i;
        // Floats near 68 are about 0.0000076 apart, so a few rounded additions can exceed 1e-5; z
        // therefore gets a wider tolerance than x.
        EXPECT_NEAR(game->monterPosList[s.i].z, s.z, 1e-4f) << "monster " << s.i;
    }
    EXPECT_EQ(game->monterFormationType, FormationType::FormationSix);
    EXPECT_EQ(game->endNum, 0);
    EXPECT_EQ(game->lineNum, 1);
    EXPECT_EQ(game->endTuNum, 6);
    // A second layout gives the same slots: the counters started over.
    const auto first = game->monterPosList;
    game->MonterChangeTheShape({0.0f, 0.0f, 68.0f});
    // An equal size shows that the list was refilled and not appended to.
    EXPECT_EQ(game->monterPosList.size(), first.size());
    EXPECT_EQ(game->monterPosList.back().z, first.back().z);
}

TEST_F(GameManagerLayout, AnEmptySideLeavesItsSlotListEmpty) {
    GameManager* game = GameManager::m_Instance();
    // A leftover slot is planted first, so the empty list below proves that the layout clears old
    // slots even without units.
    game->posList = {Vector3::Zero()};
    game->ChangeTheShape({0.0f, 0.0f, 20.0f});
    game->MonterChangeTheShape({0.0f, 0.0f, 68.0f});
    EXPECT_TRUE(game->posList.empty());
    EXPECT_TRUE(game->monterPosList.empty());
}

// Units on the real unit model, whose animator has the 21 flags.
class GameManagerAnimation : public BattleFixture {
protected:
    // The model is the player's type 0 whatever `type` says, so the cases share one animator and
    // differ only in the type the manager reads. The null check is an EXPECT because gtest's
    // ASSERT macros cannot be used in a function that returns a value.
    std::shared_ptr<PlayBase> ModelUnit(ArmyType type, const char* state) {
        GameObject* model =
            PoolManager::Instance()->Spawn(GameModeManager::m_Instance()->GetObj(0, true, 0, false));
        EXPECT_NE(model, nullptr);
        auto unit = std::make_shared<PlayBase>(model);
        unit->type = type;
        unit->playtype = std::make_shared<PlayType>();
        unit->GetAnimator()->Play(state, 0);
        Mode().playBaseList.push_back(unit);
        return unit;
    }
};

TEST_F(GameManagerAnimation, TheSwitchSetsOneFlagAndStartsTheWatchdogOnlyInActionStates) {
    struct Case {
        const char* state;
        ArmyType type;
        bool watched;
        bool touched;
    };
    const Case cases[] = {{"Idle", ArmyType::eArmySword_1, false, true},
                          {"Move", ArmyType::eArmySword_1, true, true},
                          {"Attack2", ArmyType::eArmyShooter_2, true, true},
                          {"Dead", ArmyType::eArmyMaster_3, false, true},
                          {"Attack", ArmyType::eArmyMill_4, false, false}};
    GameManager* game = GameManager::m_Instance();
    for (const Case& c : cases) {
        auto unit = ModelUnit(c.type, c.state);
        // The timer starts as the opposite of the expected value, so a switch that does nothing
        // fails. For the miner this means true, which has to survive and also makes
        // CheckTimeForState true.
        unit->playtype->mIsStateTimer = !c.watched;
        unit->SetAnimtorParamter("Move", true);
        game->AnimtorSetBool("Attack", nullptr, unit.get());
        if (c.touched) {
            EXPECT_EQ(unit->playtype->mIsStateTimer, c.watched) << c.state;
        } else {
            EXPECT_TRUE(unit->playtype->mIsStateTimer) << "a miner's watchdog is left alone";
        }
        EXPECT_TRUE(unit->GetAnimator()->GetBool("Attack")) << c.state;
        EXPECT_FALSE(unit->GetAnimator()->GetBool("Move")) << c.state;
        EXPECT_EQ(game->CheckTimeForState(unit.get()), c.watched || c.type == ArmyType::eArmyMill_4)
            << c.state;
    }
}

// In an action state the switch only turns the unit to charge and writes no flags. In the Idle
// state it ends the super state, keeps the stateType and carries out the ordinary flag switch.
TEST_F(GameManagerAnimation, AUnitInItsSuperStateChargesInAnActionStateAndLeavesItAtRest) {
    GameManager* game = GameManager::m_Instance();
    auto busy = ModelUnit(ArmyType::eArmySword_1, "Attack");
    busy->playtype->isSuperState = true;
    busy->SetAnimtorParamter("Super0", true);
    busy->stateType = PlayStateType::attack;
    game->AnimtorSetBool("Attack", nullptr, busy.get());
    EXPECT_EQ(busy->stateType, PlayStateType::charge);
    EXPECT_TRUE(busy->GetAnimator()->GetBool("Super0")) << "its flags are kept";
    EXPECT_FALSE(busy->GetAnimator()->GetBool("Attack"));

    auto resting = ModelUnit(ArmyType::eArmySword_1, "Idle");
    resting->playtype->isSuperState = true;
    resting->stateType = PlayStateType::attack;
    game->AnimtorSetBool("Attack", nullptr, resting.get());
    EXPECT_FALSE(resting->playtype->isSuperState);
    EXPECT_EQ(resting->stateType, PlayStateType::attack);
    EXPECT_TRUE(resting->GetAnimator()->GetBool("Attack"));
}

TEST_F(GameManagerAnimation, TheBareSwitchAndTheNeutralPoseTouchOnlyKnownFlagsOfLiveAnimators) {
    GameManager* game = GameManager::m_Instance();
    auto unit = ModelUnit(ArmyType::eArmySword_1, "Idle");
    Animator* anim = unit->GetAnimator();
    game->AnimtorSetBool("Win", anim);
    EXPECT_TRUE(anim->GetBool("Win"));
    game->AnimtorSetBool("NoSuchFlag", anim);
    EXPECT_FALSE(anim->GetBool("Win"));
    anim->SetBool("Move", true);
    unit->GetObj()->SetActive(false);
    game->AnimtorSit(anim);
    unit->GetObj()->SetActive(true);
    // The flag is raised after the object is active again, so its fall belongs to the second
    // AnimtorSit call.
    anim->SetBool("Dead", true);
    game->AnimtorSit(anim);
    EXPECT_FALSE(anim->GetBool("Dead"));
}

TEST(GameManagerTowerFormulas, GiveBothSidesTowersTheirOwnSteps) {
    const GameManager* game = GameManager::m_Instance();
    struct Case {
        const char* formula;
        float got;
        float expected;
    };
    // The monster numbers fit the player formulas at a divided level: 12 / 1.2 = 10 gives 2800 +
    // 200 * 10 = 4800 HP. For attack the divisor is 1.3 below level 20, so 19.5 counts as 15 and
    // gives 80 + 14 * 25 = 430; from 20 on it is 1.2 and one more step is taken off.
    const Case cases[] = {
        {"JianTaHP(1)", game->JianTaHP(1.0f), 2000.0f},
        {"JianTaHP(2)", game->JianTaHP(2.0f), 3200.0f},
        {"JianTaHP(24)", game->JianTaHP(24.0f), 7600.0f},
        {"JianTaHP(25)", game->JianTaHP(25.0f), 7600.0f},
        {"JianTaAttack(24)", game->JianTaAttack(24.0f), 655.0f},
        {"JianTaAttack(25)", game->JianTaAttack(25.0f), 655.0f},
        {"JianTaHPmonter(1)", game->JianTaHPmonter(1.0f), 2000.0f},
        {"JianTaHPmonter(12)", game->JianTaHPmonter(12.0f), 4800.0f},
        {"JianTaHPmonter(30)", game->JianTaHPmonter(30.0f), 7600.0f},
        {"JianTaAttackmonter(1)", game->JianTaAttackmonter(1.0f), 80.0f},
        {"JianTaAttackmonter(19.5)", game->JianTaAttackmonter(19.5f), 430.0f},
        {"JianTaAttackmonter(20)", game->JianTaAttackmonter(20.0f), (20.0f / 1.2f - 2.0f) * 25.0f + 80.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.expected, 0.01f) << c.formula;
    EXPECT_GE(game->MonterLevel(), 1.0f);
}

TEST(GameManagerChests, StartWithTheirDefaults) {
    const GameManager* game = GameManager::m_Instance();
    EXPECT_EQ(game->BoxNumber, 9);
    EXPECT_EQ(game->VitNumber, 1);
    EXPECT_EQ(game->GoldNumber, 1);
    EXPECT_EQ(game->soliderNumbers + game->archerNumbers + game->mageNumbers, 15);
    EXPECT_EQ(game->mEndBoxAddDiamondRate, 2);
    EXPECT_TRUE(game->onclickEndboxList.empty());
    EXPECT_EQ(GameManager::PlayGuardZ(), 20.0f);
}

}  // namespace

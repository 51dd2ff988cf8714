/*
 * Checks the animator side of a unit and the counts it reads from the battle lists. Units come
 * from the pooled model, so the parameter cache is filled from a real animator. The static
 * switches are called on that animator with lists of the test's own, and must leave the named flag
 * on and the checked others off. Index and attacker counts depend on who is listed in the mode and
 * on whom the listed monsters target.
 */
#include "battle/units/Character.h"

#include <gtest/gtest.h>

#include <memory>

#include "battle/BattleFixture.h"
#include "battle/GameModeManager.h"
#include "battle/units/PlayBase.h"
#include "engine/anim/Animator.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// Units on the real unit model, whose animator carries the 21 bool flags.
class CharacterTest : public BattleFixture {
protected:
    std::shared_ptr<PlayBase> ModelUnit() {
        GameObject* model =
            PoolManager::Instance()->Spawn(GameModeManager::m_Instance()->GetObj(1, true, 0, false));
        EXPECT_NE(model, nullptr);
        return std::make_shared<PlayBase>(model);
    }
};

TEST_F(CharacterTest, CachesTheAnimatorAndItsParametersAndIgnoresAFlagItLacks) {
    auto unit = ModelUnit();
    ASSERT_NE(unit->GetAnimator(), nullptr);
    EXPECT_EQ(unit->AnimtorParameters.size(), 21u);
    EXPECT_TRUE(unit->HasParamter("JiFei"));
    EXPECT_FALSE(unit->HasParamter("Fly"));
    unit->SetAnimtorParamter("Fly", true);
    unit->SetAnimtorParamter("Win", true);
    EXPECT_TRUE(unit->GetAnimator()->GetBool("Win"));
    EXPECT_EQ(unit->stateType, PlayStateType::charge);
    EXPECT_EQ(unit->start_Radius, 0.12f);
}

TEST_F(CharacterTest, TheBoolSwitchesRefreshAStaleListAndSetOnlyTheNamedFlag) {
    auto unit = ModelUnit();
    Animator* anim = unit->GetAnimator();
    struct Case {
        const char* name;
        bool moveAfter;
        bool winAfter;
    };
    const Case cases[] = {{"Move", true, false}, {"Win", false, true}, {"NoSuchFlag", false, false}};
    for (const Case& c : cases) {
        Character::Parameters stale(3);  // another length than the animator's: read anew
        // Dead plays the flag left by an earlier state. It must go off even for NoSuchFlag, which
        // switches nothing on, and the Move set by the first case must be off after the second.
        anim->SetBool("Dead", true);
        Character::SetAnimatorBoolParamter(anim, &stale, c.name);
        EXPECT_EQ(stale.size(), 21u);
        EXPECT_EQ(anim->GetBool("Move"), c.moveAfter) << c.name;
        EXPECT_EQ(anim->GetBool("Win"), c.winAfter) << c.name;
        EXPECT_FALSE(anim->GetBool("Dead")) << c.name;
    }
    anim->SetBool("Attack", true);
    // The reset takes a null list too and still clears Attack on the animator.
    Character::ResetAnimatorBoolParamter(anim, nullptr);
    EXPECT_FALSE(anim->GetBool("Attack"));
}

TEST_F(CharacterTest, AUnitOutsideTheListHasIndexZeroAndNoAttackers) {
    auto outside = ModelUnit();
    auto first = AddPlayer(ArmyType::eArmySword_1);
    auto second = AddPlayer(ArmyType::eArmyShooter_2);
    // An index of 0 does not prove that a unit is listed: this one was not added.
    EXPECT_EQ(outside->playIdex(), 0);
    EXPECT_EQ(second->playIdex(), 1);
    auto monter = AddMonster(MonterArmyType::eArmySword_1);
    AddMonster(MonterArmyType::eArmySword_1)->mPlayBase = second;
    monter->mPlayBase = second;
    EXPECT_EQ(first->GetNum(), 0);
    EXPECT_EQ(first->mPlayNum, 0);
    // Both monsters target second, so it counts 2 and first counts 0. mPlayNum is read after
    // GetNum and agrees with it.
    EXPECT_EQ(second->GetNum(), 2);
    EXPECT_EQ(second->mPlayNum, 2);
}

}  // namespace

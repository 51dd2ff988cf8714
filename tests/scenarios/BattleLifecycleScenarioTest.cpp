// A battle's course in the started game with the shipped content and the real spawners: a battle on a
// scene set, the tick running its units for seconds, pause, resume, relive, restart and the way home,
// after which the field is clean.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/ModeLogic_1.h"
#include "battle/SceneModeManager.h"
#include "battle/StartCreateOre.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/scene/GameObject.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// The game started on scene set 0, the tutorial over, level 5 an attack level without waiting time.
class BattleLifecycleScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        PrepareAttackLevel();
        battle_ = ModeLogicManager::m_Instance();
    }

    ModeLogic_1& Mode() { return static_cast<ModeLogic_1&>(*battle_->mCurMode); }

    // No pool holds an active copy.
    static void ExpectEveryPooledObjectReturned() {
        PoolManager* pools = PoolManager::Instance();
        for (const std::string& name : pools->PoolNames()) {
            const TemplatePool* pool = pools->FindPool(name);
            for (const auto& copy : pool->m_objecs)
                EXPECT_FALSE(copy && copy->ActiveSelf()) << name;
            for (const auto& copy : pool->m_newObj)
                EXPECT_FALSE(copy && copy->ActiveSelf()) << name;
        }
    }

    ModeLogicManager* battle_ = nullptr;
};

TEST_F(BattleLifecycleScenario, ABattleRunsPausesRevivesRestartsAndLeavesTheFieldClean) {
    battle_->StartGame(ModeType::nomalType);
    ASSERT_NE(battle_->mCurMode, nullptr);
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
    EXPECT_EQ(Mode().fieldList.size(), 4u);
    EXPECT_EQ(battle_->playjian.size(), 2u);
    EXPECT_EQ(battle_->monterjian.size(), 2u);
    ASSERT_NE(Mode().GetPlayGuardTower(), nullptr);
    EXPECT_TRUE(Mode().GetPlayGuardTower()->GetObj()->ActiveSelf());

    // The tick runs the field for a while: the opening miners come, the headquarters pays its gold.
    const int32_t gold = battle_->goldNum;
    RunSeconds(12.0);
    EXPECT_FALSE(StartCreateOre::m_Instance()->IsOreSoldier);
    EXPECT_GT(battle_->goldNum, gold);

    // A paused battle stands still: its units do not move and the relive shield does not count.
    battle_->IsEnd = false;
    battle_->ReliveGame();
    EXPECT_TRUE(Mode().IsRelive);
    battle_->PauseGame();
    const float gold2 = static_cast<float>(battle_->goldNum);
    RunSeconds(12.0);
    EXPECT_TRUE(Mode().IsRelive);
    EXPECT_EQ(static_cast<float>(battle_->goldNum), gold2) << "no gold ticks while paused";
    battle_->ResumeGame();
    RunSeconds(10.5);
    EXPECT_FALSE(Mode().IsRelive);
    EXPECT_TRUE(battle_->IsRelive);

    // A restart clears the old field and starts the level anew.
    battle_->ResetGame();
    EXPECT_TRUE(Mode().playBaseList.empty());
    EXPECT_TRUE(Mode().monterBaseList.empty());
    EXPECT_EQ(battle_->goldNum, battle_->mBaseGoldCount);
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
    RunSeconds(5.0);

    // The end of the battle and the way home.
    battle_->EndGame();
    EXPECT_FALSE(battle_->isGaming);
    EXPECT_TRUE(Mode().playBaseList.empty() && Mode().monterBaseList.empty());
    battle_->ExitGame();
    EXPECT_FALSE(battle_->IsEnd);
    EXPECT_TRUE(Mode().oilFieldPos.empty());
    ExpectEveryPooledObjectReturned();
    for (const auto& field : Mode().oilFieldEnemy)
        EXPECT_FALSE(field && field->ActiveSelf());
    EXPECT_FALSE(Mode().GetPlayGuardTower()->GetObj()->ActiveSelf());
    EXPECT_FALSE(Mode().GetMonterGuard()->GetObj()->ActiveSelf());
    if (GameObject* camera = GameObject::FindWithTag("MainCamera")) {
        EXPECT_EQ(camera->GetTransform()->Position(), (Vector3{0.0f, 12.0f, battle_->camera_StartPosZ()}));
    }
    // The home runs on without a battle.
    RunSeconds(2.0);
    EXPECT_FALSE(battle_->isGaming);
}

}  // namespace

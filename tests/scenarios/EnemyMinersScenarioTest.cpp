// The enemy's miners and its bomber in an attack battle of the started game with the shipped content.
// The first enemy miner raises the enemy's barricade row point by point and only then mines; miners pay
// their loads into the enemy's budget at its base; a miner hurt to a quarter of its HP runs behind the
// base and stays there while a player unit stands beyond z 53, then goes back to work. A bomber made by
// the director's spawner throws bombs at the player's side, and its death blast hurts both sides before
// its body goes back to its pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/enemies/Monter.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/enemies/MonterType1.h"
#include "battle/enemies/MonterType4.h"
#include "battle/enemies/MonterTypeZhaDan.h"
#include "battle/units/FieldBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "battle/units/ResistBase.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PoolManager.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class EnemyMinersScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        Random::InitState(1);
        StartGame();
        PrepareAttackLevel();
        battle_ = ModeLogicManager::m_Instance();
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        battle_->StartGame(ModeType::nomalType);
        ASSERT_NE(battle_->mCurMode, nullptr);
    }
    ModeLogicBase& Mode() { return *battle_->mCurMode; }

    // Runs frames until `done` holds, at most `seconds` long; whether it came to hold.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int32_t frame = 0; frame < static_cast<int32_t>(seconds * 60.0); ++frame) {
            RunFrames(1);
            if (done()) return true;
        }
        return false;
    }
    std::vector<std::shared_ptr<MonterBase>> Miners() {
        std::vector<std::shared_ptr<MonterBase>> miners;
        for (const auto& monster : Mode().monterBaseList) {
            if (monster->type == MonterArmyType::eArmyMill_4 && monster->Hp > 0.0f) miners.push_back(monster);
        }
        return miners;
    }
    static MonterType4* Miner(const MonterBase& monster) {
        return dynamic_cast<MonterType4*>(monster.GetMonterType());
    }
    int32_t RaisedEnemyBarricades() {
        int32_t raised = 0;
        for (const auto& fence : Mode().resistBaseList) {
            if (fence->GetTypeInt() == 0 && fence->GetObj() != nullptr && fence->GetObj()->ActiveSelf())
                ++raised;
        }
        return raised;
    }
    // A plain player unit that no monster takes, standing at depth z.
    std::shared_ptr<PlayBase> Scout(float z) {
        GameObject* obj = GameObject::Create("scout");
        obj->GetTransform()->SetPosition({4.0f, 0.0f, z});
        auto scout = std::make_shared<PlayBase>(obj);
        scout->type = ArmyType::eArmySword_1;
        scout->Is_wushi = true;
        scout->mHP = scout->mMaxHP = 1.0e6f;
        scout->playtype = std::make_shared<PlayType>();
        scout->playtype->playBase = scout;
        Mode().playBaseList.push_back(scout);
        return scout;
    }
    static int32_t ActiveCopies(const std::string& name) {
        TemplatePool* pool = PoolManager::Instance()->FindPool(name);
        if (pool == nullptr) return 0;
        return static_cast<int32_t>(
            std::count_if(pool->m_objecs.begin(), pool->m_objecs.end(),
                          [](const auto& copy) { return copy && copy->ActiveSelf(); }));
    }

    ModeLogicManager* battle_ = nullptr;
};

TEST_F(EnemyMinersScenario,
       TheBuilderRaisesTheRowThenMinersFillTheBudgetAndAHurtMinerFleesUntilTheLaneIsClear) {
    const int32_t points = static_cast<int32_t>(battle_->monterzhalanV3List.size());
    ASSERT_GE(points, 2) << "the scene set lays out the enemy's barricade points";
    EXPECT_EQ(RaisedEnemyBarricades(), 0) << "the enemy's row starts hidden";

    // The builder raises the row one point after the other, then mines.
    std::shared_ptr<MonterBase> builder;
    std::vector<int32_t> rises;
    int32_t paidIns = 0;
    std::map<const MonterBase*, int32_t> loads;
    const bool built = RunUntil(
        [&] {
            for (const auto& miner : Miners()) {
                if (miner->Is_zao && !builder) builder = miner;
                const int32_t load = Miner(*miner)->GoldNum;
                int32_t& was = loads[miner.get()];
                if (was > 0 && load == 0) ++paidIns;
                was = load;
            }
            const int32_t raised = RaisedEnemyBarricades();
            if (rises.empty() ? raised > 0 : raised != rises.back()) {
                rises.push_back(raised);
                EXPECT_TRUE(builder && builder->Is_zao == (raised < points))
                    << "still building until the last point";
                EXPECT_EQ(Miner(*builder)->GoldNum, 0) << "no ore before the row stands";
            }
            return !rises.empty() && rises.back() == points && paidIns >= 2;
        },
        150.0);
    ASSERT_TRUE(builder) << "the first enemy miner builds";
    ASSERT_TRUE(built) << "raised " << (rises.empty() ? 0 : rises.back()) << " of " << points << ", "
                       << paidIns << " loads paid";
    for (size_t i = 0; i < rises.size(); ++i)
        EXPECT_EQ(rises[i], static_cast<int32_t>(i) + 1) << "point by point";
    EXPECT_FALSE(builder->Is_zao);

    // A loaded miner at its field is hurt to a quarter of its HP while a player unit stands deep in the
    // enemy's half: it pays in at once and runs behind the base.
    std::shared_ptr<MonterBase> hurt;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& miner : Miners()) {
                if (!miner->mField.expired() && miner->stateType == PlayStateType::attack &&
                    Miner(*miner)->GoldNum > 0 && !miner->Is_zao)
                    hurt = miner;
            }
            return hurt != nullptr;
        },
        60.0));
    const std::shared_ptr<PlayBase> scout = Scout(58.0f);
    const int32_t load = Miner(*hurt)->GoldNum;
    const int32_t budget = battle_->monterGoldNum;
    hurt->Blood(hurt->Hp - 0.25f * hurt->mMaxHp, nullptr);
    ASSERT_TRUE(hurt->Is_kuangBingBreak);
    RunFrames(3);
    EXPECT_EQ(Miner(*hurt)->GoldNum, 0);
    EXPECT_GE(battle_->monterGoldNum, budget + load) << "its load is paid in as it flees";
    const float baseZ = Mode().monsterTower->GetPos().z;
    ASSERT_TRUE(RunUntil([&] { return Miner(*hurt)->SetGetRotate(); }, 30.0)) << "it turned behind the base";
    EXPECT_GT(hurt->GetPos().z, baseZ);
    RunFrames(120);
    EXPECT_TRUE(hurt->Is_kuangBingBreak) << "a player unit still stands beyond z 53";
    EXPECT_GT(hurt->GetPos().z, baseZ);

    // The lane clears: back to work.
    scout->GetObj()->GetTransform()->SetPosition({4.0f, 0.0f, 53.0f});
    RunFrames(2);
    EXPECT_FALSE(hurt->Is_kuangBingBreak);
    EXPECT_TRUE(RunUntil(
        [&] {
            return hurt->Hp > 0.0f && hurt->stateType == PlayStateType::attack && hurt->GetPos().z < baseZ;
        },
        30.0))
        << "it mines again";
}

TEST_F(EnemyMinersScenario, ABomberThrowsAtThePlayersSideAndItsBlastHurtsBothSides) {
    RunFrames(30);
    battle_->monterStateType = MonterStateType::eAttack;
    Mode().InstansZhaDanren();
    ASSERT_FALSE(Mode().monterBaseList.empty());
    const std::shared_ptr<MonterBase> bomber = Mode().monterBaseList.back();
    ASSERT_EQ(bomber->type, MonterArmyType::eArmyBoss_ZhaDanRen_9);
    ASSERT_NE(dynamic_cast<MonterTypeZhaDan*>(bomber->GetMonterType()), nullptr);
    RunFrames(12);
    EXPECT_FLOAT_EQ(bomber->Hp, bomber->mMaxHp);
    ASSERT_TRUE(RunUntil([] { return ActiveCopies("zhadan") > 0; }, 60.0)) << "it throws";
    EXPECT_TRUE(RunUntil([] { return ActiveCopies("eff_zhadanbaozha") > 0; }, 3.0)) << "the bomb explodes";

    // It dies with a player unit beside it and a monster near it.
    std::shared_ptr<PlayBase> unit;
    for (const auto& candidate : Mode().playBaseList) {
        if (candidate->mHP > 0.0f) unit = candidate;
    }
    ASSERT_TRUE(unit);
    const Vector3 at = bomber->GetPos();
    unit->GetObj()->GetTransform()->SetPosition(at + Vector3{0.5f, 0.0f, 0.0f});
    unit->mHP = unit->mMaxHP = 1.0e5f;
    unit->stateType = PlayStateType::failed;
    GameObject* nearObj = GameObject::Create("near");
    nearObj->GetTransform()->SetPosition(at + Vector3{3.0f, 0.0f, 0.0f});
    auto nearMonster = std::make_shared<Monter>(0, MonterArmyType::eArmySword_1, nearObj,
                                                std::make_shared<MonterType1>(), 1.0f, false);
    nearMonster->Hp = nearMonster->mMaxHp = 1000.0f;
    Mode().monterBaseList.push_back(nearMonster);
    GameObject* body = bomber->GetObj();
    bomber->ZhaDanBlood(bomber->Hp);
    const float attack = bomber->mAttack;
    const float unitBefore = unit->mHP;
    ASSERT_TRUE(RunUntil([&] { return !body->ActiveSelf(); }, 3.0)) << "the death clip returns the body";
    EXPECT_EQ(body->GetTransform()->Position(), (Vector3{0.0f, 0.0f, 80.0f}));
    for (const char* part : {"mode", "Bip001", "Role_zhdan"}) {
        const Transform* found = body->GetTransform()->Find(part);
        ASSERT_NE(found, nullptr) << part;
        EXPECT_FALSE(found->GetGameObject()->ActiveSelf()) << part << " vanished in the blast";
    }
    EXPECT_FLOAT_EQ(nearMonster->mMaxHp - nearMonster->Hp, attack) << "its own side";
    EXPECT_GE(unitBefore - unit->mHP, attack) << "the player's side";
    EXPECT_TRUE(std::none_of(Mode().monterBaseList.begin(), Mode().monterBaseList.end(),
                             [&](const auto& m) { return m == bomber; }));
}

}  // namespace

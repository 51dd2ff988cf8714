/*
 * Checks ore fields and the switch for the opening production. A field sets its side, turn and
 * size when it is made, from its position, and each load mined then lowers its ore and its model's
 * scale down to a floor. Its count of miners comes from the mode's unit and monster lists, so
 * those and fieldList are the shared state here. StartCreateOre is a single instance whose flags,
 * indexes and times are armed at a start and reset at an end.
 */
#include "battle/units/FieldBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/StartCreateOre.h"

using namespace engine;

namespace {

class FieldBaseTest : public BattleFixture {
protected:
    void TearDown() override {
        // The list holds owning pointers to the fields, so it is emptied before the base fixture
        // takes the battle down.
        Mode().fieldList.clear();
        BattleFixture::TearDown();
    }

    std::shared_ptr<FieldBase> Field(const Vector3& at, int32_t ore = 100000) {
        GameObject* obj = GameObject::Create("field");
        obj->GetTransform()->SetPosition(at);
        // The object starts at twice its size, so a later scale of 1 shows that making the field
        // sets it.
        obj->GetTransform()->SetLocalScale({2.0f, 2.0f, 2.0f});
        auto field = std::make_shared<FieldBase>(obj, ore);
        Mode().fieldList.push_back(field);
        return field;
    }
};

TEST_F(FieldBaseTest, AFieldTakesItsSideFromItsDepthAndItsTurnFromItsSideOfTheLane) {
    struct Case {
        Vector3 at;
        int32_t side;
        float yaw;
    };
    // Depth 50 still belongs to side 0 and 50.5 to side 1. The turn follows the sign of x alone:
    // the last case has the yaw of the first although it lies on the other side.
    for (const Case& c : {Case{{-2.379f, -0.1f, 23.0f}, 0, 5.004f}, Case{{2.379f, -0.1f, 23.0f}, 0, 23.445f},
                          Case{{1.5f, -0.1f, 50.0f}, 0, 23.445f}, Case{{-1.5f, -0.1f, 50.5f}, 1, 5.004f}}) {
        auto field = Field(c.at);
        EXPECT_EQ(field->GetfieldType(), c.side) << c.at.z;
        EXPECT_NEAR(field->GetObj()->GetTransform()->EulerAngles().y, c.yaw, 1e-3f) << c.at.x;
        EXPECT_EQ(field->GetObj()->GetTransform()->LocalScale(), (Vector3{1.0f, 1.0f, 1.0f})) << "full size";
        EXPECT_EQ(field->GetMfieldNum(), 100000);
    }
}

TEST_F(FieldBaseTest, MiningNeverTakesTheOreBelowHalfNorTheModelBelowHalfItsSize) {
    auto field = Field({0.0f, 0.0f, 23.0f});
    struct Step {
        int32_t load;
        int32_t ore;
        float scale;
    };
    // The scale falls by the load's share of the ore the field was made with, of the current scale.
    const Step steps[] = {{10000, 90000, 0.9f}, {20000, 70000, 0.72f}, {5000, 65000, 0.684f},
                          {60000, 50000, 0.5f}, {60000, 50000, 0.5f},  {10, 50000, 0.5f}};
    // Loads of 10000 and 20000 out of 100000 give 1 * 0.9 = 0.9 and then 0.9 * 0.8 = 0.72. The
    // first load of 60000 would leave 5000 ore and a scale of 0.684 * 0.4 = 0.27, so both stop at
    // their floors, 50000 and 0.5, and stay there.
    for (const Step& s : steps) {
        field->Blood(s.load);
        EXPECT_EQ(field->GetMfieldNum(), s.ore) << s.load;
        EXPECT_FLOAT_EQ(field->mscale.x, s.scale) << s.load;
        EXPECT_EQ(field->GetObj()->GetTransform()->LocalScale(), field->mscale);
    }
    EXPECT_EQ(field->mscale, (Vector3{0.5f, 0.5f, 0.5f}));
    ASSERT_EQ(Mode().fieldList.size(), 1u) << "a mined field stays";
}

TEST_F(FieldBaseTest, AFieldMadeWithoutOreKeepsItsSizeAndSaysSo) {
    auto field = Field({0.0f, 0.0f, 23.0f}, 0);
    // The load's share of zero ore has no value, so the scale must stay as it is. The ore floor is
    // a constant and not half of the field's own ore: a field made with 0 reads kMinOre after
    // being mined.
    field->Blood(10);
    EXPECT_EQ(field->mscale, (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(field->GetMfieldNum(), FieldBase::kMinOre);
}

TEST_F(FieldBaseTest, ItCountsTheMinersOfBothSidesWorkingItInAnyState) {
    auto field = Field({0.0f, 0.0f, 23.0f});
    auto other = Field({2.0f, 0.0f, 23.0f});
    AddPlayer(ArmyType::eArmyMill_4)->mField = field;
    auto fleeing = AddPlayer(ArmyType::eArmyMill_4);
    fleeing->mField = field;
    fleeing->Is_millBeak = true;
    fleeing->stateType = PlayStateType::sit;
    AddPlayer(ArmyType::eArmyMill_4)->mField = other;
    AddPlayer(ArmyType::eArmySword_1)->mField = field;
    AddMonster(MonterArmyType::eArmyMill_4)->mField = field;
    AddMonster(MonterArmyType::eArmySword_1)->mField = field;
    // The two player miners and the monster miner make 3. The fleeing one counts although it sits,
    // and the two swordsmen do not count although they hold the field.
    EXPECT_EQ(field->GetModeNum(), 3);
    EXPECT_EQ(other->GetModeNum(), 1);
    Mode().monterBaseList.clear();
    EXPECT_EQ(field->GetModeNum(), 2) << "counted afresh";
}

TEST_F(FieldBaseTest, DeadTakesTheFieldOutOfTheModesList) {
    auto first = Field({0.0f, 0.0f, 23.0f});
    auto second = Field({2.0f, 0.0f, 23.0f});
    first->Dead();
    ASSERT_EQ(Mode().fieldList.size(), 1u);
    EXPECT_EQ(Mode().fieldList[0], second);
    // A second Dead finds nothing to remove and must not take the other field out instead.
    first->Dead();
    EXPECT_EQ(Mode().fieldList.size(), 1u);
}

TEST_F(FieldBaseTest, TheOpeningProductionIsArmedAtAStartAndClearedAtAnEnd) {
    StartCreateOre* ore = StartCreateOre::m_Instance();
    ASSERT_NE(ore, nullptr) << "made when the scene has none";
    EXPECT_EQ(StartCreateOre::m_Instance(), ore) << "and then kept";
    // Used-up values go in first, so the checks below show that the start overwrites them and does
    // not rely on a new object.
    ore->OreIndex = 2;
    ore->EnemyIndex = 4;
    ore->solidProdoctTime = 0.7f;
    ore->IntiCreateOre();
    EXPECT_TRUE(ore->IsOreSoldier);
    EXPECT_TRUE(ore->IsEnemySoldier);
    EXPECT_EQ(ore->OreIndex, 0);
    EXPECT_EQ(ore->EnemyIndex, 0);
    EXPECT_FLOAT_EQ(ore->solidProdoctTime, 0.5f);
    EXPECT_FLOAT_EQ(ore->enemyProdoctTime, 0.5f);
    ore->OreIndex = 1;
    ore->EnemyIndex = 3;
    // The end turns both flags off and puts the indexes back to 0, so nothing of this round's
    // progress is carried into the next start.
    ore->ClearCreateOre();
    EXPECT_FALSE(ore->IsOreSoldier);
    EXPECT_FALSE(ore->IsEnemySoldier);
    EXPECT_EQ(ore->OreIndex, 0);
    EXPECT_EQ(ore->EnemyIndex, 0);
}

}  // namespace

/*
 * Checks a mage monster from its cooldown and target choice to the fire it puts down and the blast
 * it sets off later. The choice methods turn the target held by the mage into attackType, and
 * EventGamePlay reads that number to decide where fire goes and what is hurt at once. Tests enter
 * this path at either end, by setting the target or the number themselves. The cooldown is aged by
 * writing an earlier coolingTime rather than by waiting, whereas the blast needs RunSeconds
 * because its damage is delayed.
 */
#include "battle/enemies/MonterType3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemies/RangedMonsterFixture.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/ResistBase.h"
#include "battle/units/SkillMessage.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class MageMonsterTest : public RangedMonsterFixture {
protected:
    std::shared_ptr<Monter> Mage(float z, float scale = 1.3f) {
        return Ranged<MonterType3>(MonterArmyType::eArmyMaster_3, z, scale);
    }
    static MonterType3& B(const MonterBase& monter) { return As<MonterType3>(monter); }
    // A player barricade at depth z (on the player's half).
    std::shared_ptr<ResistBase> Barricade(float z) {
        // The list also keeps the barricade alive, so a test can assign the returned pointer
        // straight to playResist without holding it.
        GameObject* obj = GameObject::Create("fence");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, z});
        auto fence = std::make_shared<ResistBase>(obj, 100.0f, nullptr);
        Mode().resistBaseList.push_back(fence);
        return fence;
    }
    std::shared_ptr<JianTaBase> Tower(float z) {
        // This helper puts the tower on no list, so its lifetime rests with the caller, which
        // hands it to the mage as playJianta.
        auto tower = std::make_shared<JianTaBase>(GameObject::Create("tower"), 0, 100.0f, 100.0f, 1.0f, 10.0f,
                                                  Vector3{0.0f, 0.0f, z}, 0);
        tower->mhp = 100.0f;
        return tower;
    }
    // The zones of the active copies of the pool `name`.
    static std::vector<SkillMessage*> Zones(const std::string& name) {
        // Copies without a SkillMessage are passed over, so an empty result means that no fire
        // zone is active, not that no copy is.
        std::vector<SkillMessage*> zones;
        for (GameObject* copy : Out(name))
            if (SkillMessage* zone = copy->GetComponent<SkillMessage>()) zones.push_back(zone);
        return zones;
    }
};

TEST_F(MageMonsterTest, TheFireTemplatesFollowTheMonsterLevelHeldToZeroToFour) {
    // The steps are ten levels wide: 9.9 gives 0, 10 gives 1 and 40 gives 4. Levels of 50 and more
    // stay at 4, and negative ones at 0.
    const std::pair<float, int32_t> cases[] = {{0.0f, 0},  {9.9f, 0},  {10.0f, 1}, {19.0f, 1}, {20.0f, 2},
                                               {29.0f, 2}, {30.0f, 3}, {39.0f, 3}, {40.0f, 4}, {49.0f, 4},
                                               {50.0f, 4}, {99.0f, 4}, {-9.0f, 0}, {-30.0f, 0}};
    for (const auto& [grade, index] : cases)
        EXPECT_EQ(MonterType3::TemplateIndex(grade), index) << "level " << grade;
    for (const float grade : {-30.0f, 0.0f, 15.0f, 45.0f, 120.0f}) {
        // The level is in place before the behaviour is built and asked for its templates. At 15
        // the index is 1, so the names are effskillmonster_1 and jingyingguai_fashi_1; at 120 both
        // end in the highest index, 4.
        LevelIncreNumManager::m_Instance()->MonsterGrade = grade;
        MonterType3 behaviour;
        const std::string k = std::to_string(MonterType3::TemplateIndex(grade));
        const GameObject* fire = behaviour.FireEffect();
        const GameObject* elite = behaviour.jingYingGame();
        ASSERT_NE(fire, nullptr) << "level " << grade;
        ASSERT_NE(elite, nullptr) << "level " << grade;
        EXPECT_EQ(fire->Name(), "effskillmonster_" + k);
        EXPECT_EQ(elite->Name(), "jingyingguai_fashi_" + k);
    }
}

TEST_F(MageMonsterTest, TheMageAttacksOnlyOnceItsCooldownHasRunOut) {
    struct Case {
        const char* name;
        float since;  // seconds since the last attack start; the cooldown is 1 s
        PlayStateType approach;
        PlayStateType waited;
    };
    // The values 0.9 and 1.1 sit on either side of the cooldown. The approach column is the state
    // expected after a charge call with the target in range, and waited is the one after a call
    // made in the guard state.
    const Case cases[] = {
        {"just attacked", 0.0f, PlayStateType::graud, PlayStateType::graud},
        {"still cooling", 0.9f, PlayStateType::graud, PlayStateType::graud},
        {"cooled down", 1.1f, PlayStateType::attack, PlayStateType::charge},
    };
    std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 27.0f);
    std::shared_ptr<Monter> mage = Mage(30.0f);
    Battle().monterStateType = MonterStateType::eAttack;
    MonterType3& b = B(*mage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mage->mPlayBase = unit;
        // coolingTime holds the moment of the last attack start, so subtracting from the present
        // ages it without running frames. With 0.9 the mage still has 0.1 s to wait.
        b.coolingTime = Time::Elapsed() - c.since;
        mage->stateType = PlayStateType::charge;
        b.Eattack_Charg();
        EXPECT_EQ(mage->stateType, c.approach) << "in range";
        // A cooled mage leaves the guard state for charge, not straight for attack. In the last
        // row this happens right after the approach led to attack, which shows that merely
        // entering the attack state does not restart the cooldown.
        mage->stateType = PlayStateType::graud;
        b.attackGame();
        EXPECT_EQ(mage->stateType, c.waited) << "the wait in the guard state";
    }
}

TEST_F(MageMonsterTest, EveryAttackStartButTheOneOnATowerRestartsTheCooldown) {
    enum class Target { Unit, Tower, Barricade, Base };
    struct Case {
        const char* name;
        Target target;
        int32_t attackType;
        bool renews;
    };
    // The barricade stands at z 12, 18 away from the mage, and its attack start still renews the
    // cooldown. The tower is the one target that leaves the old time in place.
    const Case cases[] = {
        {"a unit", Target::Unit, 0, true},
        {"an arrow tower", Target::Tower, 4, false},
        {"a barricade, even out of range", Target::Barricade, 2, true},
        {"the headquarters", Target::Base, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        Mode().resistBaseList.clear();
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 27.0f);
        std::shared_ptr<Monter> mage = Mage(30.0f);
        MonterType3& b = B(*mage);
        const std::shared_ptr<PlayGuardTower> hq = Headquarters(27.0f);
        const std::shared_ptr<JianTaBase> tower = Tower(27.0f);
        // The headquarters is assigned in every row, so the rows also show that a unit, a tower or
        // a barricade takes precedence over it. It is chosen when none of them is set.
        mage->mPlayGuardTower = hq;
        if (c.target == Target::Unit) mage->mPlayBase = unit;
        if (c.target == Target::Tower) b.playJianta = tower;
        if (c.target == Target::Barricade) mage->playResist = Barricade(12.0f);
        mage->stateType = PlayStateType::attack;
        b.ATTACK = true;
        b.Is_Attack = true;
        // A start fifty seconds back is long past the cooldown and cannot be mistaken for a
        // renewed one. No frames run before the check, so a renewed time must equal the present
        // Elapsed().
        const float stale = Time::Elapsed() - 50.0f;
        b.coolingTime = stale;
        b.Eattack_Attack();
        EXPECT_EQ(b.attackType, c.attackType);
        EXPECT_FALSE(b.Is_Attack);
        EXPECT_EQ(mage->stateType, PlayStateType::attack);
        EXPECT_FLOAT_EQ(b.coolingTime, c.renews ? Time::Elapsed() : stale);
    }
}

TEST_F(MageMonsterTest, AHitFramePlacesItsFireWhereTheTargetStandsWhenItIsInReach) {
    enum class Target { Unit, Barricade, Base };
    struct Case {
        const char* name;
        Target target;
        float targetZ;  // the mage stands at 30 with range 5
        float scale;
        bool missingFire;
        const char* pool;
        int32_t zoneKind;  // -1: no fire placed
        float baseDamage;
    };
    // Targets at 27 are 3 away from the mage, those at 22 and 12 are 8 and 18 away. A leader needs
    // no reach for the headquarters and costs it 20 instead of 10. Rows aimed at a unit or a
    // barricade expect no loss there, although the headquarters stands at the same depth.
    const Case cases[] = {
        {"a unit in range", Target::Unit, 27.0f, 1.3f, false, "effskillmonster_0", SkillMessage::kFighters,
         0.0f},
        {"a unit gone out of range", Target::Unit, 22.0f, 1.3f, false, "effskillmonster_0", -1, 0.0f},
        {"a leader's fire on a unit", Target::Unit, 27.0f, Monter::kBigScale, false, "jingyingguai_fashi_0",
         SkillMessage::kFighters, 0.0f},
        {"a barricade in range", Target::Barricade, 27.0f, 1.3f, false, "effskillmonster_0",
         SkillMessage::kBarricades, 0.0f},
        {"a barricade out of range", Target::Barricade, 12.0f, 1.3f, false, "effskillmonster_0", -1, 0.0f},
        {"the headquarters in range", Target::Base, 27.0f, 1.3f, false, "effskillmonster_0",
         SkillMessage::kBase, 10.0f},
        {"the headquarters out of range", Target::Base, 12.0f, 1.3f, false, "effskillmonster_0", -1, 0.0f},
        {"a leader reaches the headquarters from afar", Target::Base, 12.0f, Monter::kBigScale, false,
         "jingyingguai_fashi_0", SkillMessage::kBase, 20.0f},
        {"no fire in the content: the attack is skipped", Target::Base, 27.0f, 1.3f, true,
         "effskillmonster_0", -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, fire left active by an earlier row would be counted among the zones of the
        // next one.
        PoolManager::Instance()->Clear();
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        Mode().resistBaseList.clear();
        std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, c.targetZ);
        std::shared_ptr<Monter> mage = Mage(30.0f, c.scale);
        MonterType3& b = B(*mage);
        // A null template has to skip the whole attack, so the row expects neither a zone nor any
        // loss at the headquarters, even with the target in range.
        if (c.missingFire) b.bowGame = nullptr;
        const std::shared_ptr<PlayGuardTower> hq = Headquarters(c.targetZ);
        mage->mPlayGuardTower = hq;
        // The unit stands at the same depth as the row's target, so its position also serves as
        // the expected place of the fire on a barricade.
        Vector3 at = unit->GetPos();
        if (c.target == Target::Unit) {
            mage->mPlayBase = unit;
            b.attackType = 0;
        } else if (c.target == Target::Barricade) {
            mage->playResist = Barricade(c.targetZ);
            b.attackType = 2;
        } else {
            at = hq->GetPos();
            b.attackType = 1;
        }
        const float hqBefore = hq->Hp;
        const float unitBefore = unit->mHP;
        b.EventGamePlay();
        const std::vector<SkillMessage*> zones = Zones(c.pool);
        EXPECT_FLOAT_EQ(hqBefore - hq->Hp, c.baseDamage);
        if (c.zoneKind < 0) {
            // When no fire is placed, the unit must be unhurt as well, including in the rows where
            // it stands right at the target.
            EXPECT_TRUE(zones.empty());
            EXPECT_FLOAT_EQ(unit->mHP, unitBefore);
            continue;
        }
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(zones.front()->type, c.zoneKind);
        EXPECT_EQ(zones.front()->_monterBase, mage);
        EXPECT_EQ(zones.front()->GetTransform()->Position(), at);
        // Damage around the headquarters is dealt within EventGamePlay itself, so it shows without
        // running time, and the unit on that spot loses the same amount: 10, or 20 from a leader.
        if (c.target == Target::Base) {
            EXPECT_FLOAT_EQ(unitBefore - unit->mHP, c.baseDamage)
                << "a unit at the headquarters is struck too";
        }
    }
}

TEST_F(MageMonsterTest, ALeaderUsesSupersOnlyUnderTheGuardStance) {
    std::shared_ptr<Play> unit = Unit(ArmyType::eArmyMill_4, 27.0f);
    std::shared_ptr<Monter> mage = Mage(30.0f, Monter::kBigScale);
    mage->mPlayBase = unit;
    mage->stateType = PlayStateType::attack;
    MonterType3& b = B(*mage);
    b.ATTACK = true;
    for (int32_t super = 0; super < 3; ++super) {
        SCOPED_TRACE(super);
        b.Is_Attack = true;
        // The leader supers on a first draw of 1 out of 3. The second draw picks the kind and is
        // added to 100, so a 2 gives type 102.
        Script({RawFor(1, 3), RawFor(static_cast<uint64_t>(super), 3)});
        b.Eguard_Attack();
        Random::SetSource(nullptr);
        EXPECT_EQ(b.attackType, 100 + super);
        EXPECT_TRUE(FlagOn(*mage, "Attack"));
        EXPECT_TRUE(b.Is_Attack) << "a super leaves the attack flag to be drawn again";
    }
    // Is_Attack is still raised from the last super when this choice is made. Type 0 must replace
    // the 102 that the loop left behind.
    Script({});
    b.Eattack_Attack();
    Random::SetSource(nullptr);
    EXPECT_EQ(b.attackType, 0) << "fire on the unit, without a draw";
}

TEST_F(MageMonsterTest, TheBlastStrikesAroundWhereItWasPlacedAfterSevenTenthsOfASecond) {
    // Distances count from the target at 26, where the blast is placed: near is 2 away and far is
    // 3, so the radius has to lie between them.
    std::shared_ptr<Play> target = Unit(ArmyType::eArmyMill_4, 26.0f);
    std::shared_ptr<Play> near = Unit(ArmyType::eArmyMill_4, 24.0f);
    std::shared_ptr<Play> far = Unit(ArmyType::eArmyMill_4, 23.0f);
    std::shared_ptr<Monter> mage = Mage(30.0f, Monter::kBigScale);
    mage->mPlayBase = target;
    mage->stateType = PlayStateType::failed;
    MonterType3& b = B(*mage);
    b.attackType = 100;
    // Type 100 puts the effect down at once and leaves the damage for later. near is not the
    // mage's target, so only its position can get it hit.
    b.EventGamePlay();
    ASSERT_TRUE(b.bow);
    EXPECT_EQ(b.bow->GetTransform()->Position(), target->GetPos());
    // The target walks off before the blast: the blast stays where its effect was put.
    target->GetNavMeshAgent()->SetEnabled(false);
    // This is 6 away from the blast. One that followed the target would strike it here and miss
    // near, which is 4 away from the new spot.
    target->GetTrs()->SetPosition({0.0f, 0.0f, 20.0f});
    // The two runs stop at 0.6 s and 0.75 s, on either side of the 0.7 s delay.
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(near->mHP, near->mMaxHP) << "not yet";
    RunSeconds(0.15);
    // The leader's attack counts as 20 here, and 1.2 × 20 gives 24.
    EXPECT_FLOAT_EQ(near->mMaxHP - near->mHP, 24.0f) << "1.2 × a leader's doubled attack";
    EXPECT_EQ(near->stateType, PlayStateType::beatBack);
    EXPECT_TRUE(near->IsJituiAndJifei);
    EXPECT_FLOAT_EQ(far->mHP, far->mMaxHP) << "3 from the blast";
    EXPECT_FLOAT_EQ(target->mHP, target->mMaxHP) << "walked out of it";
}

}  // namespace

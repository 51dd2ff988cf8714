/*
 * Runs damage zones and timed effects through the pool and the world clock, and reads the result
 * from the health of the fighters and the hits of the structures. A zone does nothing until
 * SetPlayBase or SetMonterBase gives it an owner and a kind. From then on it ticks at its side's
 * period, each tick adding 0.1 to the multiplier of the owner's current attack. When its time is
 * over it goes back to the pool and drops its owner and counters, so the next use starts anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/HitsFixture.h"
#include "battle/units/Skill.h"
#include "battle/units/SkillMessage.h"

using namespace engine;

namespace {

class DamageZoneTest : public HitsFixture {
protected:
    void SetUp() override {
        HitsFixture::SetUp();
        zoneTemplate_ = GameObject::CreateDetached("zone");
        // The zone's life of 3 s covers the ticks that the tests wait for. The effect below gets 1
        // s, so the two timers can be told apart.
        zoneTemplate_->AddComponent<SkillMessage>()->time = 3.0f;
        effectTemplate_ = GameObject::CreateDetached("effect");
        effectTemplate_->AddComponent<Skill>()->time = 1.0f;
    }
    // A zone taken from its pool at pos.
    SkillMessage* Zone(Vector3 pos) {
        GameObject* obj = PoolManager::Instance()->Spawn(zoneTemplate_.get());
        obj->GetTransform()->SetPosition(pos);
        return obj->GetComponent<SkillMessage>();
    }

    std::unique_ptr<GameObject> zoneTemplate_;
    std::unique_ptr<GameObject> effectTemplate_;
};

TEST_F(DamageZoneTest, EachTickHitsHarderThanTheLastAtTheSidesPeriod) {
    struct Case {
        const char* name;
        bool monsterZone;
        double period;
    };
    // The same scene runs once for each side, with both an enemy and a friend of the zone at its
    // centre, so that one pass shows who is hurt and who is spared.
    for (const Case& c : {Case{"a unit's zone", false, 0.5}, Case{"a monster's zone", true, 0.4}}) {
        SCOPED_TRACE(c.name);
        auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
        auto monsterMage = BoxedMonster(MonterArmyType::eArmyMaster_3, 60.0f);
        auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f);
        auto unit = BoxedUnit(40.0f);
        SkillMessage* zone = Zone({0.0f, 0.0f, 40.0f});
        if (c.monsterZone) {
            zone->SetMonterBase(monsterMage, SkillMessage::kFighters);
        } else {
            zone->SetPlayBase(mage, SkillMessage::kFighters);
        }
        const auto lost = [&] { return c.monsterZone ? 100.0f - unit->mHP : 100.0f - monster->Hp; };
        const float a = c.monsterZone ? kMonsterAttack : 10.0f;
        // Stopping 0.05 s short of the period shows that setting the zone up deals no damage by
        // itself. The next 0.1 s crosses the first tick.
        RunSeconds(c.period - 0.05);
        EXPECT_FLOAT_EQ(lost(), 0.0f);
        RunSeconds(0.1);
        EXPECT_NEAR(lost(), 1.1f * a, 1e-3f);
        // The owner's current attack counts at each tick.
        if (c.monsterZone) {
            monsterMage->mAttack = 2.0f * a;
        } else {
            mage->mAttack = 2.0f * a;
        }
        // For the unit's zone the first tick took 1.1 * 10 = 11. The attack is now 20, so the
        // second takes 1.2 * 20 = 24 and the loss is 35. A zone that copied the attack at its
        // start would show 11 + 12 = 23.
        RunSeconds(c.period);
        EXPECT_NEAR(lost(), 1.1f * a + 1.2f * 2.0f * a, 1e-3f);
        EXPECT_FLOAT_EQ(c.monsterZone ? 100.0f - monster->Hp : 100.0f - unit->mHP, 0.0f)
            << "a zone never hurts its own side";
        // The zone is returned and the lists are emptied by hand, as the second case would
        // otherwise find the first one's zone and fighters still at the same spot.
        PoolManager::Instance()->Unspawn(zone->GetGameObject());
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
    }
}

TEST_F(DamageZoneTest, TheRadiusIsStrict) {
    auto monsterMage = BoxedMonster(MonterArmyType::eArmyMaster_3, 60.0f);
    // The fighters stand 1.29 and 1.3 to the side of a zone at the same depth. A distance equal to
    // the radius does not count as inside.
    auto inside = BoxedUnit(40.0f, 1.29f);
    auto edge = BoxedUnit(40.0f, 1.3f);
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    auto monsterInside = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f, -1.29f);
    auto monsterEdge = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f, -1.3f);
    Zone({0.0f, 0.0f, 40.0f})->SetMonterBase(monsterMage, SkillMessage::kFighters);
    Zone({0.0f, 0.0f, 40.0f})->SetPlayBase(mage, SkillMessage::kFighters);
    // This wait covers one tick of either side, at 0.4 s and at 0.5 s.
    RunSeconds(0.55);
    EXPECT_LT(inside->mHP, 100.0f);
    EXPECT_EQ(edge->mHP, 100.0f);
    EXPECT_LT(monsterInside->Hp, 100.0f);
    EXPECT_EQ(monsterEdge->Hp, 100.0f);
}

TEST_F(DamageZoneTest, BaseZonesHitTheBaseAndTheFightersAround) {
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    auto base = EnemyBase();
    mage->mMonterGuardBase = base;
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f);
    auto monsterMage = BoxedMonster(MonterArmyType::eArmyMaster_3, 60.0f);
    auto unit = BoxedUnit(30.0f);
    auto hq = Hq();

    Zone({0.0f, 0.0f, 40.0f})->SetPlayBase(mage, SkillMessage::kBase);
    SkillMessage* monsterZone = Zone({0.0f, 0.0f, 30.0f});
    monsterZone->SetMonterBase(monsterMage, SkillMessage::kBase);
    // The monster zone's tick at 0.4 s falls in this wait. It hurts nobody, yet it raises the
    // multiplier, which is why the first real hit is 1.2 times the attack and not 1.1.
    RunSeconds(0.45);
    EXPECT_EQ(unit->mHP, 100.0f)
        << "a monster's base zone does nothing before its monster has a headquarters";
    monsterMage->mPlayGuardTower = hq;
    // The clock reaches 1.05 s: the unit's zone has ticked at 0.5 and 1.0, the monster's zone at
    // 0.8 for the second time.
    RunSeconds(0.6);
    EXPECT_EQ(base->hits, (std::vector<float>{10.0f, 10.0f})) << "the base takes the plain attack";
    // The monster near the base takes the growing damage, 11 + 12 = 23, while the base itself took
    // 10 twice.
    EXPECT_NEAR(100.0f - monster->Hp, 1.1f * 10.0f + 1.2f * 10.0f, 1e-3f);
    // The monster zone's second tick, its first with a headquarters: 1.2 times the attack on both.
    ASSERT_EQ(hq->hits.size(), 1u);
    EXPECT_NEAR(hq->hits[0], 1.2f * kMonsterAttack, 1e-3f);
    EXPECT_NEAR(100.0f - unit->mHP, 1.2f * kMonsterAttack, 1e-3f);
}

TEST_F(DamageZoneTest, BarricadeAndTowerZonesAndUnknownKindsSpareTheFighters) {
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f);
    // The kinds 3 and 7 must behave like the two structure kinds here: no fighter is hurt and the
    // tick counter still moves.
    for (const int32_t kind : {SkillMessage::kBarricades, SkillMessage::kTower, 3, 7}) {
        SCOPED_TRACE(kind);
        SkillMessage* zone = Zone({0.0f, 0.0f, 40.0f});
        zone->SetPlayBase(mage, kind);
        RunSeconds(0.55);
        EXPECT_EQ(monster->Hp, 100.0f);
        EXPECT_NEAR(zone->addAttackNum, 0.1f, 1e-5f) << "it still ticks";
        PoolManager::Instance()->Unspawn(zone->GetGameObject());
    }
}

TEST_F(DamageZoneTest, AZoneEndsAfterItsTimeAndLetsGoOfItsOwnerEvenWhenTheOwnerDiedFirst) {
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f);
    std::weak_ptr<Play> watch;
    SkillMessage* zone = Zone({0.0f, 0.0f, 40.0f});
    {
        auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
        mage->mAttack = 5.0f;
        zone->SetPlayBase(mage, SkillMessage::kFighters);
        watch = mage;
        // With the list emptied and the block left, the zone's own reference is what keeps the
        // mage alive.
        Mode().playBaseList.clear();
    }
    RunSeconds(0.55);
    EXPECT_NEAR(100.0f - monster->Hp, 5.5f, 1e-3f) << "the dead mage's zone ticks with its last attack";
    EXPECT_FALSE(watch.expired());
    // The total of 3.05 s passes the zone's 3 s. Its end must release the mage, or a pooled zone
    // would keep a dead owner alive while it waits for its next use.
    RunSeconds(2.5);
    EXPECT_FALSE(zone->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(zone->addAttackNum, 0.0f);
    EXPECT_EQ(zone->attatckTime, 0.0f);

    // Taken again, it starts with no owner and does nothing until it is set up.
    ASSERT_EQ(Zone({0.0f, 0.0f, 40.0f}), zone);
    const float hp = monster->Hp;
    RunSeconds(1.0);
    EXPECT_EQ(monster->Hp, hp);
}

TEST_F(DamageZoneTest, TimersLeaveAnObjectReusedMeanwhileToItsNewUse) {
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    SkillMessage* zone = Zone({0.0f, 0.0f, 40.0f});
    zone->SetPlayBase(mage, SkillMessage::kFighters);
    GameObject* effect = PoolManager::Instance()->Spawn(effectTemplate_.get());
    RunSeconds(2.0);
    // Both go back early and are taken again: their new uses run their own full time.
    for (GameObject* obj : {zone->GetGameObject(), effect}) {
        PoolManager::Instance()->Unspawn(obj);
        RunFrames(1);
    }
    // The zone's second use begins just after 2 s. A timer left from the first use would switch it
    // off at 3 s, one second into the new use.
    ASSERT_EQ(Zone({0.0f, 0.0f, 40.0f}), zone);
    ASSERT_EQ(PoolManager::Instance()->Spawn(effectTemplate_.get()), effect);
    RunSeconds(0.9);
    EXPECT_TRUE(effect->ActiveSelf());
    EXPECT_TRUE(zone->GetGameObject()->ActiveSelf());
    // The clock is now past 3.1 s, beyond the end of the zone's first use, while the zone's second
    // use has run only about 1.1 s.
    RunSeconds(0.2);
    EXPECT_FALSE(effect->ActiveSelf()) << "the effect's own second is over";
    EXPECT_TRUE(zone->GetGameObject()->ActiveSelf()) << "the first use's 3 s are over, not the second's";
    RunSeconds(2.0);
    EXPECT_FALSE(zone->GetGameObject()->ActiveSelf());
}

TEST_F(DamageZoneTest, AnEffectOutsideAPoolIsOnlySwitchedOffAndSetMessageReturnsAtOnce) {
    GameObject* loose = GameObject::Create("loose");
    auto* skill = loose->AddComponent<Skill>();
    skill->isPool = false;
    skill->time = 0.5f;
    // Switching it off and on enables the effect again after isPool and time were set, so the wait
    // runs with the half second given here.
    loose->SetActive(false);
    loose->SetActive(true);
    RunSeconds(0.6);
    EXPECT_FALSE(loose->ActiveSelf());

    GameObject* effect = PoolManager::Instance()->Spawn(effectTemplate_.get());
    // SetMessage ends the effect without waiting for its 1 s timer.
    effect->GetComponent<Skill>()->SetMessage();
    EXPECT_FALSE(effect->ActiveSelf());
}

}  // namespace

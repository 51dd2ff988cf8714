/*
 * Checks what happens when a shot, weapon, boss attack or particle touches a victim's TriggerEnter
 * box. The tag on the touching object picks the rule, and the victim's kind decides whether that
 * rule applies. The damage comes from the Radar on the shot, from its owner, or from the box on
 * the boss. Most tests call the contact method by hand, so each call is one contact; one lets real
 * particles fly. Then they read health or recorded hits, whether the shot went back to its pool,
 * and what was logged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/MonsterTag.h"
#include "battle/units/HitsFixture.h"
#include "battle/units/TriggerBow.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/physics/ParticleSystem.h"

using namespace engine;

namespace {

class HitRoutingTest : public HitsFixture {};

enum class Victim { Monster, Unit, Hq, EnemyBase, PlayerBarricade, EnemyBarricade, PlayerTower, EnemyTower };

struct Route {
    const char* name;
    Victim victim;
    // The tag chooses both side and strength: with the same setup a monster loses 10 to playBow,
    // 50 to gongnu and nothing to monterBow.
    const char* tag;
    // Goes into the Radar's IsEnd. Monsters, units, barricades and towers ignore a spent arrow and
    // leave it active, but the headquarters and the enemy base still take 10 from it and return
    // it. Tower arrows and specials hit in spite of it.
    bool spent;
    // The damage the victim takes (-1: not observable here, the structure's intake is its own).
    float damage;
    // True when the contact puts the shot back in its pool, which is seen as the object being
    // inactive.
    bool returned;
};

// The shot carries 10; a boss box carries its monster's attack 7; a tower arrow 9.
const Route kRoutes[] = {
    {"arrow on monster", Victim::Monster, "playBow", false, 10.0f, true},
    {"spent arrow on monster", Victim::Monster, "playBow", true, 0.0f, false},
    {"tower arrow on monster", Victim::Monster, "playjianta", false, 9.0f, true},
    {"spent tower arrow on monster", Victim::Monster, "playjianta", true, 9.0f, true},
    {"special on monster", Victim::Monster, "Special", false, 10.0f, false},
    {"spent special on monster", Victim::Monster, "Special", true, 10.0f, false},
    {"sword on monster", Victim::Monster, "playJian", false, 10.0f, false},
    {"bolt on monster", Victim::Monster, "gongnu", false, 50.0f, true},
    {"monster arrow on monster", Victim::Monster, "monterBow", false, 0.0f, false},
    {"unknown tag on monster", Victim::Monster, "arrow", false, 0.0f, false},
    {"arrow on unit", Victim::Unit, "monterBow", false, 10.0f, true},
    {"spent arrow on unit", Victim::Unit, "monterBow", true, 0.0f, false},
    {"tower arrow on unit", Victim::Unit, "monterjianta", false, 9.0f, true},
    {"special on unit", Victim::Unit, "SpecialMonter", true, 10.0f, false},
    {"sword on unit", Victim::Unit, "monterJian", false, 10.0f, false},
    {"boss attack on unit", Victim::Unit, "bossAttack", false, 7.0f, false},
    {"player arrow on unit", Victim::Unit, "playBow", false, 0.0f, false},
    {"arrow on headquarters", Victim::Hq, "monterBow", false, 10.0f, true},
    {"spent arrow on headquarters", Victim::Hq, "monterBow", true, 10.0f, true},
    {"boss attack on headquarters", Victim::Hq, "bossAttack", false, 7.0f, false},
    {"player arrow on headquarters", Victim::Hq, "playBow", false, 0.0f, false},
    {"unknown tag on headquarters", Victim::Hq, "arrow", false, 0.0f, false},
    {"arrow on enemy base", Victim::EnemyBase, "playBow", false, 10.0f, true},
    {"spent arrow on enemy base", Victim::EnemyBase, "playBow", true, 10.0f, true},
    {"monster arrow on enemy base", Victim::EnemyBase, "monterBow", false, 0.0f, false},
    {"arrow on player barricade", Victim::PlayerBarricade, "monterBow", false, -1.0f, true},
    {"spent arrow on player barricade", Victim::PlayerBarricade, "monterBow", true, -1.0f, false},
    {"player arrow on player barricade", Victim::PlayerBarricade, "playBow", false, -1.0f, false},
    {"arrow on enemy barricade", Victim::EnemyBarricade, "playBow", false, -1.0f, true},
    {"spent arrow on enemy barricade", Victim::EnemyBarricade, "playBow", true, -1.0f, false},
    {"monster arrow on enemy barricade", Victim::EnemyBarricade, "monterBow", false, -1.0f, false},
    {"arrow on player tower", Victim::PlayerTower, "monterBow", false, -1.0f, true},
    {"spent arrow on player tower", Victim::PlayerTower, "monterBow", true, -1.0f, false},
    {"arrow on enemy tower", Victim::EnemyTower, "playBow", false, -1.0f, true},
    {"spent arrow on enemy tower", Victim::EnemyTower, "playBow", true, -1.0f, false},
    {"own arrow on enemy tower", Victim::EnemyTower, "monterBow", false, -1.0f, false},
    {"unknown tag on player barricade", Victim::PlayerBarricade, "arrow", false, -1.0f, false},
};

// Each row gets a new victim and one contact. The two owners and the boss are shared by all rows.
TEST_F(HitRoutingTest, EveryRouteHurtsItsVictimAndReturnsOnlyWhatItShould) {
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    auto monsterOwner = BoxedMonster(MonterArmyType::eArmyShooter_2, 60.0f);
    // A boss: its box on the first child of the hierarchy, the attack collider deeper down.
    GameObject* boss = GameObject::Create("boss");
    GameObject* bossBody = GameObject::Create("body");
    bossBody->GetTransform()->SetParent(boss->GetTransform());
    // The claw carries no Radar, so its damage of 7 has to come from monsterOwner, which is set on
    // this box.
    bossBody->AddComponent<TriggerEnter>()->monterSetMessage(monsterOwner);
    GameObject* claw = GameObject::Create("claw");
    claw->GetTransform()->SetParent(bossBody->GetTransform());
    claw->SetTag("bossAttack");
    claw->AddComponent<SphereCollider>();

    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.name);
        float before = 0.0f;
        std::function<float()> hp;
        TriggerEnter* box = nullptr;
        // Holds the victim whatever its type. The box is a raw pointer into the victim's object,
        // and the local pointers of the barricade and tower cases end with their blocks.
        std::shared_ptr<void> keep;
        switch (route.victim) {
            case Victim::Monster: {
                auto m = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
                hp = [m] { return m->Hp; };
                box = m->GetTrigger();
                keep = m;
                break;
            }
            case Victim::Unit: {
                auto u = BoxedUnit(20.0f);
                hp = [u] { return u->mHP; };
                box = u->GetTrigger();
                keep = u;
                break;
            }
            case Victim::Hq: {
                auto hq = Hq();
                // The structure records its hits instead of losing health. The negated sum acts as
                // a health that starts at 0, so one hit of 10 gives 0 - (-10) = 10 in the shared
                // check below.
                hp = [hq] {
                    float sum = 0.0f;
                    for (float h : hq->hits)
                        sum += h;
                    return -sum;
                };
                box = hq->GetObj()->GetComponent<TriggerEnter>();
                keep = hq;
                break;
            }
            case Victim::EnemyBase: {
                auto base = EnemyBase();
                // The same negated sum as for the headquarters, taken from the enemy base's hits.
                hp = [base] {
                    float sum = 0.0f;
                    for (float h : base->hits)
                        sum += h;
                    return -sum;
                };
                box = base->GetObj()->GetComponent<TriggerEnter>();
                keep = base;
                break;
            }
            case Victim::PlayerBarricade:
            case Victim::EnemyBarricade: {
                // A barricade is given only its depth, 22 or 62, where a tower is given its side
                // as 0 or 1.
                auto resist = Barricade(route.victim == Victim::PlayerBarricade ? 22.0f : 62.0f);
                box = resist->GetObj()->GetComponent<TriggerEnter>();
                keep = resist;
                break;
            }
            case Victim::PlayerTower:
            case Victim::EnemyTower: {
                auto tower = Tower(route.victim == Victim::PlayerTower ? 0 : 1, 30.0f);
                box = tower->GetObj()->GetComponent<TriggerEnter>();
                keep = tower;
                break;
            }
        }
        ASSERT_NE(box, nullptr);
        if (hp) before = hp();
        // The claw is used again by every boss row, so it must survive each contact. Every other
        // row takes its own shot.
        GameObject* shot = std::string(route.tag) == "bossAttack" ? claw : Shot(route.tag);
        // The claw has no Radar and skips this setup. Both owners are set whichever side the shot
        // belongs to, so a wrong result cannot be blamed on a missing owner.
        if (Radar* radar = RadarOf(shot)) {
            radar->Attatk = 10.0f;
            radar->_play = archer;
            radar->_monter = monsterOwner;
            radar->IsEnd = route.spent;
        }
        Collider* collider = shot->GetComponent<Collider>();
        box->OnTriggerEnter(collider);
        // Barricade and tower rows leave hp empty, and calling an empty std::function throws, so
        // the -1 must keep them out of here.
        if (route.damage >= 0.0f) {
            EXPECT_FLOAT_EQ(before - hp(), route.damage);
        }
        if (shot != claw) {
            EXPECT_EQ(!shot->ActiveSelf(), route.returned);
            // A shot that its victim ignored is put back by hand, so it does not stay live beside
            // the later rows.
            if (shot->ActiveSelf()) PoolManager::Instance()->Unspawn(shot);
        }
        EXPECT_TRUE(claw->ActiveSelf()) << "a boss attack is never returned";
    }
}

TEST_F(HitRoutingTest, AnArrowHitSparksAtTheBoxAndASwordBeatsBackUnlessTheVictimIsInItsSuperState) {
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f, 1.0f);
    TriggerEnter* box = monster->GetTrigger();
    ASSERT_TRUE(box->effGame) << "the content's hit effect is bound with the monster";

    GameObject* arrow = Shot("playBow");
    RadarOf(arrow)->Attatk = 10.0f;
    box->OnTriggerEnter(ColliderOf(arrow));
    // The pool is found by the effect's name, and it exists because the hit has just spawned the
    // first spark.
    TemplatePool* sparks = PoolManager::Instance()->FindPool(box->effGame->Name());
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(sparks->m_objecs.size(), 1u);
    // The spark takes the monster's x of 1 and depth of 60.
    EXPECT_EQ(sparks->m_objecs[0]->GetTransform()->Position(), (Vector3{1.0f, 0.25f, 60.0f}));
    RunSeconds(1.0);
    EXPECT_FALSE(sparks->m_objecs[0]->ActiveSelf()) << "the spark's timer returns it";

    // The sword stands one unit in front of the monster, on the same x, so the direction of the
    // push can be read off exactly.
    GameObject* sword = Shot("playJian", {1.0f, 1.0f, 59.0f});
    RadarOf(sword)->SetCollider(archer, {0.0f, 0.0f, 1.0f});
    box->OnTriggerEnter(ColliderOf(sword));
    EXPECT_EQ(monster->stateType, PlayStateType::beatBack);
    EXPECT_FALSE(monster->IsJituiAndJifei);
    // In x and z this is the sword's place minus the monster's: 1 - 1 = 0 and 59 - 60 = -1. It
    // points from the victim towards the sword.
    EXPECT_EQ(monster->BreakV3, (Vector3{0.0f, 1.0f, -1.0f}));

    // The state is moved away from beatBack first, or a second push would leave no trace.
    monster->stateType = PlayStateType::attack;
    monster->monterType->isSuperState = true;
    const float hp = monster->Hp;
    // The same sword that just pushed the monster back touches it again, so the super state is the
    // only thing that can explain the different result.
    box->OnTriggerEnter(ColliderOf(sword));
    EXPECT_EQ(monster->stateType, PlayStateType::attack);
    EXPECT_EQ(monster->Hp, hp) << "the monster ignores hits in its super state";
}

TEST_F(HitRoutingTest, AnArrowOnAFallenMonsterIsStillReturnedAndSparks) {
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
    // A monster without health is not treated like a spent arrow: the arrow still goes back and
    // sparks, and health stays at 0 where a plain subtraction would give -10.
    monster->Hp = 0.0f;
    GameObject* arrow = Shot("playBow");
    RadarOf(arrow)->Attatk = 10.0f;
    monster->GetTrigger()->OnTriggerEnter(ColliderOf(arrow));
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_EQ(monster->Hp, 0.0f);
    EXPECT_NE(PoolManager::Instance()->FindPool(monster->GetTrigger()->effGame->Name()), nullptr);
}

TEST_F(HitRoutingTest, ParticlesHurtTheOtherSideThroughTheRadarOnTheirParent) {
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    mage->mAttack = 6.0f;
    auto monsterMage = BoxedMonster(MonterArmyType::eArmyMaster_3, 60.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
    auto unit = BoxedUnit(20.0f);

    GameObject* shot = GameObject::Create("spell");
    // The spell is given its owner alone and no attack value. The 6 damage expected below is the
    // mage's attack.
    shot->AddComponent<Radar>()->SetLiziMessage(mage);
    GameObject* sparks = GameObject::Create("sparks");
    sparks->SetTag("lizi");
    // The particles hold just the tag. The hit has to look at the parent to find the Radar and,
    // through it, the owner.
    sparks->GetTransform()->SetParent(shot->GetTransform());
    GameObject* monsterShot = GameObject::Create("monster_spell");
    monsterShot->AddComponent<Radar>()->SetLiziMonter(monsterMage);
    GameObject* monsterSparks = GameObject::Create("monster_sparks");
    monsterSparks->SetTag("monterLizi");
    monsterSparks->GetTransform()->SetParent(monsterShot->GetTransform());
    GameObject* orphan = GameObject::Create("orphan");
    // It has the right tag and no parent, so the rule finds no Radar and must leave the monster
    // unhurt without failing.
    orphan->SetTag("lizi");

    struct Case {
        const char* name;
        TriggerEnter* box;
        GameObject* particles;
        float damage;
    };
    const Case cases[] = {
        {"player particles on a monster", monster->GetTrigger(), sparks, 6.0f},
        {"monster particles on a unit", unit->GetTrigger(), monsterSparks, kMonsterAttack},
        {"player particles on a unit", unit->GetTrigger(), sparks, 0.0f},
        {"monster particles on a monster", monster->GetTrigger(), monsterSparks, 0.0f},
        {"particles without a Radar above", monster->GetTrigger(), orphan, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding both healths lets one check serve either victim, and it also shows damage that
        // lands on the other one.
        const float before = monster->Hp + unit->mHP;
        c.box->OnParticleCollision(c.particles);
        EXPECT_FLOAT_EQ(before - (monster->Hp + unit->mHP), c.damage);
    }
    // Setting the particle owner has marked the Radar as a particle shot.
    EXPECT_TRUE(RadarOf(shot)->Is_lizi);
}

TEST_F(HitRoutingTest, ASpellsParticlesHitTheMonsterTheyFlyIntoOncePerFrameOfContact) {
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    mage->mAttack = 6.0f;
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 42.0f);
    GameObject* spell = GameObject::Create("spell");
    spell->GetTransform()->SetPosition({0.0f, 0.0f, 40.0f});
    spell->AddComponent<Radar>()->SetLiziMessage(mage);
    GameObject* sparks = GameObject::Create("sparks");
    sparks->SetTag("lizi");
    // Passing false keeps the local pose, so the emitter sits at the spell's depth of 40. Keeping
    // the world pose would leave it at the origin, 42 away from the monster.
    sparks->GetTransform()->SetParent(spell->GetTransform(), false);
    auto* system = sparks->AddComponent<ParticleSystem>();
    system->looping = false;
    system->rateOverTime = 0.0f;
    // One burst of three with no steady rate and no spread: all three fly on one line at speed 10
    // and cover the 2 units to the monster in about 0.2 s, well inside the half second below.
    system->burstCount = 3;
    system->coneAngle = 0.0f;
    system->startSpeed = 10.0f;
    system->startSize = 0.1f;
    system->startLifetime = 2.0f;
    // Without collision the particles would pass through the box and report no contact.
    system->collision = true;
    system->simulationSpace = ParticleSystem::SimulationSpace::World;
    system->Play();
    RunSeconds(0.5);
    // Three particles reaching the box in the same frame report that frame once.
    EXPECT_FLOAT_EQ(monster->Hp, 94.0f);
    EXPECT_TRUE(spell->ActiveSelf()) << "a particle shot ends by its age or its owner only";
}

TEST_F(HitRoutingTest, ContactsLackingWhatTheirRuleNeedsAreSkippedAndLoggedOnce) {
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
    auto unit = BoxedUnit(20.0f);
    // The capture starts after the victims are made, so the counts below hold just the warnings
    // from the contacts.
    LogCapture log;
    // This shot has a tag that applies to monsters but not what the rule needs to work out a hit.
    // Two contacts cost no health, leave the shot active and give one warning between them.
    GameObject* bare = Shot("playBow", {0.0f, 1.0f, 0.0f}, false);
    monster->GetTrigger()->OnTriggerEnter(ColliderOf(bare));
    monster->GetTrigger()->OnTriggerEnter(ColliderOf(bare));
    EXPECT_EQ(monster->Hp, 100.0f);
    EXPECT_TRUE(bare->ActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    // A boss attack whose hierarchy has no box on its first child.
    GameObject* lone = GameObject::Create("lone_boss");
    GameObject* first = GameObject::Create("first");
    first->GetTransform()->SetParent(lone->GetTransform());
    // The attack is itself the first child of the top object and has no TriggerEnter, so there is
    // no monster to take the attack from.
    first->SetTag("bossAttack");
    first->AddComponent<SphereCollider>();
    unit->GetTrigger()->OnTriggerEnter(first->GetComponent<Collider>());
    EXPECT_EQ(unit->mHP, 100.0f);
    // The count runs on from the first warning: a different kind of contact logs its own, once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    // A super shot touching something without a MonsterTag.
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    GameObject* super = Shot("playBow");
    RadarOf(super)->SetCollider(archer, {0.0f, 0.0f, 1.0f});
    RadarOf(super)->SetShooterSuperState(101, 1.0f, false);
    // Here the shot's own contact method runs, not the victim's. The object touched has no
    // MonsterTag, so it must not be entered among the monsters already affected.
    RadarOf(super)->OnTriggerEnter(first->GetComponent<Collider>());
    EXPECT_TRUE(RadarOf(super)->haveEffectMonsterHashSet.empty());
}

TEST_F(HitRoutingTest, AMissingHitEffectIsLoggedOnceAndHitsGoOn) {
    // The hit effect is kept between monsters, so it must be forgotten before the content root
    // moves. Otherwise the one loaded earlier would still be bound and nothing would be missing.
    TriggerEnter::ForgetEff();
    ContentRoot::Set(testing::TempDir());
    // The capture has to exist before the first monster is made, because that is when the effect
    // is looked up and the error is logged.
    LogCapture log;
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
    // A second monster meets the same missing effect. With the hit that follows it shows that the
    // error is not logged again.
    auto other = BoxedMonster(MonterArmyType::eArmySword_1, 61.0f);
    EXPECT_FALSE(monster->GetTrigger()->effGame);
    GameObject* arrow = Shot("playBow");
    RadarOf(arrow)->Attatk = 10.0f;
    monster->GetTrigger()->OnTriggerEnter(ColliderOf(arrow));
    // The damage of 10 does not depend on the spark being there.
    EXPECT_EQ(monster->Hp, 90.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Has("eff"));
}

TEST_F(HitRoutingTest, AHitAfterItsOwnerDiedLandsWithTheOwnersLastStats) {
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
    std::weak_ptr<Play> watch;
    GameObject* arrow = nullptr;
    {
        auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
        archer->mAttack = 13.0f;
        arrow = Shot("playBow", {0.0f, 0.5f, 30.0f});
        // The shot takes the archer as its owner along with the attack of 13. It is the reference
        // that must outlast the block.
        RadarOf(arrow)->setMessage({0.0f, 0.5f, 30.0f}, monster->GetPos(), archer->mAttack, nullptr, archer,
                                   true);
        watch = archer;
        // Leaving the list stands for the archer's death. This drops the list's reference and the
        // end of the block drops the local one.
        std::erase(Mode().playBaseList, std::static_pointer_cast<PlayBase>(archer));
    }
    ASSERT_FALSE(watch.expired()) << "the shot in flight keeps its dead owner";
    monster->GetTrigger()->OnTriggerEnter(ColliderOf(arrow));
    // The hit takes the archer's last attack, 100 - 13 = 87.
    EXPECT_EQ(monster->Hp, 87.0f);
    EXPECT_FALSE(arrow->ActiveSelf());
    // Going back to the pool must clear the owner, or an idle shot would keep the dead archer
    // alive until its next use.
    EXPECT_TRUE(watch.expired()) << "the returned shot let go of its owner";
}

TEST_F(HitRoutingTest, FindUpParentIsTheTopMostAncestor) {
    GameObject* top = GameObject::Create("top");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    mid->GetTransform()->SetParent(top->GetTransform());
    leaf->GetTransform()->SetParent(mid->GetTransform());
    // The search passes mid, the direct parent, and goes on to the object that has no parent.
    EXPECT_EQ(TriggerEnter::FindUpParent(leaf->GetTransform()), top->GetTransform());
    // An object without a parent is its own top, so the result for a root is not null.
    EXPECT_EQ(TriggerEnter::FindUpParent(top->GetTransform()), top->GetTransform());
}

}  // namespace

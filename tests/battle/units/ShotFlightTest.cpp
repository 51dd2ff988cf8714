/*
 * Follows shots from launch through flight and contact to their return to the pool. A test takes a
 * shot by its pool name and sets up its Radar, with setMessage for an arc or with SetCollider or
 * SetMonterCollider for a straight slide, to which a super state may be added afterwards. It then
 * runs frames, or calls a trigger handler directly when only the contact matters. Shots are
 * reused, so looping tests return each one before the next case, and several tests check that
 * nothing of an earlier use survives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/units/FightTool.h"
#include "battle/units/HitsFixture.h"
#include "battle/units/TriggerBow.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class ShotFlightTest : public HitsFixture {
protected:
    // The ground trigger of a battlefield.
    TriggerBow* Ground() {
        GameObject* ground = GameObject::Create("TriggerBow");
        // The box is 120 long and centred on depth 35, so it reaches from -25 to 95 and lies under
        // the arrows and bombs used here.
        ground->GetTransform()->SetPosition({0.0f, -0.09f, 35.0f});
        auto* box = ground->AddComponent<BoxCollider>();
        box->SetTrigger(true);
        box->SetSize({24.0f, 0.22f, 120.0f});
        return ground->AddComponent<TriggerBow>();
    }
    // One frame's move of the shot, per second.
    float SpeedOverOneFrame(GameObject* shot) {
        // Measures the straight distance between two frames, so the result is a speed without
        // direction, and 0 only if the shot did not move at all.
        const Vector3 before = shot->GetTransform()->Position();
        RunFrames(1);
        return Vector3::Distance(before, shot->GetTransform()->Position()) / Time::DeltaTime();
    }
};

TEST_F(ShotFlightTest, ABallisticLaunchStartsAboveItsPointAndAimsBySide) {
    struct Case {
        const char* name;
        Vector3 pos;
        Vector3 dis;
        bool soldier;
        Vector3 target;
    };
    // The aim point lies 0.1 above the given point and 0.13 further along the shooter's direction:
    // 31 becomes 31.13 for the player, and 29 becomes 28.87 for a monster, which shoots towards
    // smaller depths.
    const Case cases[] = {
        {"player archer", {0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 31.0f}, true, {0.0f, 0.1f, 31.13f}},
        {"monster archer", {1.0f, 0.0f, 40.0f}, {-1.0f, 0.5f, 29.0f}, false, {-1.0f, 0.6f, 28.87f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shot = Shot("monterBow");
        Radar* radar = RadarOf(shot);
        radar->setMessage(c.pos, c.dis, 4.0f, nullptr, nullptr, c.soldier);
        const Vector3 start = c.pos + Vector3{0.0f, 0.15f, 0.0f};
        // No frame has run since the launch, so the position can be compared exactly.
        EXPECT_EQ(shot->GetTransform()->Position(), start);
        EXPECT_NEAR(Vector3::Distance(radar->target, c.target), 0.0f, 1e-5f);
        const float d = Vector3::Distance(start, c.target);
        // Half the flight time at a speed of 11, which is the time to the top of the arc. For the
        // player archer d is about 11.13, so half is about 0.506 s and the vertical speed about
        // 14.57.
        const float half = d / 11.0f * 0.5f;
        EXPECT_NEAR(radar->verticalSpeed, half * 28.8f, 1e-3f);
        const float angle = std::atan(half * 28.8f / 11.0f) * Mathf::kRad2Deg;
        EXPECT_NEAR(radar->angle, angle, 1e-3f);
        // The nose has to turn from the launch angle to level within that half time: about 52.9
        // degrees in 0.506 s, or some 105 degrees per second.
        EXPECT_NEAR(radar->angleSpeed, angle / half, 1e-3f);
        // Nose up by the launch angle, facing the target across the ground.
        const Vector3 forward = shot->GetTransform()->Forward();
        EXPECT_NEAR(forward.y, std::sin(angle * Mathf::kDeg2Rad), 1e-3f);
        // Height is dropped from both directions, as the raised nose would otherwise keep the dot
        // product below 1 even with a correct heading.
        const Vector3 across = Vector3{c.target.x - start.x, 0.0f, c.target.z - start.z}.Normalized();
        EXPECT_NEAR(Vector3::Dot(Vector3{forward.x, 0.0f, forward.z}.Normalized(), across), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(radar->Attatk, 4.0f);
        EXPECT_FALSE(radar->IsEnd);
        PoolManager::Instance()->Unspawn(shot);
    }
}

TEST_F(ShotFlightTest, AnArcLevelsAtItsTopAndStopsBelowItsTargetsHeightUntilItsAgeEnds) {
    GameObject* shot = Shot("monterBow");
    Radar* radar = RadarOf(shot);
    radar->setMessage({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 31.0f}, 4.0f, nullptr, nullptr, true);
    // Works the time to the top back out of the launch speed, so the steps below follow the arc
    // without repeating its distance.
    const float half = radar->verticalSpeed / 28.8f;
    RunSeconds(half);
    EXPECT_NEAR(shot->GetTransform()->Forward().y, 0.0f, 0.05f) << "level at the top";
    // The rise is v * v / (2 * 28.8), about 3.7 for a launch speed of 14.57, which leaves some
    // room above the limit of 3.
    EXPECT_GT(shot->GetTransform()->Position().y, 3.0f);
    // The second half brings the arrow back to about its target, and the extra 0.3 s lets it sink
    // below that height and stop.
    RunSeconds(half + 0.3);
    const Vector3 resting = shot->GetTransform()->Position();
    EXPECT_LT(resting.y, radar->target.y);
    EXPECT_NEAR(resting.z, 31.13f, 0.5f);
    RunSeconds(0.5);
    EXPECT_EQ(shot->GetTransform()->Position(), resting) << "it hangs where it sank";
    // So far half + (half + 0.3) + 0.5 = 2 * half + 0.8 seconds have run. This runs the rest of
    // the 3 s and 0.1 s beyond.
    RunSeconds(3.0 - (2 * half + 0.8) + 0.1);
    EXPECT_FALSE(shot->ActiveSelf()) << "returned at its age of 3 s";
    // The age is back at zero once the shot is returned, so its next use gets the full 3 s.
    EXPECT_EQ(radar->gameRemoveTime, 0.0f);
}

TEST_F(ShotFlightTest, SlidesSlowDownOverTheirFirstSecond) {
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    struct Case {
        const char* name;
        int32_t superId;  // 0: a plain slide
        float superSpeed;
        float since;
        float speed;
    };
    // Speed falls evenly over the first second and then stays level. A plain slide goes from 10 to
    // 5, so 7.5 at half time; a super shot goes from 30 to its own speed, here 2, so (30 + 2) / 2
    // = 16 at half time.
    const Case cases[] = {
        {"slide at set-up", 0, 0.0f, 0.0f, 10.0f},   {"slide after 0.5 s", 0, 0.0f, 0.5f, 7.5f},
        {"slide after 1 s", 0, 0.0f, 1.0f, 5.0f},    {"slide after 2 s", 0, 0.0f, 2.0f, 5.0f},
        {"super at set-up", 101, 2.0f, 0.0f, 30.0f}, {"super after 0.5 s", 101, 2.0f, 0.5f, 16.0f},
        {"super after 1 s", 100, 2.0f, 1.0f, 2.0f},  {"super after 2 s", 100, 2.0f, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shot = Shot(c.superId != 0 ? "super" : "playJian", {0.0f, 1.0f, 0.0f});
        Radar* radar = RadarOf(shot);
        radar->IsCollider = true;
        radar->SetCollider(archer, {0.0f, 0.0f, 1.0f});
        if (c.superId != 0) radar->SetShooterSuperState(c.superId, c.superSpeed, false);
        // Moves the set-up into the past instead of running frames, so that a single frame shows
        // the speed at that age.
        radar->time = Time::Elapsed() - c.since;
        // The frame's own seconds count as time since the set-up too.
        const float tolerance = c.superId != 0 ? 0.6f : 0.2f;
        EXPECT_NEAR(SpeedOverOneFrame(shot), c.speed, tolerance);
        PoolManager::Instance()->Unspawn(shot);
    }

    // Switched off only after the cases, which need a running battle to move at all.
    Battle().isGaming = false;
    GameObject* idle = Shot("playJian");
    RadarOf(idle)->SetCollider(archer, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(SpeedOverOneFrame(idle), 0.0f) << "nothing moves while no battle runs";
}

TEST_F(ShotFlightTest, AMagesSuperShotStaysWhereItWasPlacedAndFlagsFollowTheIds) {
    auto mage = Unit(ArmyType::eArmyMaster_3, 20.0f);
    struct Case {
        bool master;
        int32_t id;
        bool stun;
        bool damage;
    };
    // The two setters read the ids differently: 100 stuns and 101 damages for a shooter, while 101
    // stuns and 102 damages for a master. The remaining id of each sets neither flag.
    const Case cases[] = {{false, 100, true, false}, {false, 101, false, true}, {false, 102, false, false},
                          {true, 101, true, false},  {true, 102, false, true},  {true, 100, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.master ? " master" : " shooter"));
        GameObject* shot = Shot("super");
        Radar* radar = RadarOf(shot);
        radar->SetCollider(mage, {0.0f, 0.0f, 1.0f});
        if (c.master) {
            radar->SetMasterSuperState(c.id, true);
        } else {
            radar->SetShooterSuperState(c.id, 3.0f, true);
        }
        EXPECT_EQ(radar->IsSuper0Collider, c.stun);
        EXPECT_EQ(radar->IsSuper1Collider, c.damage);
        // The owner is the player's mage, yet the flag is true: it follows the argument of the
        // setter, not the owner.
        EXPECT_TRUE(radar->isMonsterCreate);
        // Only the master's damage shot is measured. The shooter's form was given a speed of 3 and
        // is not expected to stand still.
        if (c.master && c.damage) EXPECT_EQ(SpeedOverOneFrame(shot), 0.0f);
        PoolManager::Instance()->Unspawn(shot);
    }
}

TEST_F(ShotFlightTest, ASuperShotHitsEachMonsterOnceAndNeverItsOwnSide) {
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    std::vector<std::shared_ptr<Monter>> monsters;
    for (float z : {30.0f, 31.5f, 33.0f})
        monsters.push_back(BoxedMonster(MonterArmyType::eArmySword_1, z));
    // Stands between the second and the third monster, so the shot has to cross it on its way.
    auto bystander = BoxedUnit(32.0f);
    // Super shots carry a tag of their own: the boxes route nothing for it.
    GameObject* shot = Shot("super", {0.0f, 0.0f, 28.0f});
    Radar* radar = RadarOf(shot);
    radar->SetCollider(archer, {0.0f, 0.0f, 1.0f});
    radar->SetShooterSuperState(101, 1.0f, false);
    // Damage is 1.2 times the attack, so 20 gives the 24 expected below.
    archer->mAttack = 20.0f;  // the owner's attack at the hit counts, not the one at set-up
    RunSeconds(1.0);
    // Makes sure the shot has passed the last monster at 33; otherwise moving it back would not be
    // a second contact with the middle one.
    ASSERT_GT(shot->GetTransform()->Position().z, 33.5f);
    // Back through the middle monster once more.
    shot->GetTransform()->SetPosition({0.0f, 0.0f, 31.5f});
    RunFrames(2);
    // One hit leaves 76 HP. A second hit on the middle monster would leave 52.
    for (const auto& m : monsters)
        EXPECT_FLOAT_EQ(m->Hp, 100.0f - 24.0f);
    EXPECT_EQ(monsters[1]->stateType, PlayStateType::charge) << "a damage shot does not stun";
    EXPECT_EQ(bystander->mHP, 100.0f);
    EXPECT_EQ(radar->haveEffectMonsterHashSet.size(), 3u);
    EXPECT_TRUE(shot->ActiveSelf()) << "hits do not end a super shot";
}

TEST_F(ShotFlightTest, SuperShotContactsHitOnlyTheOtherSide) {
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    auto monsterArcher = BoxedMonster(MonterArmyType::eArmyShooter_2, 60.0f);
    struct Case {
        const char* name;
        bool monsterMade;
        bool onMonster;
        int32_t id;
        float damage;
        bool stunned;
    };
    // The set-up call, the monster flag and the victim together decide the outcome: a shot meeting
    // its own side does neither damage nor stun. Id 100 both damages and stuns, while 101 only
    // damages.
    const Case cases[] = {
        {"player stun shot on a monster", false, true, 100, 12.0f, true},
        {"player damage shot on a monster", false, true, 101, 12.0f, false},
        {"player shot on a unit", false, false, 101, 0.0f, false},
        {"monster stun shot on a unit", true, false, 100, 1.2f * kMonsterAttack, true},
        {"monster shot on a monster", true, true, 101, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New victims for each case, since lost HP or a stun from the case before would count
        // again.
        auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 40.0f);
        auto unit = BoxedUnit(40.0f, 3.0f);
        GameObject* shot = Shot("super");
        Radar* radar = RadarOf(shot);
        if (c.monsterMade) {
            radar->SetMonterCollider(monsterArcher, {0.0f, 0.0f, -1.0f});
        } else {
            radar->SetCollider(archer, {0.0f, 0.0f, 1.0f});
        }
        radar->SetShooterSuperState(c.id, 1.0f, c.monsterMade);
        Collider* victimBox = c.onMonster ? monster->GetObj()->GetComponent<Collider>()
                                          : unit->GetObj()->GetComponent<Collider>();
        // The handler is called twice for the same box. The loss must still be that of one hit, as
        // a shot remembers whom it has struck.
        radar->OnTriggerEnter(victimBox);
        radar->OnTriggerEnter(victimBox);
        const float lost = c.onMonster ? 100.0f - monster->Hp : 100.0f - unit->mHP;
        EXPECT_FLOAT_EQ(lost, c.damage);
        const PlayStateType state = c.onMonster ? monster->stateType : unit->stateType;
        EXPECT_EQ(state == PlayStateType::vertigo, c.stunned);
        if (c.stunned) EXPECT_EQ(c.onMonster ? monster->vertigoTime : unit->vertigoTime, 2.0f);
        PoolManager::Instance()->Unspawn(shot);
    }
}

TEST_F(ShotFlightTest, AShotReturnedByAHitStartsItsNextUseYoung) {
    auto archer = Unit(ArmyType::eArmyShooter_2, 20.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 60.0f);
    GameObject* shot = Shot("playBow");
    RadarOf(shot)->setMessage({0.0f, 5.0f, 0.0f}, {0.0f, 5.0f, 1.0f}, 1.0f, nullptr, archer, true);
    // Old enough to matter but short of the 3 s age, so it is the hit below and not the age that
    // returns the shot.
    RunSeconds(2.5);
    ASSERT_TRUE(shot->ActiveSelf());
    monster->GetTrigger()->OnTriggerEnter(ColliderOf(shot));
    ASSERT_FALSE(shot->ActiveSelf());

    struct Case {
        const char* name;
        bool setUp;
    };
    for (const Case& c : {Case{"spawned only", false}, Case{"spawned and set up as a slide", true}}) {
        SCOPED_TRACE(c.name);
        // Leaves an old age on the pooled shot. If spawning kept it, 2.9 + 1.0 s would pass the
        // limit of 3 s and the shot would vanish during the run below.
        RadarOf(shot)->gameRemoveTime = 2.9f;
        // The pool has to hand back the same object, or the age set above would not be put to the
        // test.
        ASSERT_EQ(Shot("playBow"), shot);
        if (c.setUp) RadarOf(shot)->SetCollider(archer, {1.0f, 0.0f, 0.0f});
        RunSeconds(1.0);
        EXPECT_TRUE(shot->ActiveSelf());
        PoolManager::Instance()->Unspawn(shot);
    }
}

TEST_F(ShotFlightTest, TheGroundEndsArrowsAtOnceAndOtherShotsHalfASecondLater) {
    TriggerBow* ground = Ground();
    // This kind goes back at the contact itself, while the arrow below is first marked as ended
    // and stays visible.
    GameObject* towerArrow = Shot("playjianta");
    ground->OnTriggerEnter(ColliderOf(towerArrow));
    EXPECT_FALSE(towerArrow->ActiveSelf());

    GameObject* arrow = Shot("monterBow");
    ground->OnTriggerEnter(ColliderOf(arrow));
    EXPECT_TRUE(RadarOf(arrow)->SetGetIsEnd());
    EXPECT_TRUE(arrow->ActiveSelf());
    // 0.45 s is just short of the delay, and 0.1 s more makes 0.55 s and passes it.
    RunSeconds(0.45);
    EXPECT_TRUE(arrow->ActiveSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(arrow->ActiveSelf());

    // A shot reused before its half second is over belongs to its new use.
    GameObject* again = Shot("monterBow");
    ASSERT_EQ(again, arrow);
    ground->OnTriggerEnter(ColliderOf(again));
    // Returned and taken again while the delayed return from the ground contact is still pending.
    // That return must not fire on the new use.
    PoolManager::Instance()->Unspawn(again);
    ASSERT_EQ(Shot("monterBow"), again);
    RadarOf(again)->SetGetIsEnd(false);
    // Longer than the half second, so a leftover return would have hidden the shot by now.
    RunSeconds(0.6);
    EXPECT_TRUE(again->ActiveSelf());
}

TEST_F(ShotFlightTest, AFallingArrowTouchesTheGroundTriggerThroughThePhysicsStep) {
    Ground();
    GameObject* arrow = Shot("playBow");
    // The distance is about 5.13, so the flight lasts about 0.47 s with its top near 0.23 s.
    RadarOf(arrow)->setMessage({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 25.0f}, 1.0f, nullptr, nullptr, true);
    RunSeconds(0.2);
    EXPECT_FALSE(RadarOf(arrow)->SetGetIsEnd()) << "launched clear of the ground";
    // Landing at about 0.47 s plus half a second on the ground ends near 1 s, within the 1.2 s run
    // in all. The age of 3 s is far off, so only the ground can have returned the arrow.
    RunSeconds(1.0);
    EXPECT_FALSE(arrow->ActiveSelf()) << "came down, lay spent and went back";
}

TEST_F(ShotFlightTest, BombsHurtTheOtherSideWithinTheirRadii) {
    TriggerBow* ground = Ground();
    auto thrower = BoxedMonster(MonterArmyType::eArmyShooter_2, 60.0f);
    auto bomber = Unit(ArmyType::eArmyShooter_2, 10.0f);
    auto hq = Hq(21.0f);
    auto base = EnemyBase();
    // Exactly 1 away from the player bomb at 51.
    base->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 52.0f});

    // The monster bomb at z 20: units nearer than 0.5, the headquarters at most 1 away.
    auto near = BoxedUnit(20.49f);
    auto edge = BoxedUnit(19.5f);
    GameObject* bomb = Shot("zhadan", {0.0f, 0.0f, 20.0f});
    RadarOf(bomb)->setMessage({0.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 20.0f}, 8.0f, thrower, nullptr, false);
    // The launch raised the bomb by 0.15. It is put back on the ground so that the distances to
    // the units are the plain differences in depth.
    bomb->GetTransform()->SetPosition({0.0f, 0.0f, 20.0f});
    ground->OnTriggerEnter(ColliderOf(bomb));
    EXPECT_FALSE(bomb->ActiveSelf());
    EXPECT_FLOAT_EQ(near->mHP, 100.0f - 8.0f);
    EXPECT_FLOAT_EQ(edge->mHP, 100.0f) << "exactly 0.5 away is outside";
    // Comparing the whole list also proves that the headquarters was hit just once.
    EXPECT_EQ(hq->hits, std::vector<float>{8.0f}) << "exactly 1 away is inside";

    // The player bomb at z 51: a share of each monster's maximum HP by type, whatever its attack.
    struct Case {
        MonterArmyType type;
        float z;
        float lost;
    };
    // With 100 HP, ordinary types lose a fifth, 20, and the two boss types a thousandth, 0.1. The
    // reach for monsters is strict at 1: 51.9 is 0.9 away and is hit, 52.0 is exactly 1 away and
    // is not.
    const Case cases[] = {{MonterArmyType::eArmySword_1, 51.5f, 20.0f},
                          {MonterArmyType::eArmyMill_4, 50.2f, 20.0f},
                          {MonterArmyType::eArmyBoss_xingxing_6, 51.9f, 0.1f},
                          {MonterArmyType::eArmyBoss_ZhaDanRen_9, 50.5f, 0.1f},
                          {MonterArmyType::eArmySword_1, 52.0f, 0.0f}};
    std::vector<std::shared_ptr<Monter>> monsters;
    for (const Case& c : cases)
        monsters.push_back(BoxedMonster(c.type, c.z));
    GameObject* playerBomb = Shot("zhadan1", {0.0f, 0.0f, 51.0f});
    // The attack of 500 would kill each monster outright if it counted for them; it shows only in
    // the hit on the enemy base.
    RadarOf(playerBomb)->setMessage({0.0f, 0.0f, 51.0f}, {0.0f, 0.0f, 51.0f}, 500.0f, nullptr, bomber, true);
    playerBomb->GetTransform()->SetPosition({0.0f, 0.0f, 51.0f});
    ground->OnTriggerEnter(ColliderOf(playerBomb));
    for (size_t i = 0; i < monsters.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(100.0f - monsters[i]->Hp, cases[i].lost, 1e-4f);
    }
    EXPECT_EQ(base->hits, std::vector<float>{500.0f}) << "the enemy base 1 away takes the bomb's attack";
    EXPECT_FALSE(playerBomb->ActiveSelf());

    // Both explosions show for 2 s.
    TemplatePool* booms = PoolManager::Instance()->FindPool("eff_zhadanbaozha");
    ASSERT_NE(booms, nullptr);
    // No time passed between the blasts, so the first explosion was still in use and the second
    // needed an object of its own.
    ASSERT_EQ(booms->m_objecs.size(), 2u);
    EXPECT_TRUE(booms->m_objecs[0]->ActiveSelf());
    RunSeconds(2.05);
    EXPECT_FALSE(booms->m_objecs[0]->ActiveSelf());
    EXPECT_FALSE(booms->m_objecs[1]->ActiveSelf());
}

TEST_F(ShotFlightTest, AMissingExplosionIsLoggedOnceAndBombsStillHurt) {
    // Points the content root at a folder without the game's files, so the explosion cannot be
    // loaded.
    ContentRoot::Set(testing::TempDir());
    TriggerBow* ground = Ground();
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 51.5f);
    LogCapture log;
    // Two blasts, so that a message logged for each one would be counted twice. The bombs get no
    // launch data, as their damage to monsters comes from the victim's maximum HP.
    for (int i = 0; i < 2; ++i) {
        GameObject* bomb = Shot("zhadan1", {0.0f, 0.0f, 51.0f});
        ground->OnTriggerEnter(ColliderOf(bomb));
    }
    // 100 - 20 - 20 = 60: both blasts take a fifth of the maximum. A fifth of the current HP would
    // leave 64.
    EXPECT_FLOAT_EQ(monster->Hp, 60.0f);
    // The missing sounds of the blasts are the sound player's to report; the explosion is logged once.
    int32_t explosionErrors = 0;
    for (const LogRecord& record : log.Records()) {
        if (record.level == LogLevel::Error && record.text.find("eff_zhadanbaozha") != std::string::npos)
            ++explosionErrors;
    }
    EXPECT_EQ(explosionErrors, 1);
}

TEST_F(ShotFlightTest, TheFanIsStrictAtItsDistanceAndInclusiveAtItsHalfAngle) {
    GameObject* host = GameObject::Create("host");
    host->GetTransform()->SetPosition({1.0f, 0.0f, 2.0f});
    const Vector3 at = host->GetTransform()->Position();
    // Half of the 45 degree fan used in the checks below.
    const float edge = 22.5f * Mathf::kDeg2Rad;
    struct Case {
        const char* name;
        Vector3 offset;
        bool inside;
    };
    // The raised point is about 4.24 away, within the distance of 5, but 45 degrees off the
    // forward direction, so its height alone puts it outside the fan.
    const Case cases[] = {
        {"straight ahead", {0.0f, 0.0f, 3.0f}, true},
        {"exactly at the distance", {0.0f, 0.0f, 5.0f}, false},
        {"just inside the distance", {0.0f, 0.0f, 4.99f}, true},
        {"exactly on the half angle", {3.0f * std::sin(edge), 0.0f, 3.0f * std::cos(edge)}, true},
        {"just past the half angle",
         {3.0f * std::sin(edge + 0.01f), 0.0f, 3.0f * std::cos(edge + 0.01f)},
         false},
        {"above: the height counts", {0.0f, 3.0f, 3.0f}, false},
        {"behind", {0.0f, 0.0f, -1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FightTool::FanShapeCheck(host->GetTransform(), at + c.offset, 5.0f, 45.0f), c.inside);
    }
    // A quarter turn makes the host face along x, so a point on that side is now straight ahead:
    // the fan turns with its host.
    host->GetTransform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
    EXPECT_TRUE(FightTool::FanShapeCheck(host->GetTransform(), at + Vector3{3.0f, 0.0f, 0.0f}, 5.0f, 45.0f));
    // Without a host there is no fan, and the check answers false.
    EXPECT_FALSE(FightTool::FanShapeCheck(nullptr, at, 5.0f, 45.0f));
}

}  // namespace

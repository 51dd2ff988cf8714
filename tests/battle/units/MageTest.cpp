/*
 * Exercises PlayType4, the type object behind a mage unit, either by calling a single handler or
 * by letting Run tick the whole unit. A cast goes through three calls: an attack handler chooses
 * attackType from the target and, for elites, from scripted random draws; EventGamePlay then
 * places the effect for that attackType; EventEnd frees the unit and sends it back to charge.
 * Orders, unit lists, skin bonuses and pooled effects live in shared managers, so tables that
 * build a new mage for each row clear the lists they fill before the next one.
 */
#include "battle/units/PlayType4.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/ArmyFixture.h"
#include "battle/units/Radar.h"
#include "battle/units/SkillMessage.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ABUIManagerDepend.h"

using namespace engine;

namespace {

class MageTest : public ArmyFixture {
protected:
    // The mage stands at x 0 on the lane, z along it. Its stats are worked out while it is being
    // built, so tiers, skin bonuses and skin levels must be set before this call.
    std::shared_ptr<Play> Mage(float z = 20.0f) {
        return Unit(ArmyType::eArmyMaster_3, z, std::make_shared<PlayType4>());
    }
    // Only for units whose type object is a PlayType4, as with those from Mage(): the cast result
    // is dereferenced without a check.
    static PlayType4& Cast(const PlayBase& unit) { return *dynamic_cast<PlayType4*>(unit.GetPlayType()); }
    // The zones of the spell effect "effskill_<skin>" out now.
    static std::vector<SkillMessage*> Zones(int32_t skin = 0) {
        std::vector<SkillMessage*> zones;
        for (GameObject* copy : Live("effskill_" + std::to_string(skin)))
            zones.push_back(copy->GetComponent<SkillMessage>());
        return zones;
    }
    // The mage stands in `state` with that state's animation applied, under the current order.
    static void Hold(PlayBase& unit, PlayStateType state) {
        // stateType and lastPlayStateType are set to the same value so that the next Run finds no
        // state change to react to. The two order fields do the same for the order, which is why
        // Hold has to come after the order is set.
        unit.stateType = state;
        Cast(unit).lastPlayStateType = state;
        Cast(unit).newLastArmStateType = ModeLogicManager::m_Instance()->armyStateType;
        Cast(unit).lastArmyStateType = ModeLogicManager::m_Instance()->armyStateType;
    }
    // Both sides get the attack order. Tests that skip this call run under the order the fixture
    // leaves.
    void AttackOrder() {
        Battle().armyStateType = ArmyStateType::eAttack;
        Battle().monterStateType = MonterStateType::eAttack;
    }
};

TEST_F(MageTest, SetUpRaisesTheAttackByTierAndAddsTheSkinBonuses) {
    struct Case {
        int32_t tier;
        float factor;
    };
    // The bonuses are percentages for the attack: 10 turns a factor of 1 into 1.1. At tier 6 the
    // expected attack is 10 * 1.15 * 1.1 = 12.65, so tier factor and skin bonus multiply rather
    // than add.
    SkinBuffManager::m_Instance()->mSkinArmy2Hp = 50.0f;
    SkinBuffManager::m_Instance()->mSkinArmy2Attack = 10.0f;
    for (const Case c : {Case{2, 1.0f}, Case{3, 1.1f}, Case{6, 1.15f}, Case{9, 1.2f}, Case{12, 1.25f},
                         Case{15, 1.3f}, Case{20, 1.5f}}) {
        SCOPED_TRACE(c.tier);
        // Set before Mage(), because the factor is applied once, during the build; changing the
        // tier later would not show in this unit.
        Battle().BianQiangNum4 = c.tier;
        auto mage = Mage();
        EXPECT_FLOAT_EQ(mage->mAttack, 10.0f * c.factor * 1.1f);
        EXPECT_FLOAT_EQ(mage->mAttackRang, 1.5f) << "the range stays the table's";
        EXPECT_FLOAT_EQ(mage->mMaxHP, 150.0f);
        EXPECT_FLOAT_EQ(mage->mHP, 150.0f);
        EXPECT_TRUE(Cast(*mage).Is_Attack);
        Mode().playBaseList.clear();
    }
    // With the tier back at 0 its factor is 1, so the doubling stands alone: 10 * 2 * 1.1 = 22.
    Battle().BianQiangNum4 = 0;
    Battle().DoubleVideo_attack = true;
    EXPECT_FLOAT_EQ(Mage()->mAttack, 10.0f * 2.0f * 1.1f);
}

TEST_F(MageTest, TheSpellEffectFollowsTheSkinKeptWithinItsRangeAndTheTutorialsBeforeStepSix) {
    StartGame();
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    ASSERT_NE(hud, nullptr);
    EnsureSceneServices();
    Battle().mCurMode = Battle().mModeMap.at(ModeType::nomalType);
    Battle().isGaming = true;
    // IsEnd is true while the fight is still going on, so this starts a running battle rather than
    // a finished one.
    Battle().IsEnd = true;
    TutorialManager* tutorial = TutorialManager::m_Instance();
    struct Case {
        int32_t skin;
        bool tutorial;
        int32_t step;
        int32_t cast;
    };
    // Level 12 is cut to 8 and -2 is raised to 0. In the tutorial, step 5 gives skin 3 in spite of
    // level 5, while step 6 already follows the level again.
    for (const Case c : {Case{5, false, 12, 5}, Case{12, false, 12, 8}, Case{-2, false, 12, 0},
                         Case{5, true, 5, 3}, Case{5, true, 6, 5}}) {
        hud->mCurArmyLevel[2] = c.skin;
        tutorial->isTutorial = c.tutorial;
        tutorial->mCurtTutorialStep = c.step;
        EXPECT_EQ(PlayType4::SpellSkin(), c.cast) << c.skin << (c.tutorial ? " in the tutorial" : "");
    }
    tutorial->isTutorial = false;
    // The effect object is chosen when the mage is built, so the level has to be in place before
    // Mage() runs.
    hud->mCurArmyLevel[2] = 7;
    EXPECT_EQ(Cast(*Mage()).bowGame->Name(), "effskill_7");
}

TEST_F(MageTest, EachCastPlacesItsZoneKindOnItsTarget) {
    // On for all four rows, so the monster, base and barricade rows also show that it does not
    // draw their casts to a tower.
    LevelMessage::m_Instance()->EnemyIsTower = true;
    AttackOrder();
    enum class On { Monster, Base, Barricade, Tower };
    struct Case {
        const char* name;
        On on;
        int32_t attackType;
        int32_t kind;
        bool stampsCooling;
    };
    for (const Case c :
         {Case{"monster", On::Monster, PlayType4::kSpellMonster, SkillMessage::kFighters, true},
          Case{"base", On::Base, PlayType4::kSpellBase, SkillMessage::kBase, true},
          Case{"barricade", On::Barricade, PlayType4::kSpellBarricade, SkillMessage::kBarricades, true},
          Case{"tower", On::Tower, PlayType4::kSpellTower, SkillMessage::kTower, false}}) {
        SCOPED_TRACE(c.name);
        // Zones of the previous row would still be live and break the count of exactly one below,
        // so the pool is emptied along with the unit lists.
        PoolManager::Instance()->UnspawnAll();
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        Mode().resistBaseList.clear();
        auto mage = Mage(60.0f);
        auto base = EnemyBase();
        // The mage stands at 60 with a range of 1.5. At 61 the base is within reach; at 80 it is
        // far out, so the row's own target is the one attacked.
        base->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, c.on == On::Base ? 61.0f : 80.0f});
        mage->mMonterGuardBase = base;
        Vector3 at = base->GetPos();
        std::shared_ptr<Monter> bystander;
        // Declared outside the branch so that the tower stays alive until the end of the row.
        std::shared_ptr<JianTaBase> tower;
        if (c.on == On::Monster) {
            auto monster = BoxedMonster(MonterArmyType::eArmyShooter_2, 61.0f);
            mage->mMonterBase = monster;
            at = monster->GetPos();
        } else if (c.on == On::Barricade) {
            auto resist = Barricade(61.0f);
            mage->playResist = resist;
            at = resist->GetPos();
        } else if (c.on == On::Tower) {
            tower = Tower(1, 61.0f);
            Cast(*mage).monterJianta = tower;
            at = tower->GetPos();
        } else {
            // This monster is not set as the mage's target. It stands 0.3 from the base, close
            // enough to be hurt by the spell cast on the base.
            bystander = BoxedMonster(MonterArmyType::eArmySword_1, 61.3f);
        }
        // A value no stamp from the running clock can equal, so an untouched field is told apart
        // from a stamped one. The tower cast is the one that leaves it alone.
        Cast(*mage).coolingTime = -50.0f;
        Cast(*mage).ATTACK = true;
        Hold(*mage, PlayStateType::attack);
        // A monster struck by a mage draws its death style.
        Script(c.on == On::Base ? std::vector<uint64_t>{Draw(0, 10)} : std::vector<uint64_t>{});
        // Starts the cast without placing a zone. Is_Attack goes false here and stays so until
        // EventEnd, which marks the cast as under way.
        Cast(*mage).Eattack_Attack();
        EXPECT_EQ(Cast(*mage).attackType, c.attackType);
        EXPECT_FALSE(Cast(*mage).Is_Attack);
        EXPECT_TRUE(FlagOn(*mage, "Attack"));
        EXPECT_EQ(Cast(*mage).coolingTime, c.stampsCooling ? Time::Elapsed() : -50.0f);

        // Called by hand in place of the attack animation's event. The zone appears at the
        // target's position, not at the mage's.
        Cast(*mage).EventGamePlay();
        const std::vector<SkillMessage*> zones = Zones();
        ASSERT_EQ(zones.size(), 1u);
        EXPECT_EQ(zones[0]->type, c.kind);
        EXPECT_EQ(zones[0]->_playbase, mage);
        EXPECT_EQ(zones[0]->GetTransform()->Position(), at);
        if (bystander) {
            EXPECT_FLOAT_EQ(bystander->Hp, 90.0f) << "a monster at the base takes the attack at once";
        }

        Cast(*mage).EventEnd();
        EXPECT_TRUE(Cast(*mage).Is_Attack);
        EXPECT_EQ(mage->stateType, PlayStateType::charge);
    }
}

TEST_F(MageTest, ASpellWhoseTargetWentFiresNothingAndOneOutOfRangeLandsThenDropsIt) {
    auto mage = Mage(20.0f);
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 24.0f);
    Cast(*mage).attackType = PlayType4::kSpellMonster;
    // attackType says monster but mMonterBase is empty, so the event has nothing to aim at and
    // places no zone.
    Cast(*mage).EventGamePlay();
    EXPECT_TRUE(Zones().empty());
    // The monster is 4 away, beyond the range of 1.5. The spell already under way still lands on
    // it; only then is the target dropped and the mage sent back to charge.
    mage->mMonterBase = monster;
    Cast(*mage).EventGamePlay();
    ASSERT_EQ(Zones().size(), 1u);
    EXPECT_EQ(Zones()[0]->GetTransform()->Position(), monster->GetPos());
    EXPECT_EQ(mage->mMonterBase.lock(), nullptr);
    EXPECT_EQ(mage->stateType, PlayStateType::charge);
}

TEST_F(MageTest, TheAttackIntervalGatesTheCastWhenTheChargeArrives) {
    AttackOrder();
    auto mage = Mage(20.0f);
    // The interval in seconds between casts. The monster at 21 is 1 away and thus in range, so the
    // time since the last cast alone decides between graud and attack.
    mage->mAttackSpeed = 1.5f;
    auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 21.0f);
    auto base = EnemyBase();
    mage->mMonterGuardBase = base;
    mage->mMonterBase = monster;
    Cast(*mage).time = -100.0f;
    struct Case {
        float sinceCast;
        PlayStateType after;
    };
    for (const Case c : {Case{1.0f, PlayStateType::graud}, Case{1.4f, PlayStateType::graud},
                         Case{1.6f, PlayStateType::attack}}) {
        // The Run of the previous row moved the mage out of charge, so each row puts it back and
        // backdates its last cast.
        Hold(*mage, PlayStateType::charge);
        Cast(*mage).coolingTime = Time::Elapsed() - c.sinceCast;
        mage->Run(1.0f / 60.0f);
        EXPECT_EQ(mage->stateType, c.after) << c.sinceCast << " s since the last cast";
    }
    // Waiting in graud: charge once the interval has passed.
    Hold(*mage, PlayStateType::graud);
    // 1.4 s of the 1.5 s have passed, so about 0.1 s is left, or six frames of 1/60 s. The bounds
    // of 5 and 7 below allow for rounding at either end.
    Cast(*mage).coolingTime = Time::Elapsed() - 1.4f;
    mage->Run(1.0f / 60.0f);
    EXPECT_EQ(mage->stateType, PlayStateType::graud);
    // While it waits, the agent's destination is its own position, so it holds its ground instead
    // of walking into the target.
    EXPECT_EQ(mage->GetNavMeshAgent()->Destination(), mage->GetPos());
    int32_t frames = 0;
    // The cap of 30 frames ends the loop even if the mage never leaves graud; the check after it
    // then fails instead of the test hanging.
    while (mage->stateType == PlayStateType::graud && frames < 30) {
        Frames(*mage, 1);
        ++frames;
    }
    EXPECT_EQ(mage->stateType, PlayStateType::charge);
    EXPECT_GE(frames, 5) << "0.1 s of the interval was left";
    EXPECT_LE(frames, 7);
}

TEST_F(MageTest, TheGuardOrdersStatesEachDoTheirFrame) {
    struct Case {
        const char* name;
        PlayStateType state;
        bool target;
        float sinceCast;
        PlayStateType after;
    };
    // The attack interval is the one the unit was built with. The rows need it to lie between 0.5
    // s, which still waits, and 2 s, which may cast.
    for (const Case c :
         {Case{"graud without a target charges", PlayStateType::graud, false, 0.0f, PlayStateType::charge},
          Case{"graud waits out the interval", PlayStateType::graud, true, 0.5f, PlayStateType::graud},
          Case{"graud after the interval", PlayStateType::graud, true, 2.0f, PlayStateType::charge},
          Case{"sit with a target", PlayStateType::sit, true, 0.0f, PlayStateType::charge},
          Case{"sit on its slot", PlayStateType::sit, false, 0.0f, PlayStateType::sit},
          Case{"attack without a target", PlayStateType::attack, false, 0.0f, PlayStateType::charge},
          Case{"chase in range, cooled", PlayStateType::charge, true, 2.0f, PlayStateType::attack},
          Case{"chase in range, cooling", PlayStateType::charge, true, 0.5f, PlayStateType::graud}}) {
        SCOPED_TRACE(c.name);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto mage = Mage(20.0f);
        // Post, position and destination coincide, so the sit row without a target is already on
        // its slot and has no reason to leave it.
        mage->mEndPos = mage->GetPos();
        mage->GetNavMeshAgent()->SetDestination(mage->mEndPos);
        if (c.target) mage->mMonterBase = BoxedMonster(MonterArmyType::eArmySword_1, 21.0f);
        Cast(*mage).time = -100.0f;
        Cast(*mage).coolingTime = Time::Elapsed() - c.sinceCast;
        Hold(*mage, c.state);
        mage->Run(1.0f / 60.0f);
        EXPECT_EQ(mage->stateType, c.after);
    }
}

TEST_F(MageTest, AGuardChaseEndsOnItsHundredAndFirstTickWhateverTheFrameTime) {
    // 101 ticks are about 1.7 s at the first step and about 5 s at the second. Ending on the same
    // tick in both shows that the chase limit counts calls of Run, not seconds.
    for (const float dt : {1.0f / 60.0f, 0.05f}) {
        SCOPED_TRACE(dt);
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto mage = Mage(20.0f);
        // 25 away, far outside the range, so the chase cannot end early by turning into an attack.
        auto monster = BoxedMonster(MonterArmyType::eArmySword_1, 45.0f);
        mage->mMonterBase = monster;
        mage->mEndPos = {0.0f, 0.0f, 12.0f};
        Cast(*mage).IsBreak = true;
        Cast(*mage).eGuardTime = 0.0f;
        Hold(*mage, PlayStateType::charge);
        for (int32_t tick = 1; tick <= 100; ++tick)
            mage->Run(dt);
        EXPECT_EQ(mage->mMonterBase.lock(), monster) << "100 ticks of chase";
        mage->Run(dt);
        EXPECT_EQ(mage->mMonterBase.lock(), nullptr) << "the 101st ends it";
        // The counter goes back to 0 when the target is dropped, so the next chase gets its full
        // length.
        EXPECT_EQ(Cast(*mage).eGuardTime, 0.0f);
    }
}

TEST_F(MageTest, AnEliteMagesSuperSpellsStartOneCastInThree) {
    struct Case {
        bool elite;
        std::vector<uint64_t> draws;
        int32_t attackType;
    };
    // The first draw of 0 out of 3 chooses a super spell, and a second draw out of 3 then picks
    // which one. A first draw of 2 gives the ordinary spell with no second draw, and a mage that
    // is not elite draws nothing.
    for (const Case& c :
         {Case{true, {Draw(0, 3), Draw(0, 3)}, PlayType4::kSuperBlast},
          Case{true, {Draw(0, 3), Draw(1, 3)}, PlayType4::kSuperShot1},
          Case{true, {Draw(0, 3), Draw(2, 3)}, PlayType4::kSuperShot2},
          Case{true, {Draw(2, 3)}, PlayType4::kSpellMonster}, Case{false, {}, PlayType4::kSpellMonster}}) {
        SCOPED_TRACE(c.attackType);
        Mode().playBaseList.clear();
        auto mage = Mage(20.0f);
        mage->Is_jingying = c.elite;
        mage->mMonterBase = BoxedMonster(MonterArmyType::eArmySword_1, 21.0f);
        // Scripted after the mage and the monster are built, so that the numbers are there for the
        // cast alone.
        Script(c.draws);
        Cast(*mage).ATTACK = true;
        Cast(*mage).Eguard_Attack();
        EXPECT_EQ(Cast(*mage).attackType, c.attackType);
        EXPECT_TRUE(FlagOn(*mage, "Attack"));
        EXPECT_EQ(Cast(*mage).coolingTime, Time::Elapsed());
    }
}

TEST_F(MageTest, TheSuperBlastLandsWhereItWasPlacedAndKnocksMonstersBack) {
    auto mage = Mage(20.0f);
    auto target = BoxedMonster(MonterArmyType::eArmySword_1, 25.0f);
    // The blast is centred on z 25. This monster is 2.7 from it and gets hit, the next one is 2.9
    // away and does not, so the edge lies between the two.
    auto near = BoxedMonster(MonterArmyType::eArmySword_1, 27.7f);
    auto far = BoxedMonster(MonterArmyType::eArmySword_1, 27.9f);
    auto guarded = BoxedMonster(MonterArmyType::eArmySword_1, 24.0f);
    mage->mMonterBase = target;
    Cast(*mage).attackType = PlayType4::kSuperBlast;
    Cast(*mage).EventGamePlay();
    ASSERT_EQ(Live("eff_super_play3_0").size(), 1u);
    EXPECT_EQ(Cast(*mage).bow->GetTransform()->Position(), (Vector3{0.0f, 0.0f, 25.0f}));
    // The target walks off before the blast.
    target->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 40.0f});
    // The blast is delayed: nobody is hurt after 0.65 s, and the damage has landed by 0.75 s. It
    // strikes the place chosen at the cast, so a target that has left it is spared.
    RunSeconds(0.65);
    // A monster's super state lasts until its next animation request, so it starts just before the blast.
    guarded->GetMonterType()->isSuperState = true;
    EXPECT_FLOAT_EQ(near->Hp, 100.0f);
    RunSeconds(0.1);
    EXPECT_FLOAT_EQ(target->Hp, 100.0f) << "it left the blast";
    EXPECT_FLOAT_EQ(near->Hp, 100.0f - 12.0f);
    EXPECT_FLOAT_EQ(far->Hp, 100.0f);
    EXPECT_EQ(near->stateType, PlayStateType::beatBack);
    EXPECT_TRUE(near->IsJituiAndJifei);
    // The knockback vector is the whole offset from mage to monster, not a unit vector; here it is
    // about 7.7 along z.
    EXPECT_EQ(near->BreakV3, near->GetPos() - mage->GetPos());
    EXPECT_NE(guarded->stateType, PlayStateType::beatBack) << "a monster in its super state is not knocked";
    EXPECT_NE(far->stateType, PlayStateType::beatBack);
}

TEST_F(MageTest, SuperShotsStartTwoAheadAndAimAtTheTargetOrBackWithoutOne) {
    struct Case {
        int32_t type;
        const char* name;
        bool target;
        bool stun;
    };
    for (const Case c : {Case{PlayType4::kSuperShot1, "eff_super_play3_1", true, true},
                         Case{PlayType4::kSuperShot2, "eff_super_play3_2", true, false},
                         Case{PlayType4::kSuperShot2, "eff_super_play3_2", false, false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.target ? " at a target" : " without one"));
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        auto mage = Mage(20.0f);
        // Turned to face +x, so that a start point taken from the mage's facing differs from one
        // taken along the lane: 2 ahead of (0, 0, 20) is (2, 0, 20).
        mage->GetTrs()->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        if (c.target) mage->mMonterBase = BoxedMonster(MonterArmyType::eArmySword_1, 24.0f, 3.0f);
        Cast(*mage).attackType = c.type;
        // Two rows use the same effect, and the copy from the earlier one may still be out, so the
        // test looks for one more rather than for exactly one.
        const size_t before = Live(c.name).size();
        Cast(*mage).EventGamePlay();
        ASSERT_EQ(Live(c.name).size(), before + 1);
        GameObject* copy = Live(c.name).back();
        EXPECT_EQ(Cast(*mage).bow.Get(), copy);
        const Vector3 ahead{2.0f, 0.0f, 20.0f};
        EXPECT_LT(Vector3::Distance(copy->GetTransform()->Position(), ahead), 1e-4f);
        EXPECT_LT(Vector3::Distance(copy->GetTransform()->Forward(), Vector3::Right()), 1e-4f);
        Radar* shot = copy->GetComponent<Radar>();
        // The first shot type sets one collider flag and the second sets the other; the two are
        // never on together.
        EXPECT_EQ(shot->IsSuper0Collider, c.stun);
        EXPECT_EQ(shot->IsSuper1Collider, !c.stun);
        EXPECT_EQ(shot->PlayOwner(), mage);
        // The direction runs from the mage, not from the shot's start: (3, 0, 24) less (0, 0, 20)
        // has length 5 and gives (0.6, 0, 0.8). Without a target it is -z in the world, whichever
        // way the mage faces.
        const Vector3 way = c.target ? Vector3{3.0f, 0.0f, 4.0f}.Normalized() : Vector3{0.0f, 0.0f, -1.0f};
        EXPECT_LT(Vector3::Distance(shot->disPos, way), 1e-5f);
    }
}

TEST_F(MageTest, TheWatchdogRunsFirstInEveryTick) {
    auto mage = Mage(20.0f);
    mage->mEndPos = {0.0f, 0.0f, 12.0f};
    Hold(*mage, PlayStateType::failed);
    Cast(*mage).BeginTimerForStateOB();
    // Run's own time steps feed the watchdog. 1.9 s is short of the limit of 2 s, and another 0.2
    // s brings it to 2.1 s.
    mage->Run(1.9f);
    EXPECT_EQ(mage->stateType, PlayStateType::failed);
    mage->Run(0.2f);
    EXPECT_EQ(mage->stateType, PlayStateType::charge) << "stuck for 2 s: charging again";
}

TEST_F(MageTest, AnOrderChangeEasesTheAgentRadiusOverSixSteps) {
    auto mage = Mage(20.0f);
    mage->GetNavMeshAgent()->SetRadius(0.12f);
    AttackOrder();
    Hold(*mage, PlayStateType::failed);
    // Written after Hold, which had set it to the current attack order. The mismatch makes the
    // next Run see a change from guard to attack.
    Cast(*mage).lastArmyStateType = ArmyStateType::eGuard;
    mage->Run(0.01f);
    EXPECT_FALSE(Cast(*mage).IsBreak);
    RunSeconds(0.5);
    // 0.12 plus two steps of 0.02 is 0.16. A second later it has reached 0.24 after six steps,
    // where it stops.
    EXPECT_NEAR(mage->GetNavMeshAgent()->Radius(), 0.16f, 1e-5f) << "two steps of 0.02";
    RunSeconds(1.0);
    EXPECT_NEAR(mage->GetNavMeshAgent()->Radius(), 0.24f, 1e-5f) << "six steps, then no more";

    // Going back to guard undoes the widening: the radius returns to the value the unit started
    // with, not to the 0.12 set above.
    Battle().armyStateType = ArmyStateType::eGuard;
    mage->Run(0.01f);
    EXPECT_EQ(mage->stateType, PlayStateType::charge) << "back to its post";
    RunSeconds(0.25);
    EXPECT_FLOAT_EQ(mage->GetNavMeshAgent()->Radius(), Cast(*mage).startRadius);
}

}  // namespace

/*
 * Checks the first three bosses through their clip events and per-frame methods: which places a
 * blow reaches, how held areas and the burn tick, how blows are drawn, and what the enrage
 * changes. Geometry and choices are tested by one direct call on a freshly built boss, while timed
 * effects are run frame by frame at 1/8 s and compared by frame number. Blows often depend on the
 * clip being played as well as on attackType, so both are set before an event is called. The
 * accumulator that ends a hold is shared state, which is why it is reset between cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/enemies/BossFixture.h"
#include "battle/enemies/MonterTypeBoss1.h"
#include "battle/enemies/MonterTypeBoss2.h"
#include "battle/enemies/MonterTypeBoss3.h"

using namespace engine;

namespace {

class BossTest : public BossFixture {
protected:
    void TearDown() override {
        // The time scale is global, so it is put back to 1 whatever a test or a boss did to it.
        Time::SetTimeScale(1.0f);
        BossFixture::TearDown();
    }
    // Clears the field between the cases of a table.
    void Clear() {
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        // Recorded HUD calls are counted, so they must start from none in each case for a count of
        // one to mean once.
        hud_->calls.clear();
        // A remainder in the shared accumulator would make the next case's hold end some frames
        // early.
        ResetSharedHold();
    }
};

TEST_F(BossTest, EveryBossSetsUpItsBarAtStart) {
    Boss<MonterTypeBoss1>();
    Boss<MonterTypeBoss2>();
    Boss<MonterTypeBoss3>();
    // Three bosses are built without a Clear in between, so their set-up calls add up to 3.
    EXPECT_EQ(Count("InitBossHp(4,1000)"), 3);
}

TEST_F(BossTest, TheBlowsReachTheEdgesOfTheirAreas) {
    // The boss stands at z 40 facing -z: "ahead" is toward lower z, "side" along x.
    struct Case {
        const char* name;
        std::function<void(BossTest&, const std::shared_ptr<Monter>&)> blow;
        int bossKind;
        float x, dz;  // the unit's place relative to the boss
        bool hit;
    };
    // The ape's blow is picked by the clip that is playing, so this sets the clip and fires the
    // event. The name is captured by value because the returned function runs after this one has
    // finished.
    const auto ape = [](const char* state) {
        return [state](BossTest&, const std::shared_ptr<Monter>& boss) {
            PlayState(*boss, state);
            Of<MonterTypeBoss1>(*boss).EventGamePlay();
        };
    };
    // Calls the area test directly, without a clip or an event, so these rows check the geometry
    // alone.
    const auto sword = [](int32_t kind) {
        return [kind](BossTest&, const std::shared_ptr<Monter>& boss) {
            Of<MonterTypeBoss2>(*boss).HitArea(kind);
        };
    };
    // The fire-breather's stomp and sweep both run here from the clip "Attack", and attackType
    // tells them apart.
    const auto fire = [](int32_t kind) {
        return [kind](BossTest&, const std::shared_ptr<Monter>& boss) {
            PlayState(*boss, "Attack");
            Of<MonterTypeBoss3>(*boss).attackType = kind;
            Of<MonterTypeBoss3>(*boss).EventGamePlay();
        };
    };
    // Forward limits include their edge: 3 ahead is hit by the ape and 15 by the swordsman's
    // sweep. Side limits and circles exclude theirs: 1 aside, 1.5 aside and 2 away all miss. A
    // negative dz puts the unit behind the boss, where the ape's blow misses but the swordsman's
    // ring still hits.
    const Case cases[] = {
        {"ape blow: 3 ahead is in", ape("Attack"), 1, 0.0f, 3.0f, true},
        {"ape blow: 3.1 ahead is out", ape("Attack"), 1, 0.0f, 3.1f, false},
        {"ape blow: 1 aside is out", ape("Attack"), 1, 1.0f, 1.0f, false},
        {"ape blow: behind is out", ape("Attack"), 1, 0.0f, -0.5f, false},
        {"ape second blow: 0.9 aside is in", ape("Attack2"), 1, 0.9f, 2.0f, true},
        {"ape slam: 1.9 away is in", ape("Attack1"), 1, 1.9f, 0.0f, true},
        {"ape slam: 2 away is out", ape("Attack1"), 1, 0.0f, 2.0f, false},
        {"ape roar hurts nobody", ape("BaoZou"), 1, 0.0f, 1.0f, false},
        {"swordsman broad box: 3.9 aside is in", sword(0), 2, 3.9f, 4.0f, true},
        {"swordsman broad box: 4 aside is out", sword(0), 2, 4.0f, 1.0f, false},
        {"swordsman sweep: 15 ahead is in", sword(1), 2, 0.0f, 15.0f, true},
        {"swordsman sweep: 1.5 aside is out", sword(1), 2, 1.5f, 5.0f, false},
        {"swordsman ring: 1.9 away is in", sword(2), 2, 0.0f, -1.9f, true},
        {"swordsman ring: 2 away is out", sword(2), 2, 2.0f, 0.0f, false},
        {"fire stomp: 1.9 away is in", fire(0), 3, 0.0f, 1.9f, true},
        {"fire stomp: 2 away is out", fire(0), 3, 0.0f, 2.0f, false},
        {"fire sweep: 3 ahead is in", fire(2), 3, 0.0f, 3.0f, true},
        {"fire sweep: 1.5 aside is out", fire(2), 3, 1.5f, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = c.bossKind == 1   ? Boss<MonterTypeBoss1>()
                                             : c.bossKind == 2 ? Boss<MonterTypeBoss2>()
                                                               : Boss<MonterTypeBoss3>();
        // The boss faces -z, so a positive dz is subtracted to put the unit in front: 3 ahead of z
        // 40 is z 37.
        const std::shared_ptr<Play> unit = UnitAt(c.x, 40.0f - c.dz);
        c.blow(*this, boss);
        EXPECT_EQ(Hurt(*unit), c.hit);
    }
}

TEST_F(BossTest, TheSlamAndTheStompThrowUnitsUp) {
    for (const bool ape : {true, false}) {
        SCOPED_TRACE(ape ? "ape" : "fire-breather");
        Clear();
        const std::shared_ptr<Monter> boss = ape ? Boss<MonterTypeBoss1>() : Boss<MonterTypeBoss3>();
        // Beside the boss at distance 1, inside the circle of 2 that both blows use.
        const std::shared_ptr<Play> unit = UnitAt(1.0f, 40.0f);
        PlayState(*boss, ape ? "Attack1" : "Attack");
        if (!ape) Of<MonterTypeBoss3>(*boss).attackType = 0;
        boss->GetMonterType()->EventGamePlay();
        EXPECT_TRUE(Hurt(*unit));
        EXPECT_EQ(unit->stateType, PlayStateType::blowUp);
        EXPECT_FLOAT_EQ(unit->BreakV3.x, 1.0f);
    }
}

TEST_F(BossTest, TheStompActsOnlyFromItsOwnClip) {
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss3>();
    const std::shared_ptr<Play> unit = UnitAt(0.0f, 39.0f);
    // The unit is 1 ahead and the kind is the stomp's, so the wrong clip is the one thing that can
    // keep it unhurt.
    PlayState(*boss, "Attack1");
    Of<MonterTypeBoss3>(*boss).attackType = 0;
    Of<MonterTypeBoss3>(*boss).EventGamePlay();
    EXPECT_FALSE(Hurt(*unit));
}

// The swordsman's held area of kind 0 over a unit ahead, frame by frame at 1/8 s: the area ticks when
// its accumulator has reached 0.5 s, and the hold ends once the shared accumulator reaches 1.5 s.
TEST_F(BossTest, AHeldAreaTicksUntilTheSharedAccumulatorEndsIt) {
    struct Case {
        const char* name;
        bool flourishToo;  // the idle flourish runs in the same frames, adding to the same sum
        int holdFrames;    // the frame whose call ends the hold
        int ticks;
        int flourishEndsAt;
    };
    // With the flourish the sum grows by 0.25 a frame. After five frames it is 1.25; in the sixth
    // the hold's call makes it 1.375 and the flourish's call 1.5, so the flourish ends and the sum
    // starts over. The hold then needs twelve more frames alone, which gives 18, with ticks at
    // frames 5, 9, 13 and 17.
    const Case cases[] = {
        {"the hold alone: 12 frames, ticks at frames 5 and 9", false, 12, 2, -1},
        {"with the flourish: the sum grows twice a frame, the flourish's call reaches 1.5 first", true, 18, 4,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss2>();
        MonterTypeBoss2& sword = Of<MonterTypeBoss2>(*boss);
        boss->mRayDistans = 0.0f;
        const std::shared_ptr<Play> unit = UnitAt(0.0f, 38.0f);
        // Enough HP to outlast each tick, so every one shows as a fresh drop.
        unit->mHP = unit->mMaxHP = 1000.0f;
        // The crash state is the one that runs the idle flourish for this boss; the guard state
        // leaves the hold alone in the accumulator.
        boss->stateType = c.flourishToo ? PlayStateType::crash : PlayStateType::graud;
        sword.lastPlayStateType = boss->stateType;
        ResetSharedHold();
        sword.AddTime = 0.0f;
        sword.Is_bossAttack = true;
        int ticks = 0, heldUntil = -1, flourishEnd = -1;
        float lastHp = unit->mHP;
        // The cap of 24 lies above the longest expected hold of 18, so a hold that did not end
        // would fail the check instead of looping on.
        for (int frame = 1; frame <= 24 && heldUntil < 0; ++frame) {
            Frame();
            sword.Game(kFrame);
            if (unit->mHP < lastHp) ++ticks;
            lastHp = unit->mHP;
            // The flourish's end shows as the change to the sit state, and its first frame is
            // kept.
            if (flourishEnd < 0 && boss->stateType == PlayStateType::sit) flourishEnd = frame;
            if (!sword.Is_bossAttack) heldUntil = frame;
        }
        EXPECT_EQ(heldUntil, c.holdFrames);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(flourishEnd, c.flourishEndsAt);
    }
}

TEST_F(BossTest, TheEndOfAClipClearsEveryHeldArea) {
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss2>();
    MonterTypeBoss2& sword = Of<MonterTypeBoss2>(*boss);
    // All three flags are raised together, so an end event that missed one of them would show.
    sword.Is_bossAttack = sword.Is_bossAttack1 = sword.Is_bossAttack2 = true;
    sword.EventEnd();
    EXPECT_FALSE(sword.Is_bossAttack || sword.Is_bossAttack1 || sword.Is_bossAttack2);
    EXPECT_TRUE(sword.Is_Attack);
    EXPECT_EQ(boss->stateType, PlayStateType::charge);
}

TEST_F(BossTest, TheSwordsmansBlowChoiceFollowsItsDrawAndTheUnitsNearIt) {
    struct Case {
        const char* name;
        float unitDz;  // the target's distance ahead
        int32_t r;
        const char* flag;
        int32_t kind;
    };
    // With a unit nearer than 3, draws up to 3 give the box, 4 to 7 the ring, and 8 the sweep. In
    // the last row a draw of 0 would give the box if the unit were near, but at exactly 3.0 it is
    // not, so the sweep comes.
    const Case cases[] = {
        {"near, r 3: the broad box", 1.5f, 3, "Attack", 0},
        {"near, r 4: the ring", 1.5f, 4, "Attack2", 2},
        {"near, r 7: the ring", 1.5f, 7, "Attack2", 2},
        {"near, r 8: the sweep", 1.5f, 8, "Attack1", 1},
        {"nobody nearer than 3, r 0: always the sweep", 3.0f, 0, "Attack1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss2>();
        // Covers both target distances, 1.5 and 3.0, so the rows differ by who is near and not by
        // who is in range.
        boss->mAttackRang = 5.0f;
        const std::shared_ptr<Play> unit = UnitAt(0.0f, 40.0f - c.unitDz);
        boss->mPlayBase = unit;
        Script({RawFor(static_cast<uint64_t>(c.r), 10)});
        Of<MonterTypeBoss2>(*boss).attack();
        Random::SetSource(nullptr);
        EXPECT_TRUE(boss->GetAnimator()->GetBool(c.flag));
        EXPECT_EQ(Of<MonterTypeBoss2>(*boss).attackType, c.kind);
    }
}

TEST_F(BossTest, ABlowDecisionWaitsForTheCooldownAndForIdle) {
    struct Case {
        const char* name;
        float sinceLast;
        const char* animState;
        bool decided;
    };
    // The cooldown of 3 s must be exceeded, not just met. Once it is, the decision is used up even
    // when the animator is not in Idle: no blow starts and the boss is disarmed all the same.
    const Case cases[] = {
        {"3 s exactly is not more than the cooldown", 3.0f, "Idle", false},
        {"past the cooldown in Idle", 3.2f, "Idle", true},
        {"past the cooldown outside Idle: spent", 3.2f, "Attack", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss2>();
        MonterTypeBoss2& sword = Of<MonterTypeBoss2>(*boss);
        const std::shared_ptr<Play> unit = UnitAt(0.0f, 39.0f);
        boss->mPlayBase = unit;
        sword.ATTACK = true;
        sword.Is_Attack = true;
        sword.startAttackTime = Time::Elapsed() - c.sinceLast;
        PlayState(*boss, c.animState);
        std::vector<uint64_t> draws;
        // A draw is supplied only where a blow should be chosen; 0 with the unit 1 ahead selects
        // the broad box, whose flag is "Attack".
        if (c.decided) draws.push_back(RawFor(0, 10));
        Script(draws);
        sword.Eguard_Attack();
        Random::SetSource(nullptr);
        EXPECT_EQ(boss->GetAnimator()->GetBool("Attack"), c.decided);
        EXPECT_EQ(sword.Is_Attack, c.sinceLast <= 3.0f) << "a spent or made decision disarms";
    }
}

TEST_F(BossTest, TheBurnTicksAroundThePoolUntilTheClipEnds) {
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss3>();
    MonterTypeBoss3& fire = Of<MonterTypeBoss3>(*boss);
    boss->mRayDistans = 0.0f;
    boss->stateType = fire.lastPlayStateType = PlayStateType::graud;
    const std::shared_ptr<Play> target = UnitAt(0.0f, 36.0f);
    const std::shared_ptr<Play> edge = UnitAt(2.5f, 36.0f);
    target->mHP = target->mMaxHP = 1000.0f;
    boss->mPlayBase = target;
    // Kind 1 places the pool where the target stands at the moment of the event and keeps that
    // position as the centre of the burn.
    fire.attackType = 1;
    fire.EventGamePlay();
    ASSERT_TRUE(fire.Is_bossAttack1);
    EXPECT_EQ(fire.bossAttack1pos, target->GetPos());
    // A unit that walks into the pool after it was placed burns at the next tick.
    const std::shared_ptr<Play> late = UnitAt(20.0f, 36.0f);
    late->GetTrs()->SetPosition({1.0f, 0.0f, 36.0f});
    // Zeroed after the set-up so that the frame numbers below count from an empty accumulator.
    fire.addTime = 0.0f;
    std::vector<int> tickFrames;
    float lastHp = target->mHP;
    // The ticking frame already adds to the next interval: after the tick in frame 4, frames 4, 5
    // and 6 bring the sum to 0.375 again and frame 7 ticks.
    for (int frame = 1; frame <= 8; ++frame) {
        Frame();
        fire.Game(kFrame);
        if (target->mHP < lastHp) tickFrames.push_back(frame);
        lastHp = target->mHP;
    }
    // 0.3 s at 1/8 s frames: the accumulator reaches 0.375 after three frames, ticking in the fourth.
    EXPECT_EQ(tickFrames, (std::vector<int>{4, 7}));
    EXPECT_TRUE(Hurt(*late));
    EXPECT_FALSE(Hurt(*edge)) << "2.5 from the centre escapes";
    fire.EventEnd();
    const float before = target->mHP;
    // Eight more frames would hold at least two ticks if the burn were still on, so unchanged HP
    // shows that the clip's end stopped it.
    for (int frame = 0; frame < 8; ++frame) {
        Frame();
        fire.Game(kFrame);
    }
    EXPECT_FLOAT_EQ(target->mHP, before);
}

TEST_F(BossTest, AFirePoolWithoutATargetRaisesNoBurn) {
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss3>();
    MonterTypeBoss3& fire = Of<MonterTypeBoss3>(*boss);
    // The pool's position stays at the origin when there is no target. The flag must therefore
    // stay down, or a burn would start around that point, where this unit stands.
    const std::shared_ptr<Play> nearOrigin = UnitAt(0.0f, 0.5f);
    fire.attackType = 1;
    fire.EventGamePlay();
    EXPECT_FALSE(fire.Is_bossAttack1);
    EXPECT_EQ(fire.bossAttack1pos, Vector3::Zero());
}

// The enrage of each boss at 30 % HP: once, invincible behind the shield with the HUD's warning, the
// rage effect on; after 3 s the shield is down and hits count half.
TEST_F(BossTest, EveryBossEnragesOnceAtThirtyPercent) {
    struct Case {
        const char* name;
        int kind;
        float attackAfter;
        float cooldownAfter;
    };
    // Attack goes from 10 to 15 at once for the swordsman and the fire-breather. The ape's stays
    // at 10, because its increase comes with later roars; its cooldown entry is not checked.
    const Case cases[] = {
        {"ape", 1, 10.0f, 0.0f},
        {"swordsman", 2, 15.0f, 2.0f},
        {"fire-breather", 3, 15.0f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = c.kind == 1   ? Boss<MonterTypeBoss1>()
                                             : c.kind == 2 ? Boss<MonterTypeBoss2>()
                                                           : Boss<MonterTypeBoss3>();
        // Looks the effect up by its child name on the boss's model, so both effect objects have
        // to exist there under these names.
        const auto child = [&](const char* name) {
            return boss->GetObj()->GetTransform()->Find(name)->GetGameObject()->ActiveSelf();
        };
        boss->mRayDistans = 0.0f;
        // 30 % of 1000 HP is 300: 301 must not enrage and exactly 300 must.
        boss->Hp = 301.0f;
        // A step of zero seconds runs the threshold check without moving any timer on.
        boss->GetMonterType()->Run(0.0f);
        EXPECT_FALSE(boss->Is_wudi) << "above 30 %";
        boss->Hp = 300.0f;
        boss->GetMonterType()->Run(0.0f);
        EXPECT_TRUE(boss->Is_wudi);
        EXPECT_TRUE(child("eff_dun"));
        EXPECT_TRUE(child("eff_kuangbao"));
        EXPECT_FLOAT_EQ(boss->mAttack, c.attackAfter);
        if (c.kind != 1) {
            EXPECT_FLOAT_EQ(boss->GetMonterType()->coolingTime, c.cooldownAfter);
        } else {
            // The ape answers its enrage by going into the guard state, which the other two are
            // not checked for.
            EXPECT_EQ(boss->stateType, PlayStateType::graud);
        }
        boss->Blood(50.0f, nullptr);
        EXPECT_FLOAT_EQ(boss->Hp, 300.0f) << "the shield takes every hit";
        // HP is still at the threshold because the shield took the hit, so this second Run would
        // enrage again if nothing remembered the first.
        boss->GetMonterType()->Run(0.0f);
        EXPECT_EQ(Count("ShowHint(" + std::to_string(static_cast<int32_t>(GameHint::eBossBaoZou)) + ")"), 1)
            << "once";
        // Just past the 3 s of the shield. The rage effect has to outlast it, and the halving of
        // damage is on from here: 50 takes 25, from 300 to 275.
        RunSeconds(3.1);
        EXPECT_FALSE(boss->Is_wudi);
        EXPECT_TRUE(boss->Is_jianshang);
        EXPECT_FALSE(child("eff_dun"));
        EXPECT_TRUE(child("eff_kuangbao"));
        boss->Blood(50.0f, nullptr);
        EXPECT_FLOAT_EQ(boss->Hp, 275.0f) << "half damage";
    }
}

TEST_F(BossTest, AHitThatKillsStillEnragesThatFrame) {
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss1>();
    // Below zero is also below 30 %, and the enrage is handled first: the boss spends this Run
    // going into its rage, and the following Run finds it dead. Invincibility stops hits, not this
    // death.
    boss->Hp = -5.0f;
    Of<MonterTypeBoss1>(*boss).Run(0.0f);
    EXPECT_TRUE(boss->Is_wudi);
    EXPECT_EQ(boss->stateType, PlayStateType::graud);
    Of<MonterTypeBoss1>(*boss).Run(0.0f);
    EXPECT_EQ(boss->stateType, PlayStateType::death);
}

TEST_F(BossTest, TheApesLaterRoarsRaiseItsAttack) {
    struct Case {
        const char* name;
        bool enraged;
        const char* state;
        float attack, speed;
    };
    const Case cases[] = {
        {"a roar before the enrage changes nothing", false, "BaoZou", 10.0f, 1.0f},
        {"a blow's end after the enrage changes nothing", true, "Attack", 10.0f, 1.0f},
        {"a roar after the enrage: x1.5 and +0.2", true, "BaoZou", 15.0f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss1>();
        MonterTypeBoss1& ape = Of<MonterTypeBoss1>(*boss);
        // The flag is true while the enrage is still to come and false once it has happened, hence
        // the negation.
        ape.Is_kuanBao = !c.enraged;
        PlayState(*boss, c.state);
        ape.EventEnd();
        EXPECT_FLOAT_EQ(boss->mAttack, c.attack);
        EXPECT_FLOAT_EQ(boss->mAttackSpeed, c.speed);
        EXPECT_TRUE(ape.Is_Attack);
    }
    // Every later roar applies the buff again.
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss1>();
    MonterTypeBoss1& ape = Of<MonterTypeBoss1>(*boss);
    ape.Is_kuanBao = false;
    PlayState(*boss, "BaoZou");
    ape.EventEnd();
    // The same clip ends twice, standing for two roars: 10 * 1.5 * 1.5 = 22.5 attack, and 1.0 +
    // 0.2 + 0.2 = 1.4 speed. The gains stack on the current values rather than on the base ones.
    ape.EventEnd();
    EXPECT_FLOAT_EQ(boss->mAttack, 22.5f);
    EXPECT_FLOAT_EQ(boss->mAttackSpeed, 1.4f);
    EXPECT_EQ(boss->stateType, PlayStateType::charge);
}

TEST_F(BossTest, TheApesBlowChoiceAndFlourishFollowTheirDraws) {
    // The rows sit on the borders of the ranges: up to 3 the plain blow, 4 to 6 the second blow, 7
    // to 9 the slam.
    const std::pair<int32_t, const char*> blows[] = {{0, "Attack"},  {3, "Attack"},  {4, "Attack2"},
                                                     {6, "Attack2"}, {7, "Attack1"}, {9, "Attack1"}};
    for (const auto& [r, flag] : blows) {
        SCOPED_TRACE(r);
        Clear();
        const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss1>();
        boss->mPlayBase = UnitAt(0.0f, 39.0f);
        Script({RawFor(static_cast<uint64_t>(r), 10)});
        Of<MonterTypeBoss1>(*boss).attack();
        Random::SetSource(nullptr);
        EXPECT_TRUE(boss->GetAnimator()->GetBool(flag));
    }
    const std::pair<int32_t, const char*> flourishes[] = {{0, "Win2"},    {2, "Win2"},   {3, "Win3"},
                                                          {5, "Win3"},    {6, "JiFei"},  {7, "JiFei"},
                                                          {8, "Attack1"}, {9, "Attack1"}};
    for (const auto& [draw, flag] : flourishes)
        EXPECT_STREQ(MonterTypeBoss1::FlourishFlag(draw), flag) << draw;
}

TEST_F(BossTest, TheApeLosesItsTargetBelowTheGuardLine) {
    // The boss stands 1 below the guard line with its target just 1 further on, so the target is
    // near enough to keep and the line is what makes the boss drop it.
    const std::shared_ptr<Monter> boss = Boss<MonterTypeBoss1>(Battle().monterGraudZ - 1.0f);
    boss->mPlayBase = UnitAt(0.0f, Battle().monterGraudZ - 2.0f);
    Battle().monterStateType = MonterStateType::eGuard;
    // One call with no time passed is enough, so the target is dropped by a check of position and
    // not by a timer.
    Of<MonterTypeBoss1>(*boss).Game(0.0f);
    EXPECT_TRUE(boss->mPlayBase.expired());
}

}  // namespace

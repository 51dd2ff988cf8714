/*
 * Sends named animation clip events to game objects and checks where AnimationEvent passes them
 * on. A unit's or monster's model forwards them to its bound behaviour or death handling, while a
 * tower's bow forwards its shot event to the AttackCall callback. Recording subclasses note what
 * arrives, so the tests compare calls and state changes. Binding and forwarding both depend on the
 * battle's isGaming flag, so a receiver has to be bound while a battle runs.
 */
#include "battle/units/AnimationEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/units/UnitFixture.h"

using namespace engine;

namespace {

// A monster behaviour that counts the clip events it receives.
class RecordingMonsterBehaviour : public MonterType {
public:
    // These overrides replace the real reactions and note names in order of arrival, so a swapped,
    // missing or doubled event shows up in one vector comparison.
    void EventGamePlay() override { calls.push_back("EventGamePlay"); }
    void EventEnd() override { calls.push_back("EventEnd"); }
    void EventAttackEnd() override { calls.push_back("EventAttackEnd"); }
    void StartEvent() override { calls.push_back("StartEvent"); }
    std::vector<std::string> calls;
};

// A monster that records which death handling its clip asked for.
class RecordingMonster : public Monter {
public:
    using Monter::Monter;
    // Recording instead of running the real death keeps the monster and its model in place for the
    // checks that follow.
    void MonterDead() override { deaths.push_back("MonterDead"); }
    void ZhadanRenDead() override { deaths.push_back("ZhadanRenDead"); }
    std::vector<std::string> deaths;
};

class AnimationEventTest : public UnitFixture {
protected:
    // The clip-event receiver of a bound unit's model, bound to its behaviour.
    AnimationEvent* Receiver(const PlayBase& unit) {
        // The model must already carry the component. The receiver holds the behaviour through a
        // weak reference, so the unit has to stay alive for events to reach it.
        auto* events = unit.GetObj()->GetComponent<AnimationEvent>();
        events->setMessage(unit.playtype);
        return events;
    }
    // The behaviour is bound to the model first and linked to its monster last, since the monster
    // needs both the model and the behaviour to be constructed.
    std::shared_ptr<RecordingMonster> MonsterWithEvents(
        MonterArmyType type, const std::shared_ptr<RecordingMonsterBehaviour>& behaviour) {
        GameObject* obj = GameObject::Create("monster");
        obj->AddComponent<AnimationEvent>()->setMessageMonter(behaviour);
        auto monter = std::make_shared<RecordingMonster>(0, type, obj, behaviour, 1.0f, false);
        behaviour->monterBase = monter;
        return monter;
    }
};

// Units and monsters answer to different event names, except for PlayMonterJitui, which both
// share. That one calls no recorded method; it turns beatBack into charge, which is why both are
// put into beatBack beforehand.
TEST_F(AnimationEventTest, EveryClipEventReachesTheBoundBehaviourWhileABattleRuns) {
    auto unit = Unit(ArmyType::eArmySword_1);
    GameObject* model = unit->GetObj();
    Receiver(*unit);
    RecordingBehaviour& behaviour = Recorder(*unit);
    EXPECT_TRUE(model->SendMessage("Shout"));
    EXPECT_TRUE(model->SendMessage("NewShout"));
    EXPECT_EQ(behaviour.hitMoments, 1);
    EXPECT_EQ(behaviour.attackEnds, 1);
    unit->stateType = PlayStateType::beatBack;
    model->SendMessage("PlayMonterJitui");
    EXPECT_EQ(unit->stateType, PlayStateType::charge);

    auto monsterBehaviour = std::make_shared<RecordingMonsterBehaviour>();
    auto monster = MonsterWithEvents(MonterArmyType::eArmySword_1, monsterBehaviour);
    monster->stateType = PlayStateType::beatBack;
    for (const char* event :
         {"ShoutMonter", "NewMonterShout", "MonterAttackEnd", "EventStart", "PlayMonterJitui"})
        monster->GetObj()->SendMessage(event);
    EXPECT_EQ(monsterBehaviour->calls,
              (std::vector<std::string>{"EventGamePlay", "EventEnd", "EventAttackEnd", "StartEvent"}));
    EXPECT_EQ(monster->stateType, PlayStateType::charge);
}

// The same event removes a unit from the battle's list but asks a monster for one of two deaths,
// chosen by its army type: eArmyBoss_ZhaDanRen_9 gets ZhadanRenDead, the sword type MonterDead.
TEST_F(AnimationEventTest, TheDeathClipEndsAUnitOrAMonsterByItsKind) {
    auto unit = Unit(ArmyType::eArmySword_1);
    Receiver(*unit);
    unit->GetObj()->SendMessage("PlayMontrDead");
    EXPECT_TRUE(Mode().playBaseList.empty()) << "the unit's PlayDead removed it";

    for (const MonterArmyType type : {MonterArmyType::eArmySword_1, MonterArmyType::eArmyBoss_ZhaDanRen_9}) {
        auto monster = MonsterWithEvents(type, std::make_shared<RecordingMonsterBehaviour>());
        monster->GetObj()->SendMessage("PlayMontrDead");
        const char* expected = type == MonterArmyType::eArmyBoss_ZhaDanRen_9 ? "ZhadanRenDead" : "MonterDead";
        EXPECT_EQ(monster->deaths, (std::vector<std::string>{expected}));
    }
}

// The type set on the receiver decides which event fires AttackCall: type 1 answers Shout, type 2
// answers ShoutMonter, and type 0 answers with its behaviour instead. Both bows get both events,
// so a count of 1 also shows that the other side's event was ignored.
TEST_F(AnimationEventTest, OnlyATowersBowCallsTheShotAndNothingIsCalledOnceTheBattleStops) {
    auto unit = Unit(ArmyType::eArmyShooter_2);
    AnimationEvent* unitEvents = Receiver(*unit);
    GameObject* playerBow = GameObject::Create("bow");
    auto* playerTower = playerBow->AddComponent<AnimationEvent>();
    GameObject* enemyBow = GameObject::Create("bow_enemy");
    auto* enemyTower = enemyBow->AddComponent<AnimationEvent>();
    int unitShots = 0;
    int playerShots = 0;
    int enemyShots = 0;
    unitEvents->AttackCall = [&] { ++unitShots; };
    playerTower->setType(1);
    playerTower->AttackCall = [&] { ++playerShots; };
    enemyTower->setType(2);
    enemyTower->AttackCall = [&] { ++enemyShots; };
    EXPECT_EQ(playerTower->GetType(), 1);

    unit->GetObj()->SendMessage("Shout");
    playerBow->SendMessage("Shout");
    playerBow->SendMessage("ShoutMonter");
    enemyBow->SendMessage("ShoutMonter");
    enemyBow->SendMessage("Shout");
    EXPECT_EQ(unitShots, 0) << "a unit's model is type 0";
    EXPECT_EQ(playerShots, 1);
    EXPECT_EQ(enemyShots, 1);
    EXPECT_EQ(Recorder(*unit).hitMoments, 1);

    Battle().isGaming = false;
    // The effect is hidden first, so that it would become visible if the Dead event still got
    // through with the battle stopped.
    Child(*unit, "eff_dead")->SetActive(false);
    for (const char* event : {"Shout", "NewShout", "PlayMonterJitui", "PlayMontrDead", "Dead", "GameFlase"})
        unit->GetObj()->SendMessage(event);
    playerBow->SendMessage("Shout");
    enemyBow->SendMessage("ShoutMonter");
    EXPECT_EQ(playerShots, 1);
    EXPECT_EQ(enemyShots, 1);
    EXPECT_EQ(Recorder(*unit).hitMoments, 1);
    EXPECT_EQ(Recorder(*unit).attackEnds, 0);
    EXPECT_EQ(Mode().playBaseList.size(), 1u);
    EXPECT_TRUE(unit->GetObj()->ActiveSelf());
    EXPECT_FALSE(Child(*unit, "eff_dead")->ActiveSelf());

    auto other = std::make_shared<RecordingBehaviour>();
    unitEvents->setMessage(other);
    EXPECT_NE(unitEvents->_playtype.lock(), other) << "no binding while no battle runs";
}

// The death clip works in two steps: Dead shows the effect on the model, then GameFlase hides the
// model, moves it from z 30 to z 80 and hands it back.
TEST_F(AnimationEventTest, DeadShowsTheDeathEffectAndGameFlaseReturnsTheModelToZEighty) {
    auto unit = Unit(ArmyType::eArmyMill_5, 30.0f);
    GameObject* model = unit->GetObj();
    model->SendMessage("Dead");
    EXPECT_TRUE(Child(*unit, "eff_dead")->ActiveSelf());
    model->SendMessage("GameFlase");
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_EQ(model->GetTransform()->Position(), (Vector3{0.0f, 0.0f, 80.0f}));
    // Spawning comes last because it takes the model out of the pool again, which would upset the
    // checks on its hidden state.
    EXPECT_EQ(PoolManager::Instance()->Spawn(model_.get()), model) << "it is back in its pool";
}

}  // namespace

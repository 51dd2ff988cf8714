/*
 * Drives a single agent through the navigation stage of the world and checks its position,
 * velocity and path state after a known number of frames. The fixture fixes speed and step so that
 * a full step is 0.5 units, and the expected positions follow from counting steps. Orders given
 * between frames take effect when the next frame runs, except for Warp, which moves the agent at
 * once. The last tests leave the fixture and cover how the system is installed in the world and
 * how an agent is loaded from JSON.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallNavigation();
        walker = GameObject::Create("Walker");
        agent = walker->AddComponent<NavMeshAgent>();
        agent->SetSpeed(5.0f);
        // At speed 5 a step of 0.1 s covers 0.5 units.
        World::Current().SetFixedStep(0.1);
    }

    Vector3 Position() const { return walker->GetTransform()->Position(); }

    GameObject* walker = nullptr;
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavMeshAgentTest, WalksAtItsSpeedAndSettlesExactlyOnTheDestination) {
    walker->GetTransform()->SetPosition({0, 0, 6});
    // The way is 5.75 units: eleven full steps to z = 0.5, and half a step for the rest.
    ASSERT_TRUE(agent->SetDestination({0, 0, 0.25f}));

    World::Current().RunFrames(1);
    EXPECT_NEAR(Position().z, 5.5f, 1e-5f);
    EXPECT_NEAR(agent->Velocity().z, -5.0f, 1e-4f);
    EXPECT_NEAR(agent->RemainingDistance(), 5.25f, 1e-5f);
    EXPECT_FALSE(agent->HasArrived());

    World::Current().RunFrames(10);
    EXPECT_NEAR(Position().z, 0.5f, 1e-5f);
    // The last step is the quarter unit that is left: it lands on the destination, not beyond it.
    World::Current().RunFrames(1);
    EXPECT_EQ(Position().z, 0.25f);
    EXPECT_EQ(Position().x, 0.0f);
    EXPECT_TRUE(agent->HasArrived());
    // Velocity is checked one frame after the landing, when the agent has had a step with nothing
    // left to walk.
    World::Current().RunFrames(1);
    EXPECT_EQ(Position().z, 0.25f);
    EXPECT_EQ(agent->Velocity().SqrMagnitude(), 0.0f);
}

// The destination is 5 higher than the agent, yet the step along x is the full 0.5. Height takes
// no part in the distance; were it counted, the step would come out at about 0.26. The agent also
// faces its direction after this single frame.
TEST_F(NavMeshAgentTest, KeepsItsHeightAndTurnsTowardWhereItWalks) {
    walker->GetTransform()->SetPosition({0, 2, 0});
    agent->SetDestination({3, 7, 0});
    World::Current().RunFrames(1);
    EXPECT_EQ(Position().y, 2.0f);
    EXPECT_NEAR(Position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(walker->GetTransform()->Forward().x, 1.0f, 1e-4f);
}

// Ten seconds at speed 5 are worth 50 units for a way of 1, so the step has to be cut to what is
// left. The second long step shows that the agent does not set off again.
TEST_F(NavMeshAgentTest, LandsOnItsDestinationInOneLongFrameWithoutOvershooting) {
    Time::Reset();
    agent->SetDestination({0, 0, 1});
    World::Current().Step(10.0);
    EXPECT_EQ(Position().z, 1.0f);
    World::Current().Step(10.0);
    EXPECT_EQ(Position().z, 1.0f);
}

TEST_F(NavMeshAgentTest, StopsAtTheStoppingDistance) {
    agent->SetStoppingDistance(0.5f);
    agent->SetDestination({0, 0, 2});
    World::Current().RunFrames(20);
    // 2 less the stopping distance of 0.5, reached after three steps. Stopping short in this way
    // counts as having arrived.
    EXPECT_NEAR(Position().z, 1.5f, 1e-5f);
    EXPECT_TRUE(agent->HasArrived());
}

TEST_F(NavMeshAgentTest, GathersSpeedAtItsAcceleration) {
    agent->SetAcceleration(10.0f);
    agent->SetDestination({0, 0, 10});
    World::Current().RunFrames(1);
    // The speed grows before the move, so the first step already uses 1 unit/s.
    EXPECT_NEAR(Position().z, 0.1f, 1e-5f);  // 1 unit/s after the first 0.1 s
    World::Current().RunFrames(10);
    // Full speed is reached in the fifth frame and not exceeded after it. By the eleventh the
    // agent has come 4.5 of its 10 units, so it is still walking when its velocity is read.
    EXPECT_NEAR(agent->Velocity().z, 5.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, StandsStillAndIgnoresOrdersWhileDisabled) {
    agent->SetDestination({0, 0, 10});
    World::Current().RunFrames(2);
    const float z = Position().z;

    agent->SetEnabled(false);
    World::Current().RunFrames(5);
    EXPECT_EQ(Position().z, z);
    EXPECT_FALSE(agent->IsOnNavMesh());
    // While disabled, orders are refused by their return value and leave the position alone.
    EXPECT_FALSE(agent->SetDestination({0, 0, -10}));
    EXPECT_FALSE(agent->Warp({4, 0, 4}));
    EXPECT_EQ(Position().z, z);

    // Turned back on, it waits for a new order: disabling dropped the old path.
    agent->SetEnabled(true);
    World::Current().RunFrames(3);
    EXPECT_EQ(Position().z, z);
    EXPECT_FALSE(agent->HasPath());
}

// Covers two ways of holding an agent. After reactivation it is given a new order, whereas a
// stopped agent keeps the one it has and walks on as soon as the stop is lifted.
TEST_F(NavMeshAgentTest, StandsStillOnAnInactiveObjectAndWhenStopped) {
    agent->SetDestination({0, 0, 10});
    walker->SetActive(false);
    World::Current().RunFrames(3);
    EXPECT_EQ(Position().z, 0.0f);

    walker->SetActive(true);
    agent->SetDestination({0, 0, 10});
    agent->SetIsStopped(true);
    World::Current().RunFrames(3);
    EXPECT_EQ(Position().z, 0.0f);
    agent->SetIsStopped(false);
    World::Current().RunFrames(1);
    EXPECT_NEAR(Position().z, 0.5f, 1e-5f);
}

// Two steps bring the agent to z = 1 before the script moves it to 8. The next step ends at 8.5,
// so it starts from the transform and not from a remembered position, and the path is kept.
TEST_F(NavMeshAgentTest, AdoptsAPositionSetByAScript) {
    agent->SetDestination({0, 0, 10});
    World::Current().RunFrames(2);
    walker->GetTransform()->SetPosition({0, 0, 8});
    World::Current().RunFrames(1);
    EXPECT_NEAR(Position().z, 8.5f, 1e-5f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsThePath) {
    agent->SetDestination({0, 0, 10});
    ASSERT_TRUE(agent->Warp({2, 0, 3}));
    // Two frames with the old order still in force would carry the agent away from (2, 3).
    World::Current().RunFrames(2);
    EXPECT_EQ(Position().x, 2.0f);
    EXPECT_EQ(Position().z, 3.0f);
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, ASpeedChangedWhileWalkingCountsFromTheNextStep) {
    agent->SetDestination({0, 0, 10});
    World::Current().RunFrames(1);
    agent->SetSpeed(1.0f);
    World::Current().RunFrames(1);
    // 0.5 from the first step and 0.1 from the second.
    EXPECT_NEAR(Position().z, 0.6f, 1e-5f);
}

TEST_F(NavMeshAgentTest, DestroyedAgentsLeaveTheSystem) {
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<NavMeshAgent>()->SetDestination({0, 0, 3});
    // The fixture's own agent is the other one counted.
    EXPECT_EQ(NavigationSystem::Instance().AgentCount(), 2u);
    Object::DestroyImmediate(other);
    EXPECT_EQ(NavigationSystem::Instance().AgentCount(), 1u);
    // Stepping on after the removal would bring out a pointer to the destroyed agent left in the
    // system.
    World::Current().RunFrames(2);
}

// Records the order in which the stage's systems ran.
class RecordingSystem final : public FrameSystem {
public:
    void Advance() override { ++runs; }
    int runs = 0;
};

TEST(NavigationInstall, TakesTheNavigationStageAndLeavesTheTriggerStageAlone) {
    RecordingSystem triggers;
    // Attached before the installation, so that an install that took this stage too would displace
    // it.
    World::Current().Attach(FrameStage::Triggers, &triggers);
    InstallNavigation();
    // Installing twice must leave the same single system in place.
    InstallNavigation();
    EXPECT_EQ(World::Current().SystemAt(FrameStage::Navigation), &NavigationSystem::Instance());
    EXPECT_EQ(World::Current().SystemAt(FrameStage::Triggers), &triggers);
    World::Current().RunFrames(2);
    EXPECT_EQ(triggers.runs, 2);
    // The world holds a plain pointer to a local object, so it has to be detached before the test
    // returns.
    World::Current().Attach(FrameStage::Triggers, nullptr);
}

// Loads settings from JSON without a world or a game object. The negative acceleration is raised
// to 0, and the clone must keep loaded values, including a switch that was turned off.
TEST(NavComponents, AnAgentReadFromAPrefabKeepsItsSettings) {
    RegisterNavComponents();
    const auto made = ComponentRegistry::Create("NavMeshAgent");
    ASSERT_NE(made, nullptr);
    auto* agent = dynamic_cast<NavMeshAgent*>(made.get());
    ASSERT_NE(agent, nullptr);
    agent->LoadFields(nlohmann::json::parse(R"({"speed": 5, "stoppingDistance": 0.2, "acceleration": -3,
                                                "updateRotation": false, "obstacleAvoidance": false,
                                                "enabled": false})"),
                      LoadContext{"unit.json", "Unit"});
    EXPECT_EQ(agent->Speed(), 5.0f);
    EXPECT_EQ(agent->StoppingDistance(), 0.2f);
    EXPECT_EQ(agent->Acceleration(), 0.0f);
    EXPECT_FALSE(agent->UpdateRotation());
    EXPECT_FALSE(agent->ObstacleAvoidance());
    EXPECT_FALSE(agent->Enabled());
    const auto copy = agent->Clone();
    EXPECT_EQ(dynamic_cast<NavMeshAgent*>(copy.get())->Speed(), 5.0f);
    EXPECT_FALSE(dynamic_cast<NavMeshAgent*>(copy.get())->ObstacleAvoidance());
}

}  // namespace

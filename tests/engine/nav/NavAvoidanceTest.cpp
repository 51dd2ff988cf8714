/*
 * Places agents and obstacles in a live world, advances it frame by frame and checks where the
 * agents end up and how near they came to anything on the way. A test sets up its objects, gives
 * destinations, calls RunFrames and reads the transforms back. Clearances are measured on the
 * ground plane with a small tolerance, while arrival points are often compared exactly, because an
 * agent should land on its destination and not just near it. Tests that loop over cases destroy
 * their objects after a pass, since a leftover would stand in the way of the next. The prefab and
 * footprint tests at the end step no frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Leaves y out, so two positions with the same x and z are 0 apart whatever their heights.
float Ground(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Agents of radius 0.5 at speed 2 on a ground stepped 20 times a second.
class NavAvoidanceTest : public ::testing::Test {
protected:
    // The fixed step of 0.05 s at speed 2 makes 0.1 units a step, and the frame counts in the
    // tests rest on that figure.
    void SetUp() override {
        InstallNavigation();
        World::Current().SetFixedStep(0.05);
    }

    // The agent has no destination yet, so it stands where it is put until a test sends it off.
    // Two agents made here are clear of each other at 1.0 between centres, the sum of their radii.
    static NavMeshAgent* Agent(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(2.0f);
        agent->SetRadius(0.5f);
        return agent;
    }
    // Shape, radius and size stay at the component's defaults; a test whose numbers depend on them
    // sets them itself.
    static NavMeshObstacle* Obstacle(const Vector3& at) {
        GameObject* go = GameObject::Create("Post");
        go->GetTransform()->SetPosition(at);
        return go->AddComponent<NavMeshObstacle>();
    }
    static Vector3 At(const Component* c) { return c->GetTransform()->Position(); }
};

}  // namespace

// Samples the distance between the two agents after each frame, so a brief overlap in the middle
// of the crossing fails the test even if both end up in the right place.
TEST_F(NavAvoidanceTest, AgentsCrossingKeepTheirRadiiApartAndStillArriveExactly) {
    struct Case {
        const char* what;
        Vector3 aFrom, aTo, bFrom, bTo;
    };
    const std::vector<Case> cases = {
        {"head on", {-4, 0, 0}, {4, 0, 0}, {4, 0, 0}, {-4, 0, 0}},
        {"head on, a little off the line", {-4, 0, 0.2f}, {4, 0, 0.2f}, {4, 0, 0}, {-4, 0, 0}},
        {"across each other's path", {-4, 0, 0}, {4, 0, 0}, {0, 0, -4}, {0, 0, 4}},
        {"one catching up with a slower one", {-4, 0, 0}, {4, 0, 0}, {-2.5f, 0, 0}, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshAgent* a = Agent("A", c.aFrom);
        NavMeshAgent* b = Agent("B", c.bFrom);
        // The slower agent needs 11 s for its 5.5 units, which is 220 frames. The faster one would
        // be done after 80 frames on a free path, so it has to get past on the way.
        if (std::string(c.what).starts_with("one catching")) b->SetSpeed(0.5f);
        ASSERT_TRUE(a->SetDestination(c.aTo));
        ASSERT_TRUE(b->SetDestination(c.bTo));
        float closest = 100.0f;
        // The cap of 400 frames is 20 s of game time. Agents that block each other for good
        // therefore end the loop and fail the position checks below, instead of hanging the test.
        for (int frame = 0; frame < 400 && !(a->HasArrived() && b->HasArrived()); ++frame) {
            World::Current().RunFrames(1);
            closest = std::min(closest, Ground(At(a), At(b)));
        }
        // Both radii are 0.5, so centres closer than 1.0 would mean overlap; 0.01 is allowed for
        // rounding and for the discrete steps.
        EXPECT_GE(closest, 1.0f - 0.01f) << "the two radii";
        EXPECT_EQ(At(a).x, c.aTo.x);
        EXPECT_EQ(At(a).z, c.aTo.z);
        EXPECT_EQ(At(b).x, c.bTo.x);
        EXPECT_EQ(At(b).z, c.bTo.z);
        Object::DestroyImmediate(a->GetGameObject());
        Object::DestroyImmediate(b->GetGameObject());
    }
}

TEST_F(NavAvoidanceTest, AnAgentWalksRoundAnEnabledObstacleAndThroughItsSpotOnceItIsDisabled) {
    struct Case {
        const char* what;
        NavMeshObstacle::Shape shape;
    };
    for (const Case& c :
         {Case{"a post", NavMeshObstacle::Shape::Capsule}, Case{"a box", NavMeshObstacle::Shape::Box}}) {
        SCOPED_TRACE(c.what);
        NavMeshObstacle* obstacle = Obstacle({0, 0, 0});
        // Radius and size are both set for either shape, and the shape decides which one counts:
        // the post is a disc of radius 1, the box reaches 1.5 along x and 0.5 along z from its
        // centre.
        obstacle->SetShape(c.shape);
        obstacle->SetRadius(1.0f);
        obstacle->SetSize({3.0f, 1.0f, 1.0f});
        NavMeshAgent* agent = Agent("Walker", {0, 0, -4});
        ASSERT_TRUE(agent->SetDestination({0, 0, 4}));
        float closest = 100.0f;
        float widest = 0.0f;
        for (int frame = 0; frame < 400 && !agent->HasArrived(); ++frame) {
            World::Current().RunFrames(1);
            NavFootprint::Point normal;
            // Distance runs from the agent's centre to the obstacle's edge and is negative inside,
            // so keeping clear means staying at or above the agent's own radius of 0.5. The normal
            // is an output the test has no use for.
            closest = std::min(closest, obstacle->Footprint().Distance({At(agent).x, At(agent).z}, normal));
            widest = std::max(widest, std::abs(At(agent).x));
        }
        EXPECT_GE(closest, 0.5f - 0.01f) << "its radius clear of the obstacle";
        // A deliberately loose bound. Passing the post at z = 0 with a clearance of 0.5 takes the
        // agent out to about x = 1.5, and passing the end of the box to about 2.0.
        EXPECT_GT(widest, 0.9f) << "it went round";
        EXPECT_EQ(At(agent).x, 0.0f);
        EXPECT_EQ(At(agent).z, 4.0f);

        // The obstacle stays in the world and is only switched off, so the way back shows that a
        // disabled one no longer bends the path.
        obstacle->SetEnabled(false);
        ASSERT_TRUE(agent->SetDestination({0, 0, -4}));
        World::Current().RunFrames(40);  // 4 units at 2 a second, 20 steps a second
        EXPECT_NEAR(At(agent).z, 0.0f, 1e-4f) << "straight through the spot";
        EXPECT_EQ(At(agent).x, 0.0f);
        // The 4 units left take 40 steps; the 10 spare ones show that the agent stays on its
        // destination.
        World::Current().RunFrames(50);
        EXPECT_EQ(At(agent).z, -4.0f);
        EXPECT_EQ(At(agent).x, 0.0f);
        Object::DestroyImmediate(agent->GetGameObject());
        Object::DestroyImmediate(obstacle->GetGameObject());
    }
}

// A fence of boxes side by side, each gap narrower than the agent: it walks along the whole fence one
// way, round its end and on to its destination behind it, from in front of a box and of a gap alike.
TEST_F(NavAvoidanceTest, AnAgentWalksAlongARowOfBoxesRoundItsEndAndOnBehindIt) {
    // The boxes are 0.95 wide and 1 apart, which leaves gaps of 0.05 centred on the half units. So
    // 0 and 1.1 start in front of a box, 0.5 and -2.5 in front of a gap.
    for (const float fromX : {0.0f, 0.5f, 1.1f, -2.5f}) {
        SCOPED_TRACE(fromX);
        std::vector<NavMeshObstacle*> fence;
        for (int i = -3; i <= 3; ++i) {
            NavMeshObstacle* box = Obstacle({static_cast<float>(i), 0, 0});
            box->SetShape(NavMeshObstacle::Shape::Box);
            box->SetSize({0.95f, 1.0f, 0.5f});
            fence.push_back(box);
        }
        NavMeshAgent* agent = Agent("Walker", {fromX, 0, -2});
        // Replaces the helper's 0.5. Even at a width of 0.24 the agent cannot fit through a gap of
        // 0.05, so the way leads past an end of the fence, at x = 3.475 or -3.475.
        agent->SetRadius(0.12f);
        ASSERT_TRUE(agent->SetDestination({0, 0, 3}));
        float closest = 100.0f;
        for (int frame = 0; frame < 400 && !agent->HasArrived(); ++frame) {
            World::Current().RunFrames(1);
            // The nearest box changes as the agent walks along, so the whole fence is measured
            // after each frame.
            for (const NavMeshObstacle* box : fence) {
                NavFootprint::Point normal;
                closest = std::min(closest, box->Footprint().Distance({At(agent).x, At(agent).z}, normal));
            }
        }
        EXPECT_GE(closest, 0.12f - 0.01f) << "its radius clear of every box";
        EXPECT_EQ(At(agent).x, 0.0f);
        EXPECT_EQ(At(agent).z, 3.0f);
        Object::DestroyImmediate(agent->GetGameObject());
        for (NavMeshObstacle* box : fence)
            Object::DestroyImmediate(box->GetGameObject());
    }
}

// The walker is sent to a point 0.3 from the centre of a standing agent, where the two would
// overlap. It has to stop short without reporting arrival, and keep its order so that it can
// finish once the place is free.
TEST_F(NavAvoidanceTest, AnAgentWhoseDestinationIsTakenWaitsAgainstWhatTakesIt) {
    NavMeshAgent* standing = Agent("Standing", {0, 0, 0});
    NavMeshAgent* walker = Agent("Walker", {0, 0, -4});
    ASSERT_TRUE(walker->SetDestination({0, 0, 0.3f}));
    World::Current().RunFrames(100);
    // A hundred frames are enough for 10 units, far more than the 3 up to contact, so the walker
    // has settled by now. The exact comparison 20 frames later would catch even a slow drift.
    const Vector3 waited = At(walker);
    World::Current().RunFrames(20);
    EXPECT_EQ(At(walker), waited) << "it does not circle";
    // The tolerance is slightly more than one step of 0.1, so the walker may stop up to a step
    // before touching.
    EXPECT_NEAR(Ground(At(walker), At(standing)), 1.0f, 0.11f);
    EXPECT_EQ(At(standing), (Vector3{0, 0, 0})) << "a standing agent is walked round, not pushed";
    EXPECT_FALSE(walker->HasArrived());

    standing->SetEnabled(false);
    // From contact about 1.3 units are left, 13 of these 30 steps; no new order is given.
    World::Current().RunFrames(30);
    EXPECT_EQ(At(walker).z, 0.3f) << "off the ground it takes no room";
    EXPECT_EQ(At(walker).x, 0.0f);
}

// A destination a fixed obstacle covers is out of reach: the agent goes to the nearest point clear of
// the obstacle and arrives there, instead of waiting against it for good; once the obstacle is gone it
// goes on to where it was sent.
TEST_F(NavAvoidanceTest, AnAgentSentIntoAnObstacleArrivesAtItsNearestClearPoint) {
    struct Case {
        const char* what;
        NavMeshObstacle::Shape shape;
        Vector3 target;
        Vector3 clear;
    };
    // The box reaches 0.5 along z and the agent needs another 0.5, so the nearest clear point is
    // at z = -1.0. In both cases the target lies on the walker's side of the centre, which makes
    // that side the nearest way out.
    const std::vector<Case> cases = {
        // A post of radius 1 at the origin, the agent of radius 0.5: clear at 1.5 from its centre.
        {"a post, the target beside its centre",
         NavMeshObstacle::Shape::Capsule,
         {0, 0, -0.4f},
         {0, 0, -1.5f}},
        {"a box, the target inside its near face", NavMeshObstacle::Shape::Box, {0, 0, -0.3f}, {0, 0, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshObstacle* obstacle = Obstacle({0, 0, 0});
        obstacle->SetShape(c.shape);
        obstacle->SetRadius(1.0f);
        obstacle->SetSize({3.0f, 1.0f, 1.0f});
        NavMeshAgent* agent = Agent("Walker", {0, 0, -4});
        ASSERT_TRUE(agent->SetDestination(c.target));
        for (int frame = 0; frame < 200 && !agent->HasArrived(); ++frame)
            World::Current().RunFrames(1);
        // Here the agent counts as arrived, unlike one waiting against another agent, and
        // Destination() gives the clear point and not the one that was asked for.
        EXPECT_TRUE(agent->HasArrived());
        EXPECT_NEAR(At(agent).x, c.clear.x, 1e-4f);
        EXPECT_NEAR(At(agent).z, c.clear.z, 1e-4f);
        EXPECT_NEAR(Ground(agent->Destination(), c.clear), 0.0f, 1e-4f)
            << "where it stands is its destination";

        obstacle->SetEnabled(false);
        // The original target has to survive the arrival, as no second SetDestination is made. It
        // is at most 1.1 units away, 11 steps of the 40.
        World::Current().RunFrames(40);
        EXPECT_EQ(At(agent).x, c.target.x);
        EXPECT_EQ(At(agent).z, c.target.z);
        Object::DestroyImmediate(agent->GetGameObject());
        Object::DestroyImmediate(obstacle->GetGameObject());
    }
}

// The straight line runs through an obstacle at the origin and a standing agent at z = 2. With
// avoidance off the walker ignores both, and the standing agent is not pushed aside.
TEST_F(NavAvoidanceTest, AnAgentWithoutAvoidanceWalksStraightThrough) {
    Obstacle({0, 0, 0});
    NavMeshAgent* other = Agent("Other", {0, 0, 2});
    NavMeshAgent* walker = Agent("Walker", {0, 0, -4});
    walker->SetObstacleAvoidance(false);
    ASSERT_TRUE(walker->SetDestination({0, 0, 4}));
    // Checking x in each frame catches a swerve that is made good again before the end. The 8
    // units take 80 steps, which leaves 10 to spare.
    for (int frame = 0; frame < 90; ++frame) {
        World::Current().RunFrames(1);
        EXPECT_EQ(At(walker).x, 0.0f);
    }
    EXPECT_EQ(At(walker).z, 4.0f);
    EXPECT_EQ(At(other), (Vector3{0, 0, 2}));
}

// Runs one crowded crossing twice and asks for identical end positions, without tolerance.
// Anything in the avoidance that depended on addresses, randomness or leftovers of an earlier run
// could show up here.
TEST_F(NavAvoidanceTest, WalksTheSameWayEveryRun) {
    const auto walk = [] {
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 6; ++i) {
            // Even agents start on the left, odd ones on the right. Neighbours on a side are 0.8
            // apart, less than their two radii, so the crowd starts out already too close.
            const float side = i % 2 == 0 ? -4.0f : 4.0f;
            agents.push_back(Agent("A" + std::to_string(i), {side, 0, static_cast<float>(i) * 0.4f}));
        }
        // Mirrors x and turns the order along z round: agent 0 goes from z = 0 to 1, agent 5 from
        // 2 to -1, so the paths cross. The targets are worked out from current positions and must
        // be set before any frame runs.
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({-At(agents[i]).x, 0, 1.0f - At(agents[i]).z});
        World::Current().RunFrames(200);
        std::vector<Vector3> ends;
        for (NavMeshAgent* agent : agents) {
            ends.push_back(At(agent));
            // The agents go before the lambda returns, so the second run does not meet those of
            // the first.
            Object::DestroyImmediate(agent->GetGameObject());
        }
        return ends;
    };
    EXPECT_EQ(walk(), walk());
}

TEST(NavComponents, AnObstacleReadFromAPrefabKeepsItsShapeAndLogsABadOne) {
    RegisterNavComponents();
    const auto made = ComponentRegistry::Create("NavMeshObstacle");
    auto* obstacle = dynamic_cast<NavMeshObstacle*>(made.get());
    ASSERT_NE(obstacle, nullptr);
    obstacle->LoadFields(nlohmann::json::parse(R"({"shape": "Box", "size": [2, 1, -3], "center": [0, 0, 1],
                                                   "radius": 2, "enabled": false})"),
                         LoadContext{"tower.json", "Tower"});
    EXPECT_EQ(obstacle->GetShape(), NavMeshObstacle::Shape::Box);
    // A negative extent is raised to 0, so the -3 along z ends as a flat side and not as an
    // inverted box.
    EXPECT_EQ(obstacle->Size(), (Vector3{2, 1, 0}));
    EXPECT_EQ(obstacle->Center(), (Vector3{0, 0, 1}));
    EXPECT_EQ(obstacle->Radius(), 2.0f);
    EXPECT_FALSE(obstacle->Enabled());
    // The clone has to carry the loaded values, here the size already raised to 0.
    const auto copy = made->Clone();
    EXPECT_EQ(dynamic_cast<NavMeshObstacle*>(copy.get())->Size(), (Vector3{2, 1, 0}));

    // The capture is created before the faulty load so that it hears the warning. An unknown shape
    // name leaves the shape as it was, Box from the first load, instead of falling back to a
    // default.
    LogCapture log;
    obstacle->LoadFields(nlohmann::json::parse(R"({"shape": "Cone"})"), LoadContext{"tower.json", "Tower"});
    EXPECT_EQ(obstacle->GetShape(), NavMeshObstacle::Shape::Box);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "shape"));
}

// Checks the signed distance to a footprint's edge, positive outside and negative inside, with a
// unit normal that points outward. Off the corner of the box, (5, 5) is (3, 4) beyond (2, 1),
// which gives 5 and the normal (0.6, 0.8). At the centre of a disc no direction is nearest, and
// the expected normal is +x.
TEST(NavFootprint, MeasuresFromTheEdgeOfADiscAndOfATurnedBox) {
    NavFootprint disc;
    disc.radius = 1.0f;
    NavFootprint box;
    box.box = true;
    box.half = {2.0f, 1.0f};
    NavFootprint turned = box;  // a quarter turn: its long side lies along z
    // The axes are the directions along which the two half extents are laid off. With the half
    // extent of 2 now along z, the point (0, 3) is 1 away, where the unturned box gives 2.
    turned.axisX = {0.0f, -1.0f};
    turned.axisZ = {1.0f, 0.0f};
    struct Case {
        const char* what;
        const NavFootprint* footprint;
        NavFootprint::Point p;
        float distance;
        NavFootprint::Point normal;
    };
    const std::vector<Case> cases = {
        {"outside a disc", &disc, {3, 0}, 2.0f, {1, 0}},
        {"inside a disc", &disc, {0, -0.5f}, -0.5f, {0, -1}},
        {"the disc's centre", &disc, {0, 0}, -1.0f, {1, 0}},
        {"beyond a box's long side", &box, {0, 3}, 2.0f, {0, 1}},
        {"off a box's corner", &box, {5, 5}, 5.0f, {0.6f, 0.8f}},
        {"inside a box, nearest its end", &box, {-1.8f, 0}, -0.2f, {-1, 0}},
        {"beyond a turned box's long side", &turned, {0, 3}, 1.0f, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavFootprint::Point normal;
        EXPECT_NEAR(c.footprint->Distance(c.p, normal), c.distance, 1e-5f);
        EXPECT_NEAR(normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(normal.z, c.normal.z, 1e-5f);
    }
}

TEST_F(NavAvoidanceTest, AnAgentCarriedByAnotherIsMetWhereItsCarrierTookIt) {
    // The carrier steps first and takes its rider 0.1 along x; the walker steps after them, towards the
    // rider, and must meet the rider where it is now, not where it stood when the frame began (there the
    // walker's straight step would still be clear, by 0.05).
    NavMeshAgent* carrier = Agent("Carrier", {0, 0, 0});
    // A carrier that turned towards +x would swing its child round with it; without rotation the
    // rider is only shifted, from x = 2 to 2.1.
    carrier->SetUpdateRotation(false);
    GameObject* riderObject = GameObject::Create("Rider", carrier->GetTransform());
    riderObject->GetTransform()->SetLocalPosition({2, 0, 0});
    // The rider gets no destination: what moves it is its parent's transform, not a step of its
    // own.
    auto* rider = riderObject->AddComponent<NavMeshAgent>();
    rider->SetRadius(0.5f);
    NavMeshAgent* walker = Agent("Walker", {3.15f, 0, 0});
    ASSERT_TRUE(carrier->SetDestination({10, 0, 0}));
    ASSERT_TRUE(walker->SetDestination({-10, 0, 0}));
    World::Current().RunFrames(1);
    EXPECT_FLOAT_EQ(At(rider).x, 2.1f);
    EXPECT_GE(Ground(At(walker), At(rider)), 1.0f - 1e-4f) << "the walker keeps clear of the rider";
    // From 3.15 a full step of 0.1 ends at 3.05, only 0.95 from the rider at 2.1.
    EXPECT_NE(At(walker).x, 3.05f) << "a straight step would end inside the rider";
    Object::DestroyImmediate(walker->GetGameObject());
    Object::DestroyImmediate(carrier->GetGameObject());
}

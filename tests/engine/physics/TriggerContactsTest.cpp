/*
 * Plays trigger contacts through whole frames and compares the hook calls, written as text, with
 * the expected list. A test places objects with HitBox and Shot, runs a step with Frame, and the
 * ContactRecorder on each object appends a line for the hooks it gets to one shared trace. The
 * order of the lines is therefore the order of delivery, and it is part of what the tests check. A
 * move made between two frames is seen as a sweep from the old position to the new one if the
 * mover has a body, which explains contacts that the end position alone would not give.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Script.h"
#include "engine/scene/Transform.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

// Writes "<own object> <hook> <other object>" for every contact hook; optional reactions to an enter.
class ContactRecorder : public Script {
    LANEKEEP_COMPONENT(ContactRecorder)

public:
    // One trace for the recorders of all objects, so that their lines interleave as the hooks were
    // called. The fixture owns the vector; while this is null, Add writes nothing.
    static inline Trace* trace = nullptr;
    std::function<void(ContactRecorder&, Collider*)> onEnter;

    void Start() override { Add("start"); }
    void Update() override { Add("update"); }
    void OnTriggerEnter(Collider* other) override {
        Add("enter " + other->GetGameObject()->Name());
        // The line is written before the reaction runs, so the enter is on record even if the
        // reaction destroys or switches off an object.
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider* other) override { Add("stay " + other->GetGameObject()->Name()); }
    void OnTriggerExit(Collider* other) override { Add("exit " + other->GetGameObject()->Name()); }

    bool recordFrames = false;  // start and update too

private:
    void Add(const std::string& what) {
        // Frame hooks are told apart by their text. A contact line cannot be mistaken for one,
        // since it goes on with the other object's name.
        const bool frameHook = what == "start" || what == "update";
        if (trace != nullptr && (!frameHook || recordFrames))
            trace->push_back(GetGameObject()->Name() + " " + what);
    }
};

// Moves its object by `velocity` units per second of game time.
class Mover : public Script {
    LANEKEEP_COMPONENT(Mover)

public:
    Vector3 velocity;
    void Update() override;
};

class TriggerContactsTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        ContactRecorder::trace = &trace;
    }
    // The static pointer outlives the fixture and its vector, so it must not be left pointing
    // there.
    void TearDown() override { ContactRecorder::trace = nullptr; }

    // A hit box: a trigger box without a body.
    GameObject* HitBox(const std::string& name, Vector3 position, Vector3 size = {1, 1, 1}) {
        // Pairs are delivered by instance id, and what is made first has the lower id, so the
        // order in which a test calls HitBox and Shot decides the order of its expected trace.
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        auto* box = go->AddComponent<BoxCollider>();
        // The size is the full edge length: the default 1 reaches 0.5 to each side of the
        // position.
        box->SetSize(size);
        box->SetTrigger(true);
        go->AddComponent<ContactRecorder>();
        return go;
    }

    // A shot: a solid ball, with a kinematic body unless told otherwise.
    GameObject* Shot(const std::string& name, Vector3 position, float radius = 0.1f, bool body = true) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        if (body) go->AddComponent<Rigidbody>();
        go->AddComponent<ContactRecorder>();
        return go;
    }

    // The trace of the next frame.
    Trace Frame() {
        // Clearing first leaves this frame's lines alone in the result. Lines from a direct
        // RunFrames call stay in the trace until the next clear.
        trace.clear();
        RunFrames(1);
        return trace;
    }

    Trace trace;
};

// Update comes after the trigger step of the same frame, so a move made here is first seen by the
// step of the next frame.
void Mover::Update() {
    GetTransform()->SetPosition(GetTransform()->Position() + velocity * Time::DeltaTime());
}

}  // namespace

TEST_F(TriggerContactsTest, ReportsEnterStayAndExitToBothSidesOverFrames) {
    HitBox("Box", {0, 0, 0});
    GameObject* shot = Shot("Shot", {0, 0, -3});
    EXPECT_EQ(Frame(), Trace{});

    // The ball now reaches z = -0.45, which is 0.05 inside the box face at -0.5.
    shot->GetTransform()->SetPosition({0, 0, -0.55f});
    EXPECT_EQ(Frame(), (Trace{"Box enter Shot", "Shot enter Box"}));
    EXPECT_EQ(Frame(), (Trace{"Box stay Shot", "Shot stay Box"}));
    // One contact stands for the pair, though both sides are told of it.
    EXPECT_EQ(PhysicsSystem::Instance().ContactCount(), 1u);

    // Leaving sideways: the step that carries it out still sweeps through the box, the next one ends it.
    shot->GetTransform()->SetPosition({3, 0, -0.55f});
    EXPECT_EQ(Frame(), (Trace{"Box stay Shot", "Shot stay Box"}));
    EXPECT_EQ(Frame(), (Trace{"Box exit Shot", "Shot exit Box"}));
    EXPECT_EQ(Frame(), Trace{});
    EXPECT_EQ(PhysicsSystem::Instance().ContactCount(), 0u);
}

TEST_F(TriggerContactsTest, DeliversInTheOrderOfThePairsInstanceIdsWhateverTheEnableOrder) {
    // A braced list is evaluated from left to right, so the ids rise in the order S1, B1, B2, S2.
    std::vector<GameObject*> made = {Shot("S1", {0, 0, 0}), HitBox("B1", {0, 0, 0.5f}),
                                     HitBox("B2", {0, 0, -0.5f}), Shot("S2", {0, 0, 1})};
    for (GameObject* go : made)
        go->SetActive(false);
    // Switching on from the back makes the enable order the reverse of the id order, so the two
    // cannot be confused in the trace.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        (*it)->SetActive(true);
    // Pairs are sorted by their lower id, then by the higher one, and the side with the lower id
    // hears first. B1 and B2 also touch, at z = 0, but neither has a body; S1 and S2 are both
    // solid.
    EXPECT_EQ(Frame(), (Trace{"S1 enter B1", "B1 enter S1", "S1 enter B2", "B2 enter S1", "B1 enter S2",
                              "S2 enter B1"}));
}

TEST_F(TriggerContactsTest, ComesAfterTheNewScriptsStartAndBeforeTheirUpdate) {
    GameObject* box = HitBox("Box", {0, 0, 0});
    GameObject* shot = Shot("Shot", {0, 0, 0});
    box->GetComponent<ContactRecorder>()->recordFrames = true;
    shot->GetComponent<ContactRecorder>()->recordFrames = true;
    // An enter hook can thus rely on what its script set up in Start, even in the object's first
    // frame.
    EXPECT_EQ(Frame(), (Trace{"Box start", "Shot start", "Box enter Shot", "Shot enter Box", "Box update",
                              "Shot update"}));
}

namespace {

struct RuleCase {
    std::string name;
    bool aTrigger;
    bool aBody;
    bool bTrigger;
    bool bBody;
    bool contact;
};

// The last three cases each lack one of the two needs: the first two of them have no body, the
// third has no trigger.
const std::vector<RuleCase> kRuleCases = {
    {"TriggerAndBodiedSolid", true, false, false, true, true},
    {"BodiedTriggerAndSolid", true, true, false, false, true},
    {"TriggerAndBodiedTrigger", true, false, true, true, true},
    {"BodiedTriggers", true, true, true, true, true},
    {"TriggerAndSolidWithoutBodies", true, false, false, false, false},
    {"TriggersWithoutBodies", true, false, true, false, false},
    {"BodiedSolids", false, true, false, true, false},
};

// TriggerContactsTest is already a gtest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ContactRule : public TriggerContactsTest, public ::testing::WithParamInterface<RuleCase> {};

}  // namespace

TEST_P(ContactRule, NeedsATriggerAndABodyOnEitherSide) {
    const RuleCase& c = GetParam();
    // Both objects stay at the position they are created with, so their spheres coincide and only
    // the flags decide. A is made first and so opens the pair.
    for (const auto& [name, trigger, body] :
         {std::tuple{"A", c.aTrigger, c.aBody}, std::tuple{"B", c.bTrigger, c.bBody}}) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<SphereCollider>()->SetTrigger(trigger);
        if (body) go->AddComponent<Rigidbody>();
        go->AddComponent<ContactRecorder>();
    }
    EXPECT_EQ(Frame(), (c.contact ? Trace{"A enter B", "B enter A"} : Trace{}));
}

// The case name is used unchanged as the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pairs, ContactRule, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& param) { return param.param.name; });

TEST_F(TriggerContactsTest, CollidersOfOneObjectOrOneBodyNeverMeetEachOther) {
    GameObject* shot = Shot("Shot", {0, 0, 0});
    auto* ownTrigger = shot->AddComponent<SphereCollider>();
    ownTrigger->SetTrigger(true);
    // The part has no body of its own and counts as belonging to the body of the shot above it.
    GameObject* part = GameObject::Create("Part", shot->GetTransform());
    part->AddComponent<BoxCollider>()->SetTrigger(true);
    part->AddComponent<ContactRecorder>();
    EXPECT_EQ(Frame(), Trace{});

    // A hit box meets each of them: the box was made last, so every pair opens with the shot's side.
    HitBox("Box", {0, 0, 0});
    // Contacts are kept per pair of colliders, not of objects: the shot's ball and its own trigger
    // each meet the box, so the same two lines come twice.
    EXPECT_EQ(Frame(), (Trace{"Shot enter Box", "Box enter Shot", "Shot enter Box", "Box enter Shot",
                              "Part enter Box", "Box enter Part"}));
}

TEST_F(TriggerContactsTest, FollowsTheLayerCollisionMatrix) {
    GameObject* box = HitBox("Box", {0, 0, 0});
    GameObject* shot = Shot("Shot", {0, 0, 0});
    box->SetLayer(8);
    shot->SetLayer(9);
    // Set as (9, 8) and asked as (8, 9): the order of the two layers makes no difference.
    Physics::IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_EQ(Frame(), Trace{});

    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_EQ(Frame(), (Trace{"Box enter Shot", "Shot enter Box"}));

    // A layer outside the matrix meets everything and cannot be ignored.
    Physics::IgnoreLayerCollision(8, 40);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "not both within 0..31"));
    shot->SetLayer(40);
    // The contact made a frame earlier carries on as a stay; a change of layer alone does not end
    // it and begin it anew.
    EXPECT_EQ(Frame(), (Trace{"Box stay Shot", "Shot stay Box"}));
}

TEST_F(TriggerContactsTest, ADisabledColliderOrObjectEndsItsContactsAtTheNextStep) {
    HitBox("Box", {0, 0, 0});
    GameObject* shot = Shot("Shot", {0, 0, 0});
    GameObject* other = Shot("Other", {0, 0, 0.2f});
    // Makes both contacts. The enter lines it leaves are cleared by the next Frame call.
    RunFrames(1);

    // The collider alone: the object's scripts still hear of it.
    shot->GetComponent<SphereCollider>()->SetEnabled(false);
    // The whole object: its scripts are off, only the box hears.
    other->SetActive(false);
    EXPECT_EQ(Frame(), (Trace{"Box exit Shot", "Shot exit Box", "Box exit Other"}));
    EXPECT_EQ(Frame(), Trace{});
}

TEST_F(TriggerContactsTest, APooledShotTakenOutElsewhereDoesNotSweepFromWhereItWasPutAway) {
    HitBox("Box", {0, 0, 0});
    GameObject* shot = Shot("Shot", {0, 0, -5});
    // This step sees the shot at z = -5, the position a later sweep could wrongly start from.
    RunFrames(1);
    shot->SetActive(false);
    shot->GetTransform()->SetPosition({0, 0, 5});
    // No frame runs while the shot is off, so switching it on must itself drop the old position. A
    // sweep from -5 to 5 would cross the box at 0.
    shot->SetActive(true);
    EXPECT_EQ(Frame(), Trace{});
    EXPECT_EQ(Frame(), Trace{});
}

TEST_F(TriggerContactsTest, ADestroyInsideACallbackSkipsWhatDiedAndDropsItsContacts) {
    GameObject* box = HitBox("Box", {0, 0, 0});
    Shot("S1", {0, 0, 0});
    Shot("S2", {0, 0, 0.1f});
    box->GetComponent<ContactRecorder>()->onEnter = [](ContactRecorder&, Collider* other) {
        if (other->GetGameObject()->Name() == "S1") Object::DestroyImmediate(other->GetGameObject());
    };
    // S1 dies during the box's half of the pair, so its own half is skipped, while the pair with
    // S2 goes on as usual. In the next frame the box hears no exit for S1 either.
    EXPECT_EQ(Frame(), (Trace{"Box enter S1", "Box enter S2", "S2 enter Box"}));
    EXPECT_EQ(Frame(), (Trace{"Box stay S2", "S2 stay Box"}));
    EXPECT_EQ(PhysicsSystem::Instance().ContactCount(), 1u);
}

TEST_F(TriggerContactsTest, AnObjectSwitchedOffInsideACallbackMissesItsLaterEnters) {
    GameObject* box = HitBox("Box", {0, 0, 0});
    Shot("S1", {0, 0, 0});
    Shot("S2", {0, 0, 0.1f});
    box->GetComponent<ContactRecorder>()->onEnter = [](ContactRecorder& self, Collider*) {
        self.GetGameObject()->SetActive(false);
    };
    // S1 is still active, so its half of the current pair is delivered although the box is now
    // off. The pair with S2 is dropped for both sides.
    EXPECT_EQ(Frame(), (Trace{"Box enter S1", "S1 enter Box"}));
    // S1 heard of the box, so it hears the end; S2 never met it.
    EXPECT_EQ(Frame(), Trace{"S1 exit Box"});
    EXPECT_EQ(Frame(), Trace{});
}

TEST_F(TriggerContactsTest, ObjectsSpawnedOrMovedInACallbackCountFromTheNextStep) {
    GameObject* box = HitBox("Box", {0, 0, 0});
    GameObject* s1 = Shot("S1", {0, 0, 0});
    box->GetComponent<ContactRecorder>()->onEnter = [](ContactRecorder&, Collider* other) {
        // Without this check the enter of S2 in the next frame would spawn yet another object.
        if (other->GetGameObject()->Name() != "S1") return;
        GameObject* spawned = GameObject::Create("S2");
        spawned->AddComponent<SphereCollider>();
        spawned->AddComponent<Rigidbody>();
        spawned->AddComponent<ContactRecorder>();
        other->GetTransform()->SetPosition({0, 0, 10});
    };
    // The contacts of this step were settled before the hooks ran: S1 still hears its enter after
    // being moved, and S2, created inside the box, has to wait.
    EXPECT_EQ(Frame(), (Trace{"Box enter S1", "S1 enter Box"}));
    // S1 was moved away inside the callback: its sweep from there still crosses the box this once.
    EXPECT_EQ(Frame(), (Trace{"Box stay S1", "S1 stay Box", "Box enter S2", "S2 enter Box"}));
    EXPECT_EQ(Frame(), (Trace{"Box exit S1", "S1 exit Box", "Box stay S2", "S2 stay Box"}));
    // A sweep only reports contacts; the object stays where the callback put it.
    EXPECT_EQ(s1->GetTransform()->Position().z, 10.0f);
}

// 30 units per second at 60 frames a second is 0.5 a frame, more than the 0.2 wall is thick and more
// than the 0.1 ball is wide: at no frame does the ball stand inside the wall.
TEST_F(TriggerContactsTest, AFastShotTunnelsThroughAThinWallUnlessItsBodySweepsIt) {
    for (const bool shotHasBody : {false, true}) {
        SCOPED_TRACE(shotHasBody ? "the shot has the body" : "the wall has the body");
        GameObject* wall = HitBox("Wall", {0, 0, 0}, {4, 4, 0.2f});
        // With the body on the wall the pair may still make a contact, so an empty trace is due to
        // the missing sweep and not to the rule that one side needs a body.
        if (!shotHasBody) wall->AddComponent<Rigidbody>();
        // Steps of 0.5 from -2.75 pass through -0.25 and 0.25. The ball's surface is then at -0.2
        // and 0.2, clear of the wall's faces at -0.1 and 0.1.
        GameObject* shot = Shot("Shot", {0, 0, -2.75f}, 0.05f, shotHasBody);
        shot->AddComponent<Mover>()->velocity = {0, 0, 30};
        trace.clear();
        // The trace gathers all 20 frames. Just one step crosses the wall, so an exit follows the
        // enter with no stay between.
        RunFrames(20);
        const Trace expected =
            shotHasBody ? Trace{"Wall enter Shot", "Shot enter Wall", "Wall exit Shot", "Shot exit Wall"}
                        : Trace{};
        EXPECT_EQ(trace, expected);
        // Both go at once, so that the second round meets only its own wall and shot.
        Object::DestroyImmediate(wall);
        Object::DestroyImmediate(shot);
    }
}

TEST_F(TriggerContactsTest, OverlapSphereFindsTheEnabledCollidersItTouchesOnTheMaskedLayers) {
    GameObject* near = HitBox("Near", {1.4f, 0, 0});      // face at 0.9
    GameObject* edge = Shot("Edge", {0, 1.5f, 0}, 0.5f);  // surface at exactly 1
    GameObject* far = Shot("Far", {0, 0, 1.6f}, 0.5f);    // surface at 1.1
    GameObject* off = HitBox("Off", {0, 0, 0});
    GameObject* layered = HitBox("Layered", {0, -0.5f, 0});
    // This box lies around the query's centre, so only its being disabled keeps it out of the
    // results.
    off->GetComponent<BoxCollider>()->SetEnabled(false);
    layered->SetLayer(3);
    (void)far;

    const auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (const Collider* c : found)
            out.push_back(c->GetGameObject()->Name());
        return out;
    };
    // Neither a trigger nor a body is needed to be found, and touching at exactly the radius
    // counts: Edge is at 1.5 - 0.5 = 1.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)),
              (std::vector<std::string>{"Near", "Edge", "Layered"}));
    // The mask has one bit per layer: 1u << 3 picks layer 3 alone, and its complement below picks
    // the others.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, 1u << 3)), std::vector<std::string>{"Layered"});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, ~(1u << 3))),
              (std::vector<std::string>{"Near", "Edge"}));
    (void)near;
    (void)edge;
}

TEST_F(TriggerContactsTest, ABodyAddedLaterOrAMoveUnderABodyCountsFromTheNextStep) {
    // Spread along x, so the step sweeps along x.
    HitBox("Near", {0, 0, 0});
    HitBox("Far", {8, 0, 0});
    GameObject* ball = Shot("Ball", {0, 0, 0}, 0.1f, false);
    GameObject* part = Shot("Part", {8, 0, 0}, 0.1f, false);
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->GetTransform()->SetPosition({8, 0, 0});
    // The carrier has a body but no collider, so it makes no contact itself and only lends its
    // body to what is put under it.
    carrier->AddComponent<Rigidbody>();
    // Ball and Part already stand inside the boxes, but none of these colliders has a body yet.
    EXPECT_EQ(Frame(), Trace{});

    ball->AddComponent<Rigidbody>();
    // The ball has not moved: gaining a body is enough to begin the contact.
    EXPECT_EQ(Frame(), (Trace{"Near enter Ball", "Ball enter Near"}));
    // No body was made or destroyed this time: the move alone must be noticed.
    part->GetTransform()->SetParent(carrier->GetTransform());
    EXPECT_EQ(Frame(), (Trace{"Near stay Ball", "Ball stay Near", "Far enter Part", "Part enter Far"}));
}

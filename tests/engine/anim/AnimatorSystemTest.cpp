/*
 * Runs animators through the world's frame loop instead of calling Update by hand, to check how
 * the system feeds them time and which ones it visits. The fixture builds one object whose x
 * position equals the seconds played, so a position reads directly as elapsed animation time.
 * Frames last 1/60 s, so 30 frames should give x = 0.5. The time scale is global state, so the
 * tests that change it set it back to 1 before they end.
 */
#include "engine/anim/AnimatorSystem.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Two seconds of x from 0 to 2, then a loop.
constexpr const char* kMover = R"({"states": [
    {"name": "Move", "length": 2,
     "tracks": [{"path": "", "property": "position", "curves": {"x": {"keys": [[0, 0, 1, 1], [2, 2, 1, 1]]}}}]},
    {"name": "Idle", "length": 1, "loop": true}
  ],
  "transitions": [{"from": "Move", "to": "Idle", "hasExitTime": true}]})";

// Rebuilds the object and its animator for each test. The pointers are raw and own nothing, so a
// test that destroys the object has to replace both before using X() or Normalized() again.
class AnimatorSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallAnimation();
        object = GameObject::Create("Mover");
        animator = object->AddComponent<Animator>();
        animator->SetController(
            AnimatorController::FromJson("mover", nlohmann::json::parse(kMover), "mover.json"));
    }

    float X() const { return object->GetTransform()->LocalPosition().x; }
    float Normalized() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }

    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorSystemTest, RunsInTheAnimatorsStage) {
    EXPECT_EQ(World::Current().SystemAt(FrameStage::Animators), &AnimatorSystem::Instance());
    EXPECT_EQ(AnimatorSystem::Instance().AnimatorCount(), 1u);
}

TEST_F(AnimatorSystemTest, AdvancesByTheScaledFrameTimeTimesTheAnimatorsSpeed) {
    World::Current().RunFrames(30);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    // Speed multiplies the frame time: 15 frames are 0.25 s, which at speed 2 adds 0.5 to x and
    // brings it to 1.0.
    animator->speed = 2.0f;
    World::Current().RunFrames(15);
    EXPECT_NEAR(X(), 1.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    World::Current().RunFrames(10);
    EXPECT_NEAR(X(), 1.0f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorSystemTest, AnUnscaledAnimatorKeepsGoingWhileTheGameIsPaused) {
    animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Time::SetTimeScale(0.0f);
    World::Current().RunFrames(30);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorSystemTest, AnInactiveObjectKeepsItsPoseAndReenablingReplaysFromTheDefaultState) {
    World::Current().RunFrames(150);  // past Move, into Idle
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    const float held = X();
    // 150 frames are 2.5 s, so Move ended at 2 s with x = 2. Idle has no position track and leaves
    // x there.
    EXPECT_NEAR(held, 2.0f, 1e-4f);

    // Compared relatively, so the check is about this one animator leaving the pass.
    const size_t running = AnimatorSystem::Instance().AnimatorCount();
    object->SetActive(false);
    World::Current().RunFrames(60);
    EXPECT_FLOAT_EQ(X(), held);
    EXPECT_EQ(AnimatorSystem::Instance().AnimatorCount(), running - 1);

    object->SetActive(true);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Move");
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
    // One second of Move played from its start puts x at 1, which shows that the 2.5 s played
    // before were dropped.
    World::Current().RunFrames(60);
    EXPECT_NEAR(X(), 1.0f, 1e-4f);
}

TEST_F(AnimatorSystemTest, ADisabledAnimatorDoesNotMove) {
    World::Current().RunFrames(30);
    animator->SetEnabled(false);
    World::Current().RunFrames(30);
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    animator->SetEnabled(true);
    EXPECT_FLOAT_EQ(Normalized(), 0.0f);
}

TEST_F(AnimatorSystemTest, AnAnimatorDestroyedByAnotherOnesEventIsSkipped) {
    class Killer : public Script {
        LANEKEEP_COMPONENT(Killer)

    public:
        GameObject* victim = nullptr;
        bool ReceiveMessage(std::string_view name, const MessageArg&) override {
            if (name != "Kill" || victim == nullptr) return false;
            Object::DestroyImmediate(victim);
            // Cleared so that a repeated message cannot destroy the same object twice.
            victim = nullptr;
            return true;
        }
    };
    GameObject* first = GameObject::Create("First");
    first->AddComponent<Animator>()->SetController(AnimatorController::FromJson(
        "kill",
        nlohmann::json::parse(R"({"states": [{"name": "S", "events": [{"time": 0, "function": "Kill"}]}]})"),
        "kill.json"));
    // Enabled after `first`, so `first` runs first in the pass.
    Object::DestroyImmediate(object);
    // The fixture's own mover was enabled before `first`, so a new victim is made here to come
    // later in the pass.
    object = GameObject::Create("Victim");
    animator = object->AddComponent<Animator>();
    animator->SetController(
        AnimatorController::FromJson("mover", nlohmann::json::parse(kMover), "mover.json"));
    first->AddComponent<Killer>()->victim = object;
    // Reads as false once the object is destroyed, while the raw pointers would dangle.
    const Ref<GameObject> victim(object);
    World::Current().Step();
    EXPECT_FALSE(victim);
}

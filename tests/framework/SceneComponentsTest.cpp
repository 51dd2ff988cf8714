/*
 * Checks three small components in a live world: a curve holder, a billboard that copies a
 * camera's rotation, and a relay that runs a pending UI exit action. The curve can be read as soon
 * as its data is loaded, the billboard needs a frame to turn, and the relay acts at once on a
 * message or a direct call. The pending action lives in the shared ModeLogicManager instance, not
 * in the relay.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "battle/ModeLogicManager.h"
#include "engine/core/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "framework/BillBoard.h"
#include "framework/CurveMono.h"
#include "framework/UiAnimtorEnter.h"

using namespace engine;

namespace {

TEST(CurveMono, EvaluatesTheCurveItWasGiven) {
    GameObject* holder = GameObject::Create("Curve");
    auto* curve = holder->AddComponent<CurveMono>();
    // The two keys put 0 at time 0 and 10 at time 1. The midpoint is 5 whether the curve runs
    // straight or eases evenly at both ends, so the check does not pin its shape.
    curve->LoadFields(nlohmann::json::parse(R"({"curve": {"keys": [[0, 0, 0, 0], [1, 10, 0, 0]]}})"),
                      LoadContext{"panel.json", "Curve"});
    EXPECT_EQ(curve->GetCurveValue(0.0f), 0.0f);
    EXPECT_EQ(curve->GetCurveValue(1.0f), 10.0f);
    EXPECT_NEAR(curve->GetCurveValue(0.5f), 5.0f, 1e-4f);
    // A copy carries its curve.
    GameObject* copy = Instantiate(holder);
    EXPECT_EQ(copy->GetComponent<CurveMono>()->GetCurveValue(1.0f), 10.0f);
}

class BillBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        eye = GameObject::Create("Main Camera");
        // The tag lets a new billboard find this camera by itself, so it must be set before a
        // BillBoard is added.
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        eye->GetTransform()->SetEulerAngles({30, -90, 0});
    }

    static void ExpectSameRotation(const Transform* a, const Transform* b) {
        // A quaternion and its negative describe the same rotation, hence the absolute value;
        // 0.9999 admits a difference of about 1.6 degrees.
        EXPECT_GT(std::abs(Quaternion::Dot(a->Rotation(), b->Rotation())), 0.9999f);
    }

    GameObject* eye = nullptr;
};

TEST_F(BillBoardTest, FacesTheMainCameraFromItsCreationAndFollowsItEveryFrame) {
    GameObject* flat = GameObject::Create("Flat");
    auto* billboard = flat->AddComponent<BillBoard>();
    EXPECT_EQ(billboard->targetCamera.Get(), eye->GetComponent<Camera>());
    World::Current().RunFrames(1);
    ExpectSameRotation(flat->GetTransform(), eye->GetTransform());

    eye->GetTransform()->SetEulerAngles({10, 45, 0});
    World::Current().RunFrames(1);
    ExpectSameRotation(flat->GetTransform(), eye->GetTransform());
}

TEST_F(BillBoardTest, FollowsTheCameraItIsGivenAndStaysPutWithoutOne) {
    GameObject* other = GameObject::Create("Preview Camera");
    auto* preview = other->AddComponent<Camera>();
    other->GetTransform()->SetEulerAngles({0, 180, 0});
    GameObject* flat = GameObject::Create("Flat");
    auto* billboard = flat->AddComponent<BillBoard>();
    billboard->SetCamera(preview);
    World::Current().RunFrames(1);
    ExpectSameRotation(flat->GetTransform(), other->GetTransform());

    // With no camera the billboard must not fall back to the main one, which is turned by -90
    // degrees; keeping 20 shows that nothing writes the rotation.
    billboard->SetCamera(nullptr);
    flat->GetTransform()->SetEulerAngles({0, 20, 0});
    World::Current().RunFrames(1);
    EXPECT_NEAR(flat->GetTransform()->EulerAngles().y, 20.0f, 1e-3f);
}

TEST(UiAnimtorEnter, ExitRunsThePendingActionOnceAndEnterDoesNothing) {
    GameObject* panel = GameObject::Create("Panel");
    panel->AddComponent<UiAnimtorEnter>();
    int32_t calls = 0;
    ModeLogicManager::m_Instance()->uiExitAnimator = [&calls] { ++calls; };

    EXPECT_TRUE(panel->SendMessage("Enter"));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(panel->SendMessage("Exit"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ModeLogicManager::m_Instance()->uiExitAnimator);
    // The message still finds its receiver, so it returns true although no action is pending.
    EXPECT_TRUE(panel->SendMessage("Exit"));
    EXPECT_EQ(calls, 1);
}

TEST(UiAnimtorEnter, AnActionSetDuringExitIsKeptForTheNextExit) {
    GameObject* panel = GameObject::Create("Panel");
    auto* relay = panel->AddComponent<UiAnimtorEnter>();
    int32_t later = 0;
    // The action refills the slot while it runs. Exit has to empty the slot before the call:
    // clearing it afterwards would erase the new action and leave later at 0.
    ModeLogicManager::m_Instance()->uiExitAnimator = [&later] {
        ModeLogicManager::m_Instance()->uiExitAnimator = [&later] { ++later; };
    };
    relay->Exit();
    EXPECT_EQ(later, 0);
    relay->Exit();
    EXPECT_EQ(later, 1);
}

}  // namespace

/*
 * Follows fighters through their life: placed from the pool, walking to their line, attacking,
 * dying, dissolving and giving the model back. Spawn puts a fighter on ModeLogicManager's list,
 * and Frame advances the world and then steps the fighters on that list. Delayed work, such as a
 * mage's next attack or the dissolve, runs on world time, so those tests advance the world alone.
 * The tests read shared state directly: the show flag and fighter list, CoroutineHelper's pending
 * delays and GameManager's routines keyed by model.
 */
#include "framework/AttackAnimBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/LocalizationManager.h"
#include "framework/PoolManager.h"
#include "framework/Utils.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Fighters on the real unit models with the show on and the home panel closed; the test drives them
// once per frame as the home panel does.
class AttackAnimBaseTest : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject::Create("Utils")->AddComponent<Utils>();
        // This flag is the show being on; while it is false, neither Run nor Dead has an effect on
        // a fighter.
        ModeLogicManager::m_Instance()->Is_CompoundPanel = true;
    }

    std::shared_ptr<AttackAnimBase> Spawn(int32_t type, bool isPlayer) {
        GameObject* model =
            PoolManager::Instance()->Spawn(GameModeManager::m_Instance()->GetObj(type, isPlayer, 0, false));
        // An EXPECT is used because ASSERT returns without a value, which a function that returns
        // a fighter cannot do.
        EXPECT_NE(model, nullptr);
        auto fighter = std::make_shared<AttackAnimBase>(type, isPlayer, model);
        // The list and the caller share ownership, so a test can still inspect its fighter after
        // the list has dropped it.
        ModeLogicManager::m_Instance()->AttackAnimBaseList.push_back(fighter);
        return fighter;
    }

    // One frame of the world, then every fighter's step.
    void Frame() {
        // The world goes first so that the fighters get the delta time of this frame. The loop
        // below walks a copy of the list, so a step that changes the list does not disturb it.
        RunFrames(1);
        const auto fighters = ModeLogicManager::m_Instance()->AttackAnimBaseList;
        for (const auto& fighter : fighters)
            fighter->Run(Time::DeltaTime());
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            Frame();
    }
    void WalkUntilAttacking(const AttackAnimBase& fighter) {
        // The limit of 600 frames, 10 s at 1/60 s, ends the wait for a fighter that does not
        // arrive.
        for (int32_t i = 0; i < 600 && fighter.Is_Move; ++i)
            Frame();
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(fighter.Is_Attack);
    }

    static float Z(const AttackAnimBase& fighter) { return fighter.GetObj()->GetTransform()->Position().z; }
    static bool Flag(const AttackAnimBase& fighter, const char* name) {
        return fighter.mAnimtor->GetBool(name);
    }
    static GameObject* Child(const AttackAnimBase& fighter, const char* name) {
        return fighter.GetObj()->GetTransform()->Find(name)->GetGameObject();
    }
};

TEST_F(AttackAnimBaseTest, APlayerFighterStartsAtSixAndStopsWalkingOnceBelowItsEndPlusTheMargin) {
    const auto fighter = Spawn(0, true);
    EXPECT_EQ(Z(*fighter), 6.0f);
    EXPECT_GE(fighter->Pos_EndZ, 0.0f);
    EXPECT_LE(fighter->Pos_EndZ, 0.5f);
    EXPECT_TRUE(fighter->Is_Move);
    EXPECT_TRUE(Flag(*fighter, "Move"));

    float before = Z(*fighter);
    int32_t frames = 0;
    // With an end of 0.5 the walk is 6 - 0.5 - 0.2 = 5.3 units, about 64 frames; with an end of 0
    // it is 5.8 units, about 70. The check inside the loop uses a position from which the fighter
    // walked on, so that position cannot be below the stopping line.
    while (fighter->Is_Move && frames < 600) {
        EXPECT_GE(before, fighter->Pos_EndZ + 0.2f);
        before = Z(*fighter);
        Frame();
        ++frames;
    }
    EXPECT_LT(Z(*fighter), fighter->Pos_EndZ + 0.2f);
    // About 5.5 to 6 units at 5 units a second.
    EXPECT_NEAR(frames, 60.0f * (6.0f - fighter->Pos_EndZ - 0.2f) / 5.0f, 2.0f);
    EXPECT_TRUE(fighter->Is_Attack);
    EXPECT_FALSE(fighter->mNavMesh->Enabled());
    EXPECT_FALSE(Flag(*fighter, "Move"));

    const float stopped = Z(*fighter);
    Frames(30);
    EXPECT_EQ(Z(*fighter), stopped);
}

TEST_F(AttackAnimBaseTest, AnEnemyPlacedWhileTheHomePanelIsClosedStandsOutOfViewAtZ146) {
    const auto fighter = Spawn(1, false);
    EXPECT_EQ(Z(*fighter), 146.0f);
    EXPECT_EQ(fighter->Pos_EndZ, 145.0f);
    EXPECT_EQ(fighter->Pos_EndAttackAnim.z, 145.0f);
}

TEST_F(AttackAnimBaseTest, ASwordKeepsChoosingAmongItsFourAttacks) {
    const auto fighter = Spawn(0, true);
    WalkUntilAttacking(*fighter);
    const std::vector<const char*> sword{"Attack1", "Attack2", "Super0", "Super1"};
    std::set<std::string> seen;
    // Forty seconds give the changing choice time to reach all four attacks. Exactly one flag must
    // be set after each frame, so a new choice has to clear the old flag and set its own within
    // the same frame.
    for (int32_t frame = 0; frame < 60 * 40; ++frame) {
        Frame();
        int32_t set = 0;
        for (const char* name : sword) {
            if (Flag(*fighter, name)) {
                seen.insert(name);
                ++set;
            }
        }
        EXPECT_EQ(set, 1);
        EXPECT_FALSE(Flag(*fighter, "Attack"));
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(AttackAnimBaseTest, AShooterSetsAttackOnceAndLeavesItSet) {
    const auto fighter = Spawn(1, true);
    WalkUntilAttacking(*fighter);
    Frame();
    EXPECT_TRUE(Flag(*fighter, "Attack"));
    EXPECT_TRUE(fighter->isPlayAttack);
    // An empty list means that no delay is waiting to play the attack again; the flag simply stays
    // set.
    EXPECT_TRUE(CoroutineHelper::Instance()->mList.empty());
    Frames(600);
    EXPECT_TRUE(Flag(*fighter, "Attack"));
    EXPECT_TRUE(CoroutineHelper::Instance()->mList.empty());
}

TEST_F(AttackAnimBaseTest, AMagePlaysAttackForTwoPointTwoSecondsAndThenAgain) {
    const auto fighter = Spawn(2, true);
    WalkUntilAttacking(*fighter);
    Frame();
    // This refers to the live list, so the checks after the wait see its new content.
    const auto& pending = CoroutineHelper::Instance()->mList;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.begin()->second.delayTime, 2.2f);
    const int32_t first = pending.begin()->first;
    EXPECT_TRUE(Flag(*fighter, "Attack"));

    // Just past one delay of 2.2 s and well short of two. The fighter is not stepped here, so the
    // next attack comes from the delay itself, and the higher key shows that a new delay replaced
    // the first.
    RunSeconds(2.3);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_GT(pending.begin()->first, first);
    EXPECT_TRUE(Flag(*fighter, "Attack"));
}

struct LanguageCase {
    UseLanguage language;
    const char* shown;
    const char* hidden;
};

class AttackAnimBaseLanguageTest : public AttackAnimBaseTest,
                                   public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(AttackAnimBaseLanguageTest, DeathShowsTheTypeAdvantageEffectOfTheLanguage) {
    LocalizationManager::m_Instance()->useLanguage = GetParam().language;
    const auto fighter = Spawn(0, true);
    EXPECT_FALSE(Child(*fighter, GetParam().shown)->ActiveSelf());
    fighter->Dead();
    EXPECT_TRUE(Child(*fighter, GetParam().shown)->ActiveSelf());
    EXPECT_FALSE(Child(*fighter, GetParam().hidden)->ActiveSelf());
    EXPECT_TRUE(Flag(*fighter, "Dead"));
    EXPECT_FALSE(fighter->Is_Move);
    EXPECT_FALSE(Flag(*fighter, "Move"));
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, AttackAnimBaseLanguageTest,
    ::testing::Values(LanguageCase{UseLanguage::English, "eff_kezhi_ying", "eff_kezhi_zhong"},
                      LanguageCase{UseLanguage::Chinese, "eff_kezhi_zhong", "eff_kezhi_ying"}),
    [](const ::testing::TestParamInfo<LanguageCase>& languageCase) {
        return std::string(languageCase.param.language == UseLanguage::Chinese ? "Chinese" : "English");
    });

// A dissolve step needs at least 0.01 s. A frame of 1/60 s is longer than that, so each frame
// makes one step; at 0.005 s it takes two frames.
struct DissolveCase {
    double frameSeconds;
    int32_t framesPerStep;
};

class AttackAnimBaseDissolveTest : public AttackAnimBaseTest,
                                   public ::testing::WithParamInterface<DissolveCase> {};

TEST_P(AttackAnimBaseDissolveTest, DissolvesFromAHundredthToPastNineTenthsOneStepPerHundredthOrFrame) {
    World::Current().SetFixedStep(GetParam().frameSeconds);
    const auto fighter = Spawn(2, false);
    GameObject* model = fighter->GetObj();
    auto* sprite = Child(*fighter, "mode")->GetComponent<SpriteRenderer>();
    fighter->Dead();

    std::vector<float> values;
    std::vector<int32_t> changedAt;
    float last = 0.0f;
    // Ends 0.1 s before the model goes back to the pool, so the whole dissolve is seen while the
    // model is still in use.
    const auto frames = static_cast<int32_t>(2.9 / GetParam().frameSeconds);
    for (int32_t frame = 0; frame < frames; ++frame) {
        RunFrames(1);
        const float value = fighter->mMaterial->GetFloat(AttackAnimBase::kDieOff);
        // Recording starts from 0, the value before the dissolve, so the first entry is 0.01.
        if (value != last) {
            values.push_back(value);
            changedAt.push_back(frame);
            last = value;
            EXPECT_EQ(sprite->Materials().ForDrawing(), fighter->mMaterial.get())
                << "the sprite draws the dissolve";
        }
    }
    // Steps of 0.01 go on until the value has passed 0.9, so the last one is 0.91 and there are
    // 91. Equal gaps between the changes, checked below, rule out a skipped or doubled step.
    ASSERT_EQ(values.size(), 91u);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR(values[i], 0.01f * static_cast<float>(i + 1), 1e-4f);
    EXPECT_GT(values.back(), 0.9f);
    for (size_t i = 1; i < changedAt.size(); ++i)
        EXPECT_EQ(changedAt[i] - changedAt[i - 1], GetParam().framesPerStep);
    // The routine's entry is still there after its last step; placing the model again is what
    // removes it.
    EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(model)), 1u);

    // Hidden 3 s after the death: off the list and back in the pool.
    RunSeconds(0.2);
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_TRUE(ModeLogicManager::m_Instance()->AttackAnimBaseList.empty());
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AttackAnimBaseDissolveTest,
                         ::testing::Values(DissolveCase{1.0 / 60.0, 1}, DissolveCase{0.005, 2}),
                         [](const ::testing::TestParamInfo<DissolveCase>& dissolveCase) {
                             return dissolveCase.param.framesPerStep == 1
                                        ? std::string("SixtyFramesASecond")
                                        : std::string("FiveMillisecondFrames");
                         });

TEST_F(AttackAnimBaseTest, PlacingAModelAgainStopsTheDissolveLeftFromItsLastUse) {
    const auto fighter = Spawn(0, false);
    GameObject* model = fighter->GetObj();
    fighter->Dead();
    RunSeconds(1.5);
    ASSERT_GT(fighter->mMaterial->GetFloat(AttackAnimBase::kDieOff), 0.0f);

    // A pooled model keeps its material and children, so placing it must stop the old routine, set
    // the dissolve back to 0 and hide the effect. The ten frames at the end show that the routine
    // does not write again.
    fighter->EnterUpdatePos();
    EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(model)), 0u);
    EXPECT_EQ(fighter->mMaterial->GetFloat(AttackAnimBase::kDieOff), 0.0f);
    EXPECT_FALSE(Child(*fighter, "eff_kezhi_ying")->ActiveSelf());
    RunFrames(10);
    EXPECT_EQ(fighter->mMaterial->GetFloat(AttackAnimBase::kDieOff), 0.0f);
}

// Both models are of one type, so a material shared between them would raise the value of the
// living one too.
TEST_F(AttackAnimBaseTest, TwoModelsDissolveApart) {
    const auto dying = Spawn(1, false);
    const auto living = Spawn(1, false);
    dying->Dead();
    RunSeconds(1.5);
    EXPECT_GT(dying->mMaterial->GetFloat(AttackAnimBase::kDieOff), 0.0f);
    EXPECT_EQ(living->mMaterial->GetFloat(AttackAnimBase::kDieOff), 0.0f);
}

TEST_F(AttackAnimBaseTest, DoesNothingWhileTheShowIsOff) {
    const auto fighter = Spawn(0, true);
    ModeLogicManager::m_Instance()->Is_CompoundPanel = false;
    // Two seconds would be enough to finish the walk of about 70 frames if the show were on.
    Frames(120);
    EXPECT_TRUE(fighter->Is_Move);
    EXPECT_EQ(fighter->mTime, 0.0f);
    fighter->Dead();
    EXPECT_FALSE(Flag(*fighter, "Dead"));
    EXPECT_TRUE(CoroutineHelper::Instance()->mList.empty());
}

TEST_F(AttackAnimBaseTest, AFighterDiesByItselfAfterItsMaximumTime) {
    const auto fighter = Spawn(1, true);
    fighter->mMaxDeadTime = 0.5f;
    // 29 frames are 0.483 s and 31 are 0.517 s, so the limit of 0.5 s falls between the checks
    // with a frame to spare for rounding.
    Frames(29);
    EXPECT_FALSE(fighter->Is_Dead);
    Frames(2);
    EXPECT_TRUE(fighter->Is_Dead);
    EXPECT_TRUE(Flag(*fighter, "Dead"));
}

// Whoever took the fighter off the list (the home, on leaving) also returned its model; the fighter's
// own dissolve and return, still pending, leave the model alone.
TEST_F(AttackAnimBaseTest, AStepStillPendingWhenTheShowStopsLeavesTheModelAlone) {
    const auto fighter = Spawn(0, false);
    fighter->Dead();
    // The local pointer keeps the fighter alive once the list is empty. The run of 3.1 s then
    // passes both the start of the dissolve and the return at 3 s.
    ModeLogicManager::m_Instance()->AttackAnimBaseList.clear();
    ModeLogicManager::m_Instance()->Is_CompoundPanel = false;
    GameObject* model = fighter->GetObj();
    RunSeconds(3.1);
    EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(model)), 0u);
    EXPECT_TRUE(model->ActiveSelf());
}

TEST_F(AttackAnimBaseTest, ADeadFighterStillOnTheListDissolvesAndReturnsItsModel) {
    const auto fighter = Spawn(0, false);
    // Spawn has already listed this fighter, so it is now on the list twice. The list must still
    // end up empty, which means that the return has to remove both entries.
    ModeLogicManager::m_Instance()->AttackAnimBaseList.push_back(fighter);
    fighter->Dead();
    GameObject* model = fighter->GetObj();
    RunSeconds(1.1);
    EXPECT_EQ(GameManager::m_Instance()->coroutineDic.count(Ref<GameObject>(model)), 1u);
    RunSeconds(2.0);
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_TRUE(ModeLogicManager::m_Instance()->AttackAnimBaseList.empty());
}

}  // namespace

/*
 * Checks the timing and end state of the board's animations by stepping the world in small amounts
 * and comparing scales, positions and callback counts. The first fixture covers card tweens:
 * moving, merging, placing and restoring. The second covers folding the whole board panel into a
 * button and back, where several transforms share one callback. Many checks fall just before and
 * just after an expected moment, so changing a duration or an ease breaks them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationControlFixture.h"
#include "board/NewCompositeItem.h"
#include "board/NewCompositeManager.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "framework/AnimationControl.h"
#include "framework/RapidBlurEffect.h"
#include "framework/Utils.h"

using namespace engine;

namespace {

// The merge tweens move a card onto a board cell and hand the cell back to the board's rules.
class AnimationControlBoard : public AnimationControlFixture {
protected:
    static NewCompositeItem* MakeCell(const std::string& name) {
        return GameObject::Create(name)->AddComponent<NewCompositeItem>();
    }
};

}  // namespace

TEST_F(AnimationControlBoard, MoveTimeGrowsWithDistanceBetweenATenthAndAFifthOfASecond) {
    struct Case {
        Vector3 a;
        Vector3 b;
        float expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0.1f},
        {{0, 0, 0}, {3, 4, 0}, 0.15f},
        {{0, 0, 0}, {10, 0, 0}, 0.2f},
        {{0, 0, 0}, {0, 0, -40}, 0.2f},
    };
    // The values fit 0.1 s plus 0.01 s per unit, capped at 0.2 s: distance 5 gives 0.15, distance
    // 10 reaches the cap and distance 40 stays there.
    for (const Case& c : cases)
        EXPECT_NEAR(AnimationControl::GetTimerByDis(c.a, c.b), c.expected, 1e-6f);
}

TEST_F(AnimationControlBoard, MergeMovesFasterByDragThenPulsesTheTarget) {
    struct Case {
        bool isAuto;
        double moveSeconds;
    };
    // The target is 5 units away. The automatic merge takes the distance time for that, 0.15 s,
    // and the dragged one is shorter at 0.12 s.
    for (const Case c : {Case{false, 0.12}, Case{true, 0.15}}) {
        Transform* origin = MakeObject("Origin");
        NewCompositeItem* cell = MakeCell("Target");
        Transform* target = cell->GetTransform();
        target->SetPosition({5, 0, 0});
        // Marked busy by hand, so that the later check can see the merge clear it.
        cell->isUsing = true;
        std::vector<std::string> calls;
        control_->CompositeAnim(origin, cell, c.isAuto, [&] {
            calls.push_back("callback");
            // Checking inside the callback pins the order, which the state after the step could
            // not show: callback first, then hiding the card and freeing the cell.
            EXPECT_TRUE(origin->GetGameObject()->ActiveSelf());  // deactivated after the callback
            EXPECT_TRUE(cell->isUsing);                          // freed after the callback
        });
        // Stops 10 ms short of the arrival, so a move that is too fast fails here and one that is
        // too slow fails after the next step.
        Step(c.moveSeconds - 0.01);
        EXPECT_LT(origin->Position().x, 5.0f) << c.isAuto;
        EXPECT_TRUE(calls.empty());
        Step(0.01);
        EXPECT_EQ(origin->Position(), (Vector3{5, 0, 0})) << c.isAuto;
        EXPECT_EQ(calls, std::vector<std::string>{"callback"});
        EXPECT_FALSE(origin->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(cell->isUsing);
        // The pulse: 0.85 in 0.14 s, 1.1 in 0.1 s, 1 in 0.2 s, each after the one before.
        Step(0.14);
        EXPECT_FLOAT_EQ(target->LocalScale().x, 0.85f);
        Step(0.1);
        EXPECT_FLOAT_EQ(target->LocalScale().x, 1.1f);
        Step(0.1);
        // Halfway through the last 0.2 s leg from 1.1 to 1, so the eased share of the 0.1
        // difference is already gone.
        EXPECT_NEAR(target->LocalScale().x, 1.1f - 0.1f * EaseValue(kDefaultEase, 0.5f), 1e-5f);
        Step(0.1);
        EXPECT_EQ(target->LocalScale().x, 1.0f);
    }
}

TEST_F(AnimationControlBoard, MergeWithoutCallbackLeavesTheTargetsBusyFlagAlone) {
    Transform* origin = MakeObject("Origin");
    NewCompositeItem* target = MakeCell("Target");
    target->isUsing = true;
    // Called without a callback, the merge still hides the card and pulses the target, but the
    // busy flag stays set, so such a caller has to clear it itself.
    control_->CompositeAnim(origin, target, true);
    Run(1.0);
    EXPECT_TRUE(target->isUsing);
    EXPECT_FALSE(origin->GetGameObject()->ActiveSelf());
    EXPECT_EQ(target->GetTransform()->LocalScale().x, 1.0f);
}

TEST_F(AnimationControlBoard, TheMergedCardMeetsItsArmyLevelWhenThePulseEnds) {
    NewCompositeManager& model = *NewCompositeManager::m_Instance();
    // Index 2 is the Guner entry. Its level 4 equals the card's level, the case in which the
    // merged card raises the army to 5.
    model.itemMaxLevelAry = {1, 1, 4, 1};
    Transform* origin = MakeObject("Origin");
    NewCompositeItem* target = MakeCell("Target");
    target->Init(NewCompositeType::Guner, 4, false);
    // The empty callback is not the same as none: it takes the path that also frees the target
    // cell.
    control_->CompositeAnim(origin, target, true, [] {});
    // Move 0.1 s, then the pulse of 0.44 s: the card waits at the army level until the pulse ends.
    Run(0.5);
    EXPECT_EQ(model.itemMaxLevelAry[2], 4);
    EXPECT_EQ(target->ItemLevel(), 4);
    // Now 0.6 s have passed, more than the 0.54 s of move and pulse together.
    Run(0.1);
    // Without display tiles the flight applies at once: the army rises and the card leaves the board.
    EXPECT_EQ(model.itemMaxLevelAry[2], 5);
    EXPECT_EQ(target->ItemCompositeType(), NewCompositeType::None);
}

TEST_F(AnimationControlBoard, PlaceSettlesOnTheScenesCurveOrElseOutBack) {
    struct Case {
        bool withCurve;
        float expectedAtHalf;
    };
    // The curve runs 0.8 to 1 on a straight line when the scene gives one.
    for (const Case c : {Case{true, 0.9f}, Case{false, 0.8f + 0.2f * EaseValue(Ease::OutBack, 0.5f)}}) {
        Utils* utils = GameObject::Create("Utils")->AddComponent<Utils>();
        // Halfway along a straight line the curve gives 0.5, so the scale is 0.8 + 0.2 * 0.5 =
        // 0.9. Without a curve, OutBack is used in its place.
        if (c.withCurve) utils->compositePlacaeCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        Transform* card = MakeObject("Card");
        int settled = 0;
        control_->PlaceItemAnim(card, [&] { ++settled; });
        // The start scale is set inside the call, before any frame runs, so the card is not drawn
        // at full size first.
        EXPECT_FLOAT_EQ(card->LocalScale().x, 0.8f);
        Step(0.1);
        EXPECT_NEAR(card->LocalScale().x, c.expectedAtHalf, 1e-4f) << c.withCurve;
        Step(0.1);
        EXPECT_EQ(card->LocalScale().x, 1.0f);
        EXPECT_EQ(settled, 1);
        // Removed at once, so the next case does not find this object and its curve.
        GameObject::DestroyImmediate(utils->GetGameObject());
    }
}

TEST_F(AnimationControlBoard, UtilsReadsThePlaceCurveAndRejectsAMalformedOne) {
    Utils* utils = GameObject::Create("Utils")->AddComponent<Utils>();
    utils->LoadFields(nlohmann::json::parse(R"({"compositePlacaeCurve": [[0, 0], [0.5, 1.2], [1, 1]]})"),
                      LoadContext{"scene.json", "Utils"});
    ASSERT_EQ(utils->compositePlacaeCurve.Length(), 3u);
    EXPECT_FLOAT_EQ(utils->compositePlacaeCurve.Evaluate(0.5f), 1.2f);

    utils->LoadFields(nlohmann::json::parse(R"({"compositePlacaeCurve": "bouncy"})"),
                      LoadContext{"scene.json", "Utils"});
    // The warning names the field, and the curve read before survives: a bad value leaves three
    // keys rather than an empty curve.
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "compositePlacaeCurve"));
    EXPECT_EQ(utils->compositePlacaeCurve.Length(), 3u);
}

TEST_F(AnimationControlBoard, CardTweensUseTheirDurationsAndEases) {
    struct Case {
        std::string name;
        // A plain function pointer is enough because the lambdas in the table capture nothing. It
        // lets one loop drive methods with different parameters.
        void (*start)(AnimationControl*, Transform*, AnimationControl::Action);
        double at;
        float expectedScale;
    };
    const Case cases[] = {
        {"SinglePlaceAnim",
         [](AnimationControl* c, Transform* t, AnimationControl::Action a) { c->SinglePlaceAnim(t, a); }, 0.1,
         EaseValue(Ease::OutBack, 0.5f)},
        {"P_NormalScale down",
         [](AnimationControl* c, Transform* t, AnimationControl::Action a) {
             c->P_NormalScale(t, false, 0.2f, a);
         },
         0.1, 1.0f - EaseValue(kDefaultEase, 0.5f)},
    };
    for (const Case& c : cases) {
        Transform* card = MakeObject(c.name);
        int callbacks = 0;
        c.start(control_, card, [&] { ++callbacks; });
        Step(c.at);
        EXPECT_NEAR(card->LocalScale().x, c.expectedScale, 1e-5f) << c.name;
        // Runs well past the end of each tween, so a callback that is missing or repeated fails
        // the count.
        Run(0.3);
        EXPECT_EQ(callbacks, 1) << c.name;
    }
}

TEST_F(AnimationControlBoard, SinglePlaceCallsBackAShortWhileAfterThePopIn) {
    Transform* card = MakeObject("Card");
    int callbacks = 0;
    control_->SinglePlaceAnim(card, [&] { ++callbacks; });
    Step(0.2);
    EXPECT_EQ(card->LocalScale().x, 1.0f);
    EXPECT_EQ(callbacks, 0);
    // The pop-in ends at 0.2 s. The callback is still out at 0.21 s and has run by 0.225 s, so it
    // comes from a separate short delay.
    Step(0.01);
    EXPECT_EQ(callbacks, 0);
    Step(0.015);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(AnimationControlBoard, RestoreAndMoveToTargetTakeTheirDistanceTime) {
    Transform* card = MakeObject("Card");
    card->SetLocalPosition({3, 4, 0});
    int restored = 0;
    control_->RestoreAnim(card, [&] { ++restored; });
    // The card is 5 units from its local origin, which gives 0.15 s: nothing is reported at 0.14
    // s, and one more step of 0.01 s completes it.
    Step(0.14);
    EXPECT_EQ(restored, 0);
    Step(0.01);
    EXPECT_EQ(card->LocalPosition(), Vector3::Zero());
    EXPECT_EQ(restored, 1);

    int arrived = 0;
    control_->MoveToTarget(card, {0, 0, 30}, [&] { ++arrived; });
    // From the origin to z = 30 is beyond the 10 units at which the time is capped, so 0.2 s is
    // enough.
    Step(0.2);
    EXPECT_EQ(card->Position(), (Vector3{0, 0, 30}));
    EXPECT_EQ(arrived, 1);
}

namespace {

// The five board-panel transforms the fold animates.
class AnimationControlFold : public AnimationControlFixture {
protected:
    void SetUp() override {
        AnimationControlFixture::SetUp();
        express_ = MakeObject("express");
        recycle_ = MakeObject("recycle");
        // The same x = 50 is passed to the fold as the place to return to. Folded, this object
        // rests at 40.
        recycle_->SetPosition({50, 0, 0});
        auto_ = MakeObject("auto");
        double_ = MakeObject("doubleBtn");
        root_ = MakeObject("Root_scale");
        root_->SetPosition({0, 100, 0});
    }
    void Fold(bool isHide) {
        control_->P_ScaleToPosAnim(isHide, express_, recycle_, auto_, double_, root_, kTarget, kOrigin, 50.0f,
                                   [this] { ++callbacks_; });
    }
    // Seconds of 1/60 s frames until the callback ran.
    double TimeToCallback() {
        // Expects callbacks_ to be 0 on entry. If the callback does not come, the loop gives up at
        // about 2 s, and that value fails the caller's comparison.
        double t = 0.0;
        while (callbacks_ == 0 && t < 2.0) {
            World::Current().Step();
            t += World::Current().FixedStep();
        }
        return t;
    }

    static constexpr Vector3 kTarget{-200, -300, 0};
    static constexpr Vector3 kOrigin{0, 100, 0};
    Transform* express_ = nullptr;
    Transform* recycle_ = nullptr;
    Transform* auto_ = nullptr;
    Transform* double_ = nullptr;
    Transform* root_ = nullptr;
    int callbacks_ = 0;
};

}  // namespace

TEST_F(AnimationControlFold, DirectShrinkHidesTheBoardAtTheButton) {
    control_->DirectIntoShrinkState(express_, recycle_, auto_, double_, root_, kTarget);
    // Nothing has been stepped, so these values must be set directly and not by a tween.
    EXPECT_EQ(express_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(auto_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(double_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(root_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(root_->Position(), kTarget);
    EXPECT_EQ(recycle_->Position(), (Vector3{40, 0, 0}));
    EXPECT_FALSE(recycle_->GetGameObject()->ActiveSelf());
}

TEST_F(AnimationControlFold, FoldAndUnfoldCallBackAtTheirTimes) {
    struct Case {
        bool isHide;
        bool expressActive;
        double seconds;
    };
    // An active express object adds 0.05 s in both directions: 0.33 becomes 0.38 when folding,
    // 0.30 becomes 0.35 when unfolding.
    const Case cases[] = {{true, true, 0.38}, {true, false, 0.33}, {false, true, 0.35}, {false, false, 0.30}};
    for (const Case& c : cases) {
        callbacks_ = 0;
        express_->GetGameObject()->SetActive(c.expressActive);
        recycle_->GetGameObject()->SetActive(true);
        Fold(c.isHide);
        // Each wait resumes on the first frame past it, so allow a frame per wait.
        EXPECT_NEAR(TimeToCallback(), c.seconds, 6.0 / 60.0) << c.isHide << c.expressActive;
        // Lets tweens that outlast the callback finish, because the next case animates the same
        // transforms.
        Run(0.5);
    }
}

TEST_F(AnimationControlFold, FoldEndsWithTheBoardAtTheButtonAndUnfoldBringsItBack) {
    Fold(true);
    Run(1.0);
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(root_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(root_->Position(), kTarget);
    EXPECT_EQ(auto_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(double_->LocalScale(), Vector3::Zero());
    EXPECT_EQ(recycle_->Position().x, 40.0f);
    EXPECT_FALSE(recycle_->GetGameObject()->ActiveSelf());

    // Starts from the folded state left above, so the unfold has to restore everything the fold
    // changed. The callback count carries on to 2.
    Fold(false);
    Run(1.0);
    EXPECT_EQ(callbacks_, 2);
    EXPECT_EQ(root_->LocalScale(), Vector3::One());
    EXPECT_EQ(root_->Position(), kOrigin);
    EXPECT_EQ(auto_->LocalScale(), Vector3::One());
    EXPECT_EQ(double_->LocalScale(), Vector3::One());
    EXPECT_EQ(express_->LocalScale(), Vector3::One());
    EXPECT_TRUE(recycle_->GetGameObject()->ActiveSelf());
    EXPECT_EQ(recycle_->Position().x, 50.0f);
}

TEST_F(AnimationControlFold, UnfoldWithAnInactiveAirDropLeavesItAlone) {
    // The zero scale is a marker: a tween on the inactive object would move it towards 1. The
    // callback must still come without that step.
    express_->SetLocalScale(Vector3::Zero());
    express_->GetGameObject()->SetActive(false);
    Fold(false);
    Run(1.0);
    EXPECT_EQ(callbacks_, 1);
    EXPECT_EQ(express_->LocalScale(), Vector3::Zero());
}

TEST_F(AnimationControlFold, UnfoldSwitchesTheBlurOnAndAsksForANewPicture) {
    auto* blur = GameObject::Create("Camera")->AddComponent<RapidBlurEffect>();
    blur->SetEnabled(false);
    Fold(false);
    // Checked without stepping a frame, so the unfold has to enable the effect and raise its flag
    // inside the call itself.
    EXPECT_TRUE(blur->Enabled());
    EXPECT_TRUE(blur->isRenderChange);
}

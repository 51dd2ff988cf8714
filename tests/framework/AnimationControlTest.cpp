/*
 * Plays the show and hide animations of a pop-up in a headless world and checks what they leave on
 * its root, mask and content. A test starts an animation through control_, advances the frames,
 * then reads scale, position, mask alpha and the callback count. Single steps of a chosen length
 * land on a known point of an ease, while longer runs check the end state. The tables reuse one
 * pop-up for several styles, so tweens or poses left by one case are cleared where they matter to
 * the next.
 */
#include "framework/AnimationControl.h"

#include <gtest/gtest.h>

#include "AnimationControlFixture.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// A pop-up: its root, its dimming mask (transparent while hidden) and its content (scale 0 while hidden).
class AnimationControlPanels : public AnimationControlFixture {
protected:
    void SetUp() override {
        AnimationControlFixture::SetUp();
        root_ = MakeObject("Root_scale");
        mask_ = MakeImage("Img_mask", 0.0f);
        content_ = GameObject::Create("ui_compoment");
        content_->GetTransform()->SetLocalScale(Vector3::Zero());
    }
    void ShowHide(bool isShow, PanelAnimType type) {
        control_->P_ShowHidePanelRoot(isShow, root_, mask_, content_, type, [this] { ++callbacks_; });
    }
    float RootScale() const { return root_->LocalScale().x; }
    float ContentScale() const { return content_->GetTransform()->LocalScale().x; }
    float MaskAlpha() const { return mask_->GetColor().a; }

    Transform* root_ = nullptr;
    Image* mask_ = nullptr;
    GameObject* content_ = nullptr;
    int callbacks_ = 0;
};

}  // namespace

// The start is read with no frame in between, so the call itself must place the root. The offsets
// follow the screen size: -1080 is one width to the left, -1820 is 100 - 1920 and 2020 is 1920 +
// 100, which is why the size is asserted first.
TEST_F(AnimationControlPanels, EachStyleStartsFromItsOffsetOnTheScreenOfTheMoment) {
    ASSERT_EQ(Screen::Width(), 1080);
    ASSERT_EQ(Screen::Height(), 1920);
    struct Case {
        PanelAnimType type;
        Vector3 start;
    };
    const Case cases[] = {
        {PanelAnimType::Panel_LeftInLeftOut, {-1080, 0, 0}},
        {PanelAnimType::Panel_DownInRightOut, {0, -1820, 0}},
        {PanelAnimType::Panel_UpInRightOut, {0, 2020, 0}},
        {PanelAnimType::LeftInLeftOut, {-1080, 0, 0}},
        {PanelAnimType::RighetInLeftOut, {1080, 0, 0}},
    };
    for (const Case& c : cases) {
        // No coordinate here equals an expected start, so an axis that the style left alone would
        // show.
        root_->SetLocalPosition({5, 5, 5});
        ShowHide(true, c.type);
        EXPECT_EQ(root_->LocalPosition(), c.start) << static_cast<int>(c.type);
        EXPECT_EQ(ContentScale(), 1.0f);
        TweenSystem::Instance().KillAll();
    }
}

TEST_F(AnimationControlPanels, ShowsWithTheDurationsAndEasesOfItsStyle) {
    // State one frame of 0.1 s after the call.
    struct Case {
        PanelAnimType type;
        float rootScale;
        Vector3 rootPosition;
        float maskAlpha;
    };
    const float third = 0.1f / 0.3f;
    // Rows with 0.5 belong to tweens of 0.2 s, those with a third to tweens of 0.3 s. In
    // Panel_LeftInLeftOut, InQuad gives 0.25 at half time, so the root scale is 0.5 + 0.5 * 0.25 =
    // 0.625. In Panel_DownInRightOut, InQuart gives (1/3)^4 = 1/81, so the root has covered about
    // 22 of its 1820 units.
    const Case cases[] = {
        {PanelAnimType::Panel_CenterScale,
         EaseValue(Ease::OutBack, 0.5f),
         {0, 0, 0},
         0.6f * EaseValue(kDefaultEase, 0.5f)},
        {PanelAnimType::Panel_LeftInLeftOut,
         0.5f + 0.5f * EaseValue(Ease::InQuad, 0.5f),
         {-1080.0f * (1.0f - control_->outBackCurve3.Evaluate(0.5f)), 0, 0},
         0.6f * EaseValue(kDefaultEase, 0.5f)},
        {PanelAnimType::Panel_DownInRightOut,
         1.0f,
         {0, -1820.0f * (1.0f - EaseValue(Ease::InQuart, third)), 0},
         0.6f * EaseValue(kDefaultEase, third)},
        {PanelAnimType::Panel_UpInRightOut,
         1.0f,
         {0, 2020.0f * (1.0f - EaseValue(Ease::InQuart, third)), 0},
         0.6f * EaseValue(kDefaultEase, third)},
        {PanelAnimType::LeftInLeftOut,
         1.0f,
         {-1080.0f * (1.0f - EaseValue(kDefaultEase, 0.5f)), 0, 0},
         EaseValue(kDefaultEase, 0.5f)},
        {PanelAnimType::RighetInLeftOut,
         1.0f,
         {1080.0f * (1.0f - EaseValue(kDefaultEase, 0.5f)), 0, 0},
         EaseValue(kDefaultEase, 0.5f)},
    };
    for (const Case& c : cases) {
        root_->SetLocalPosition(Vector3::Zero());
        root_->SetLocalScale(Vector3::One());
        mask_->SetColor({1, 1, 1, 0});
        ShowHide(true, c.type);
        Step(0.1);
        const int type = static_cast<int>(c.type);
        EXPECT_NEAR(RootScale(), c.rootScale, 1e-4f) << type;
        EXPECT_NEAR(root_->LocalPosition().x, c.rootPosition.x, 0.05f) << type;
        EXPECT_NEAR(root_->LocalPosition().y, c.rootPosition.y, 0.05f) << type;
        EXPECT_NEAR(MaskAlpha(), c.maskAlpha, 1e-4f) << type;
        TweenSystem::Instance().KillAll();
    }
}

TEST_F(AnimationControlPanels, ShowThenHideLeavesEachStyleInItsHiddenStateWithItsCallbacks) {
    struct Case {
        PanelAnimType type;
        float shownMask;
        int callbacksAfterShow;
        float hiddenRootX;
        float hiddenRootScale;
        float hiddenMask;
        int callbacksAfterHide;
    };
    // The last column counts both calls together: Panel_CenterScale calls back on show and on hide
    // (1, then 2), Panel_LeftInLeftOut on show alone (1, then still 1), the rest not at all.
    // RighetInLeftOut hides at +1080, the side it came in from.
    const Case cases[] = {
        {PanelAnimType::Panel_CenterScale, 0.6f, 1, 0.0f, 0.0f, 0.0f, 2},
        {PanelAnimType::Panel_LeftInLeftOut, 0.6f, 1, -1080.0f, 1.0f, 0.0f, 1},
        {PanelAnimType::Panel_DownInRightOut, 0.6f, 0, 1080.0f, 1.0f, 0.0f, 0},
        {PanelAnimType::Panel_UpInRightOut, 0.6f, 0, 1080.0f, 1.0f, 0.0f, 0},
        // Styles 4 and 5 keep the mask and the root's scale when hiding.
        {PanelAnimType::LeftInLeftOut, 1.0f, 0, -1080.0f, 1.0f, 1.0f, 0},
        {PanelAnimType::RighetInLeftOut, 1.0f, 0, 1080.0f, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        const int type = static_cast<int>(c.type);
        callbacks_ = 0;
        // The Panel_CenterScale case ends with the root at scale 0, so the scale is put back for
        // the styles after it.
        root_->SetLocalScale(Vector3::One());
        ShowHide(true, c.type);
        Run(0.5);
        EXPECT_EQ(root_->LocalPosition(), Vector3::Zero()) << type;
        EXPECT_EQ(RootScale(), 1.0f) << type;
        EXPECT_EQ(ContentScale(), 1.0f) << type;
        EXPECT_FLOAT_EQ(MaskAlpha(), c.shownMask) << type;
        EXPECT_EQ(callbacks_, c.callbacksAfterShow) << type;

        ShowHide(false, c.type);
        Run(0.5);
        EXPECT_EQ(root_->LocalPosition().x, c.hiddenRootX) << type;
        EXPECT_EQ(RootScale(), c.hiddenRootScale) << type;
        EXPECT_EQ(ContentScale(), 0.0f) << type;
        EXPECT_FLOAT_EQ(MaskAlpha(), c.hiddenMask) << type;
        EXPECT_EQ(callbacks_, c.callbacksAfterHide) << type;
    }
}

// Stops 0.01 s short of the 0.2 s mask tween, then lands on its end. The alpha is read inside the
// callback, so the mask must have its final value by then; the count proves that this check ran.
TEST_F(AnimationControlPanels, CenterScaleRunsItsCallbackWhenTheMaskArrives) {
    control_->P_PanelCenterScale(true, root_, mask_, content_, [this] {
        ++callbacks_;
        EXPECT_FLOAT_EQ(MaskAlpha(), 0.6f);
    });
    Step(0.19);
    EXPECT_EQ(callbacks_, 0);
    Step(0.01);
    EXPECT_EQ(callbacks_, 1);
}

// A show does not cancel a hide under way. The second show sets the content to scale 1, but the
// hide begun 0.1 s earlier still finishes and sets it to 0, so the hide's end decides the result.
TEST_F(AnimationControlPanels, AHideStillRunningHidesTheContentOfAShowStartedMeanwhile) {
    ShowHide(true, PanelAnimType::Panel_DownInRightOut);
    Run(0.5);
    ShowHide(false, PanelAnimType::Panel_DownInRightOut);
    Step(0.1);
    ShowHide(true, PanelAnimType::Panel_DownInRightOut);
    Run(0.5);
    EXPECT_EQ(ContentScale(), 0.0f);
}

TEST_F(AnimationControlPanels, ValueOutsideTheStylesDoesNothing) {
    root_->SetLocalPosition({1, 2, 3});
    ShowHide(true, static_cast<PanelAnimType>(6));
    Run(0.5);
    EXPECT_EQ(root_->LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(ContentScale(), 0.0f);
    EXPECT_EQ(callbacks_, 0);
}

TEST_F(AnimationControlPanels, ListVariantSlidesTheFirstItemThenTheOthersOneByOne) {
    std::vector<Transform*> items;
    for (int i = 0; i < 3; ++i) {
        items.push_back(MakeObject("Item" + std::to_string(i)));
        items.back()->SetLocalPosition({0.0f, 10.0f * i, 1.0f});
    }
    control_->P_PanelLeftInLeftOutWithScale(true, root_, items, mask_, content_, [this] { ++callbacks_; });
    EXPECT_EQ(items[0]->LocalPosition(), (Vector3{-1080, 0, 1}));
    EXPECT_EQ(items[0]->LocalScale().y, 0.1f);
    EXPECT_EQ(items[2]->LocalPosition(), (Vector3{-1080, 20, 1}));
    // By now the first item has arrived while the third has not left. The callback belongs to the
    // end of the whole list, so it comes during the next 0.6 s.
    Run(0.45);
    EXPECT_EQ(items[0]->Position().x, 0.0f);
    EXPECT_EQ(items[0]->LocalScale().y, 1.0f);
    EXPECT_EQ(items[2]->Position().x, -1080.0f);  // waits for the routine
    EXPECT_EQ(callbacks_, 0);
    Run(0.6);
    EXPECT_EQ(items[1]->Position().x, 0.0f);
    EXPECT_EQ(items[2]->Position().x, 0.0f);
    EXPECT_EQ(callbacks_, 1);
}

/*
 * Checks that the ready-made tweens for transforms, rects and UI components drive the right
 * property and reach their ends. The fixture puts a rect, an image and a canvas group on one
 * object, so tweens that run side by side would show up in each other's values. Each test starts
 * its tweens, steps the shared system and reads the components back.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class TweensTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        InstallTweens();
        GameObject* object = GameObject::Create("Widget");
        rect_ = object->AddComponent<RectTransform>();
        image_ = object->AddComponent<Image>();
        group_ = object->AddComponent<CanvasGroup>();
    }
    void TearDown() override {
        // Runs while the world and the tweens' targets are still there.
        TweenSystem::Instance().KillAll();
        EngineWorld::TearDown();
    }
    static void Step(double seconds) { TweenSystem::Instance().Step(seconds, seconds); }

    RectTransform* rect_ = nullptr;
    Image* image_ = nullptr;
    CanvasGroup* group_ = nullptr;
};

}  // namespace

TEST_F(TweensTest, EachTargetTweenMovesOnlyItsOwnProperty) {
    rect_->SetLocalPosition({1, 2, 3});
    rect_->SetLocalScale({1, 1, 1});
    Tweens::LocalPositionX(rect_, 11.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalScaleY(rect_, 3.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::SizeDelta(rect_, {200, 100}, 1.0f).SetEase(Ease::Linear);
    // The cast selects the Graphic overload, which fades the alpha of the image's colour; the
    // CanvasGroup overload below fades the group's own value.
    Tweens::Alpha(static_cast<Graphic*>(image_), 0.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::Alpha(group_, 0.5f, 1.0f).SetEase(Ease::Linear);
    Tweens::FillAmount(image_, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Read before the first pass, so it is still the start size, and halfway is the mean of it and
    // the target.
    const Vector2 size0 = rect_->SizeDelta();
    Step(0.5);
    // X is halfway from 1 to 11, while y and z keep the values set above.
    EXPECT_EQ(rect_->LocalPosition(), (Vector3{6, 2, 3}));
    EXPECT_EQ(rect_->LocalScale(), (Vector3{1, 2, 1}));
    EXPECT_FLOAT_EQ(rect_->SizeDelta().x, (size0.x + 200) / 2);
    EXPECT_EQ(image_->GetColor(), (Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(group_->Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(image_->FillAmount(), 0.5f);
    Step(0.5);
    EXPECT_EQ(rect_->SizeDelta(), (Vector2{200, 100}));
    EXPECT_EQ(image_->GetColor().a, 0.0f);
    EXPECT_EQ(group_->Alpha(), 0.5f);
    EXPECT_EQ(image_->FillAmount(), 0.0f);
}

TEST_F(TweensTest, WorldPositionAndRotationTweensWorkUnderAMovedParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform()->SetPosition({100, 0, 0});
    Transform* child = GameObject::Create("Child", parent->GetTransform())->GetTransform();
    // The goal is in world space: under a parent at x = 100 the child has to end at local x =
    // -100. The conversion can round, hence the tolerances.
    Tweens::Position(child, {0, 50, 0}, 0.4f);
    Tweens::LocalEulerAngles(child, {0, 0, 90}, 0.4f);
    Step(0.4);
    EXPECT_NEAR(child->Position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(child->Position().y, 50.0f, 1e-4f);
    EXPECT_NEAR(child->LocalEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TweensTest, AnchoredPositionAndColourReachTheirEnds) {
    Tweens::AnchoredPosition(rect_, {30, -40}, 0.3f).SetEase(Ease::InOutBounce);
    Tweens::ColorTo(image_, Color{0.1f, 0.2f, 0.3f, 0.4f}, 0.3f).SetEase(Ease::OutElastic);
    // Stops halfway first, where OutElastic is at 1.015625: red, going from 1 to 0.1, has then
    // overshot to about 0.086 and must still come back to its exact end.
    Step(0.15);
    Step(0.15);
    EXPECT_EQ(rect_->AnchoredPosition(), (Vector2{30, -40}));
    EXPECT_EQ(image_->GetColor(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

/*
 * Drives a carousel of items on a repeating ring and checks where items land, which one is centred
 * and when input is accepted. The fixture builds items under a root, adds the view with known
 * curves and runs one frame, so each test starts from a settled layout. An item's place on the
 * ring is curHorizontalValue plus its own offset, and the centred item sits at 0.5. Clicks, arrows
 * and drag ends start a glide that has to be run out with FinishGlide before final positions are
 * checked.
 */
#include "framework/EnhanceScrollView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Stacks itself as the game-mode chooser's items do (drawn later the nearer the centre) and records
// its selection changes.
class StackedItem : public EnhanceItem {
    LANEKEEP_COMPONENT(StackedItem)

public:
    // The product is cut to a whole number, not rounded: a depth of 0.7 among 3 items gives 2.1
    // and so sibling index 2.
    void SetItemDepth(float depthCurveValue, int32_t /*depthFactor*/, int32_t itemCount) override {
        GetTransform()->SetSiblingIndex(
            static_cast<int32_t>(depthCurveValue * static_cast<float>(itemCount)));
    }
    void SetSelectState(bool isCenter) override { mCenterClick = isCenter; }
};

constexpr float kCellWidth = 400.0f;
// x of the centred item: positionCurve(0.5) x total width x 2.2 - 440, with 3 items of 400.
constexpr float kCentreX = 0.5f * 1200.0f * 2.2f - 440.0f;

// A carousel whose x curve rises linearly over one ring turn and repeats, so items that leave one side
// come back on the other.
class Carousel : public HeadlessWorld {
protected:
    // Item names become object names, so CentreName can tell which item is centred. The items are
    // created before the view is added to their parent.
    EnhanceScrollView* Make(const std::vector<std::string>& names, int32_t startCenter) {
        GameObject* root = GameObject::Create("Carousel");
        for (const std::string& name : names) {
            GameObject::Create(name, root->GetTransform())->AddComponent<StackedItem>();
        }
        auto* view = root->AddComponent<EnhanceScrollView>();
        view->positionCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        view->positionCurve.SetPreWrapMode(WrapMode::Loop);
        view->positionCurve.SetPostWrapMode(WrapMode::Loop);
        // Scale peaks at 1 in the middle of the ring and falls to 0.5 at both ends, so items
        // equally far from the centre get the same scale.
        view->scaleCurve =
            AnimationCurve({{0.0f, 0.5f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.0f}});
        view->cellWidth = kCellWidth;
        view->startCenterIndex = startCenter;
        // Curves, cell width and start index are set before this frame, because callers check the
        // finished layout as soon as Make returns.
        RunFrames(1);
        return view;
    }
    EnhanceScrollView* MakeThree(int32_t startCenter = 1) { return Make({"A", "B", "C"}, startCenter); }

    // The index is the place in the view's list, which stays put while a glide changes an item's
    // RealIndex.
    static EnhanceItem* Item(EnhanceScrollView* view, size_t index) {
        return view->listEnhanceItems[index].Get();
    }
    static std::string CentreName(EnhanceScrollView* view) {
        return view->curCenterItem->GetGameObject()->Name();
    }
    static float X(EnhanceItem* item) { return item->GetTransform()->LocalPosition().x; }
    // A glide lasts 0.2 s: 12 frames of 1/60 s, and one more for rounding of the frame times.
    void FinishGlide() { RunFrames(13); }
};

}  // namespace

TEST_F(Carousel, SpreadsItemOffsetsEvenlyAroundTheCentredItem) {
    struct Case {
        std::vector<std::string> names;
        int32_t startCenter;
        float dFactor;
        std::vector<float> offsets;
        float ring;
    };
    // The expected ring value is 0.5 minus the start item's offset, which brings that item to 0.5.
    // With four items and start 3 the offset is 0.25, so the ring starts at 0.25; with two items
    // and start 0 it is 0.5 + 0.5 = 1.
    const Case cases[] = {
        {{"A", "B"}, 0, 0.5f, {-0.5f, 0.0f}, 1.0f},
        {{"A", "B"}, 1, 0.5f, {-0.5f, 0.0f}, 0.5f},
        {{"A", "B", "C"}, 1, 0.3333f, {-0.3333f, 0.0f, 0.3333f}, 0.5f},
        {{"A", "B", "C", "D"}, 3, 0.25f, {-0.5f, -0.25f, 0.0f, 0.25f}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.size());
        EnhanceScrollView* view = Make(c.names, c.startCenter);
        EXPECT_NEAR(view->dFactor, c.dFactor, 1e-6);
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            EXPECT_NEAR(Item(view, i)->CenterOffSet(), c.offsets[i], 1e-6);
            EXPECT_EQ(Item(view, i)->CurveOffSetIndex(), static_cast<int32_t>(i));
        }
        EXPECT_NEAR(view->curHorizontalValue, c.ring, 1e-6);
        EXPECT_EQ(view->curCenterItem.Get(), Item(view, static_cast<size_t>(c.startCenter)));
        // The centre's x grows with the item count: 440 for two items, 880 for three and 1320 for
        // four.
        EXPECT_NEAR(X(Item(view, static_cast<size_t>(c.startCenter))),
                    0.5f * kCellWidth * c.names.size() * 2.2f - 440.0f, 1e-2);
        Object::DestroyImmediate(view->GetGameObject());
    }
}

TEST_F(Carousel, LaysItemsOutLeftToRightWithTheCentreOnTop) {
    EnhanceScrollView* view = MakeThree();
    EnhanceItem* a = Item(view, 0);
    EnhanceItem* b = Item(view, 1);
    EnhanceItem* c = Item(view, 2);
    // The ring is at 0.5 and the offset is -0.3333, so x is 0.1667 x 2640 - 440, about 0. The
    // third item is at 0.8333, which gives about 1760.
    EXPECT_NEAR(X(a), 0.0f, 0.5f);
    EXPECT_NEAR(X(b), kCentreX, 0.01f);
    EXPECT_NEAR(X(c), 1760.0f, 0.5f);
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalPosition().y, 28.0f);
    EXPECT_FLOAT_EQ(b->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_NEAR(a->GetTransform()->LocalScale().x, c->GetTransform()->LocalScale().x, 1e-3);
    EXPECT_LT(a->GetTransform()->LocalScale().x, 1.0f);
    EXPECT_EQ(std::vector<int32_t>({a->RealIndex(), b->RealIndex(), c->RealIndex()}),
              std::vector<int32_t>({0, 1, 2}));
    EXPECT_EQ(b->GetTransform()->GetSiblingIndex(), 2);
    EXPECT_TRUE(b->mCenterClick);
    EXPECT_FALSE(a->mCenterClick);
}

// The first click starts a glide from the right-hand place to the centre; the second, made halfway
// through, must be refused.
TEST_F(Carousel, ClickingASideItemGlidesItToTheCentreAndReordersTheRing) {
    EnhanceScrollView* view = MakeThree();
    EnhanceItem* a = Item(view, 0);
    EnhanceItem* b = Item(view, 1);
    EnhanceItem* c = Item(view, 2);
    c->OnClickBlindBoxItem();
    // Six frames are 0.1 s, half the glide, so the item must be strictly between its old place at
    // 1760 and the centre at 880.
    RunFrames(6);
    EXPECT_GT(X(c), kCentreX);
    EXPECT_LT(X(c), 1760.0f);
    a->OnClickBlindBoxItem();
    EXPECT_EQ(view->curCenterItem.Get(), c) << "a glide in progress takes no new target";
    FinishGlide();
    // The clicked item's offset is 0.3333, so the ring settles at 0.1667. The first item then
    // stands at 0.1667 - 0.3333 = -0.1667, which the looping curve reads as 0.8333, and so it
    // reappears on the right at 1760.
    EXPECT_NEAR(view->curHorizontalValue, 0.5f - 0.3333f, 1e-5);
    EXPECT_NEAR(X(c), kCentreX, 0.5f);
    EXPECT_NEAR(X(b), 0.0f, 0.5f);
    EXPECT_NEAR(X(a), 1760.0f, 0.5f);
    EXPECT_TRUE(c->mCenterClick);
    EXPECT_FALSE(b->mCenterClick);
    EXPECT_TRUE(view->canChangeItem);
    // RealIndex counts places from left to right, here B, C, A, while the list itself keeps its
    // order.
    view->SortEnhanceItem();
    EXPECT_EQ(std::vector<int32_t>({a->RealIndex(), b->RealIndex(), c->RealIndex()}),
              std::vector<int32_t>({2, 0, 1}));
    EXPECT_EQ(c->GetTransform()->GetSiblingIndex(), 2);
}

TEST_F(Carousel, ClickingTheCentredItemDoesNothing) {
    EnhanceScrollView* view = MakeThree();
    Item(view, 1)->OnClickEnhanceItem();
    EXPECT_FALSE(view->enableLerpTween);
    EXPECT_TRUE(view->canChangeItem);
    EXPECT_NEAR(view->curHorizontalValue, 0.5f, 1e-6);
}

// Starts from B. Going right from C wraps to A, and going left from A wraps to C; each step is
// glided to its end before the next press.
TEST_F(Carousel, ArrowsStepByListIndexAndWrapAtBothEnds) {
    EnhanceScrollView* view = MakeThree();
    const std::vector<std::pair<bool, std::string>> steps = {{true, "C"},  {true, "A"},  {false, "C"},
                                                             {false, "B"}, {false, "A"}, {false, "C"}};
    for (const auto& [right, expected] : steps) {
        if (right) {
            view->OnBtnRightClick();
        } else {
            view->OnBtnLeftClick();
        }
        FinishGlide();
        EXPECT_EQ(CentreName(view), expected);
        EXPECT_NEAR(X(view->curCenterItem.Get()), kCentreX, 0.5f) << expected;
    }
}

TEST_F(Carousel, ADragEndSnapsExactlyOneItemToTheCentre) {
    struct Case {
        const char* name;
        int32_t startCenter;
        float dragX;
        float dirPos;
        std::string centre;
        float ring;
    };
    // A drag moves the ring by a thousandth of its x. Dragging -300 from 0.5 leaves 0.2, where C
    // stands at 0.5333 and is nearest the centre, so the ring snaps to 0.1667. Dragging -700
    // leaves -0.2, where A stands at -0.5333, or 0.4667 after the loop; it is centred at -0.5,
    // hence the negative ring value -0.1667.
    const Case cases[] = {
        {"short drag right moves to the previous item", 1, 10.0f, 10.0f, "A", 0.8333f},
        {"short drag left moves to the next item", 1, -10.0f, -10.0f, "C", 0.1667f},
        {"long drag left snaps to the nearest item", 1, -300.0f, -300.0f, "C", 0.1667f},
        {"drag past zero snaps with the negative half", 1, -700.0f, -700.0f, "A", -0.1667f},
        {"short drag left from the last item wraps to the first", 2, -10.0f, -10.0f, "A", -0.1667f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnhanceScrollView* view = MakeThree(c.startCenter);
        view->OnDragEnhanceViewMove({c.dragX, 0.0f});
        EXPECT_TRUE(view->xj_needTween);
        view->OnDragEnhanceViewEnd(c.dirPos);
        EXPECT_FALSE(view->xj_needTween);
        // The end of the drag has started a glide, and new targets stay blocked until it is over.
        EXPECT_FALSE(view->canChangeItem);
        FinishGlide();
        EXPECT_EQ(CentreName(view), c.centre);
        EXPECT_NEAR(view->curHorizontalValue, c.ring, 1e-4);
        EXPECT_NEAR(X(view->curCenterItem.Get()), kCentreX, 0.5f);
        Object::DestroyImmediate(view->GetGameObject());
    }
}

TEST_F(Carousel, ItemClicksAreIgnoredWhileADragIsInProgress) {
    EnhanceScrollView* view = MakeThree();
    view->OnDragEnhanceViewMove({5.0f, 0.0f});
    Item(view, 0)->OnClickEnhanceItem();
    Item(view, 2)->OnClickBlindBoxItem();
    EXPECT_EQ(CentreName(view), "B");
    EXPECT_FALSE(view->enableLerpTween);
    // The ring holds just the drag's own 5 / 1000 added to 0.5, which shows that neither click
    // moved it.
    EXPECT_NEAR(view->curHorizontalValue, 0.505f, 1e-5);
}

TEST_F(Carousel, TheSavedGameModeChoosesTheStartItem) {
    // The preference has to be saved before the carousel is built, since it overrides the
    // requested start item 0 during the first frame.
    PlayerPrefs::SetInt("NowGameMode", 2);
    EnhanceScrollView* view = MakeThree(0);
    EXPECT_EQ(CentreName(view), "B");
    PlayerPrefs::SetInt("NowGameMode", 3);
    // No frames are run after this call, so the new centre must be in place at once, without a
    // glide.
    view->OpenEndless();
    EXPECT_EQ(CentreName(view), "A");
    EXPECT_NEAR(X(Item(view, 0)), kCentreX, 0.5f);
}

// Index 5 is past the end of three items, yet it gives the same log text as a negative one. The
// fallback is 3 / 2 = 1, item B.
TEST_F(Carousel, AnOutOfRangeStartItemIsLoggedAndTheMiddleOneCentred) {
    EnhanceScrollView* view = MakeThree(5);
    EXPECT_TRUE(Log().Has("startCenterIndex < 0"));
    EXPECT_EQ(CentreName(view), "B");
}

TEST_F(Carousel, ModeClicksBelowTheGateLevelStillGlide) {
    EnhanceScrollView::endlessLimitLevelMin = [] { return 5; };
    PlayerDate::mPlayLevel = 5;
    EnhanceScrollView* view = Make({"Btn_Endless", "Btn_Normal", "Soon"}, 0);
    Item(view, 1)->OnClickEnhanceItem();
    EXPECT_EQ(view->Gatelevel, 6);
    FinishGlide();
    EXPECT_EQ(CentreName(view), "Btn_Normal");
    // The hook is static and would otherwise stay set for the tests that run after this one.
    EnhanceScrollView::endlessLimitLevelMin = nullptr;
}

// GetInstance gives the carousel made last, so an item that looked up its view that way would move
// the wrong one.
TEST_F(Carousel, ClicksReachTheItemsOwnCarouselWhenASecondOneExists) {
    EnhanceScrollView* first = MakeThree();
    EnhanceScrollView* second = MakeThree();
    EXPECT_EQ(EnhanceScrollView::GetInstance(), second);
    Item(first, 0)->OnClickBlindBoxItem();
    FinishGlide();
    EXPECT_EQ(CentreName(first), "A");
    EXPECT_EQ(CentreName(second), "B");
}

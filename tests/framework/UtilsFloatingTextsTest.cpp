// The floating texts of Utils on the main scene's canvas and cameras, the squash of a paying item, and
// the colour helpers that leave a colour alone when it is already right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Global.h"
#include "framework/Utils.h"
#include "support/HeadlessWorld.h"
#include "support/ScriptedRandom.h"

using namespace engine;

namespace {

// The two ends of a raw 64-bit draw. Scripted into a ranged draw they give its lower or upper
// bound, for example a sideways distance of 18 or 32.
constexpr uint64_t kLowest = 0;
constexpr uint64_t kHighest = ~uint64_t{0};
constexpr double kFrame = 1.0 / 60.0;

// A text on the real main scene's canvas, and a world point in front of the main camera.
class FloatingTextTest : public HeadlessWorld {
protected:
    // The game has to start first: the Utils instance, the canvas and the main camera used below
    // are looked up in the running scene. The ASSERTs end the set-up early when one of them is
    // missing.
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        utils = Utils::Instance();
        ASSERT_NE(utils, nullptr);
        GameObject* ui = Find("Canvas/UI");
        ASSERT_NE(ui, nullptr);
        GameObject* go = GameObject::Create("FloatText", ui->GetTransform());
        go->AddComponent<RectTransform>();
        text = go->AddComponent<Text>();
        text->SetText("-120");
        Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        // A point straight along the camera's axis shows at the middle of the view, which is why
        // the placement test expects (0, 0) on the canvas for it.
        ahead = camera->GetTransform()->Position() + camera->GetTransform()->Forward() * 8.0f;
    }
    void TearDown() override {
        // Repeated here although the tests do it themselves: a test that leaves early at a failed
        // ASSERT would otherwise hand its scripted source on to the next one.
        Random::SetSource(nullptr);
        HeadlessWorld::TearDown();
    }
    // The draws of one call come from `raws`; a draw more or fewer fails the test.
    void Script(std::vector<uint64_t> raws) {
        Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
    }
    Vector3 Local() const { return text->GetTransform()->LocalPosition(); }
    // Rounds to whole frames instead of cutting off, since 0.3 - 2/60 divided by 1/60 may come out
    // just under 16 and would then lose a frame.
    void RunFor(double seconds) { RunFrames(static_cast<int32_t>(std::lround(seconds / kFrame))); }

    Utils* utils = nullptr;
    Text* text = nullptr;
    Vector3 ahead;
};

}  // namespace

TEST_F(FloatingTextTest, TheTextStartsWhereTheWorldPointShowsOnTheCanvas) {
    Camera* camera = Camera::Main();
    const Vector3 right = ahead + camera->GetTransform()->Right() * 2.0f;
    auto* rect = static_cast<RectTransform*>(text->GetTransform());
    const Vector2 expected = Global::ShowPos2DUI(right);
    // Makes sure the second point lies clearly off the centre; otherwise a text that stays at (0,
    // 0) would pass both placements.
    ASSERT_GT(expected.x, 10.0f);
    for (const bool coin : {false, true}) {
        const auto place = [&](const Vector3& at) {
            coin ? utils->FlutterCoin(text, at, {}) : utils->FlutterTxt(text, at, {});
        };
        // No frame runs between a placement and its checks, so they see the starting position
        // before any drift has been added.
        place(ahead);
        EXPECT_NEAR(rect->AnchoredPosition().x, 0.0f, 0.5f) << coin;
        EXPECT_NEAR(rect->AnchoredPosition().y, 0.0f, 0.5f) << coin;
        place(right);
        EXPECT_NEAR(rect->AnchoredPosition().x, expected.x, 0.5f) << coin;
        EXPECT_NEAR(rect->AnchoredPosition().y, expected.y, 0.5f) << coin;
        EXPECT_EQ(text->GetText(), "-120");
        // One second outlasts both moves, at most 0.6 s for FlutterTxt and 0.7 s for FlutterCoin,
        // so the first one no longer moves the shared text when the second begins.
        RunSeconds(1.0);
    }
}

TEST_F(FloatingTextTest, FlutterTxtDriftsByTheDrawsInTheirOrderAndCallsBackOnceAtTheEnd) {
    struct Case {
        std::vector<uint64_t> raws;  // sideways distance, rise, duration, direction
        float dx;
        float dy;
        double duration;
    };
    // The last draw picks the side: the lowest goes left, the highest right. In the first case the
    // lowest distance 18 becomes -18, the highest rise is 72 and the lowest duration 0.3 s; the
    // second case takes the opposite end of each range.
    const Case cases[] = {
        {{kLowest, kHighest, kLowest, kLowest}, -18.0f, 72.0f, 0.3},
        {{kHighest, kLowest, kHighest, kHighest}, 32.0f, 58.0f, 0.6},
    };
    for (const Case& c : cases) {
        int32_t calls = 0;
        Script(c.raws);
        utils->FlutterTxt(text, ahead, [&calls] { ++calls; });
        // The script covers the call alone. Anything in the running game that draws a number
        // during the later frames would otherwise use up or overrun the scripted values.
        Random::SetSource(nullptr);
        const Vector3 start = Local();

        // Brackets the end of the move by two frames on either side. For 0.3 s, which is 18
        // frames, the callback must be silent after 16 and have run after 20.
        RunFor(c.duration - 2 * kFrame);
        EXPECT_EQ(calls, 0) << c.duration;
        RunFor(4 * kFrame);
        EXPECT_EQ(calls, 1) << c.duration;
        EXPECT_NEAR(Local().x - start.x, c.dx, 1e-3f);
        EXPECT_NEAR(Local().y - start.y, c.dy, 1e-3f);
        RunSeconds(0.5);
        EXPECT_EQ(calls, 1) << "the callback runs once";
    }
}

TEST_F(FloatingTextTest, FlutterTxtMovesAlongTheScenesTwoCurves) {
    const AnimationCurve& x = utils->FlutterTxtCurveX;
    const AnimationCurve& y = utils->FlutterTxtCurveY;
    ASSERT_GT(x.Length(), 1u) << "the main scene gives the sideways curve";
    ASSERT_GT(y.Length(), 1u) << "the main scene gives the upward curve";
    for (const AnimationCurve* curve : {&x, &y}) {
        EXPECT_FLOAT_EQ(curve->Evaluate(0.0f), 0.0f);
        EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 1.0f);
    }
    // A third of a 0.6 s move to the right, 32 across and 58 up.
    const float t = 1.0f / 3.0f;
    ASSERT_GT(std::fabs(x.Evaluate(t) - y.Evaluate(t)), 0.05f) << "the curves must differ to tell them apart";
    Script({kHighest, kLowest, kHighest, kHighest});
    utils->FlutterTxt(text, ahead, {});
    Random::SetSource(nullptr);
    const Vector3 start = Local();
    // 12 frames of 1/60 s make 0.2 s, a third of the 0.6 s move. Dividing the distance covered by
    // the full 32 and 58 gives the curve values to compare with.
    RunFrames(12);
    EXPECT_NEAR((Local().x - start.x) / 32.0f, x.Evaluate(t), 0.02f);
    EXPECT_NEAR((Local().y - start.y) / 58.0f, y.Evaluate(t), 0.02f);
}

TEST_F(FloatingTextTest, FlutterCoinRisesFadesAfterAPauseAndDrawsNothing) {
    int32_t calls = 0;
    // An empty script makes any random draw fail the test, so the coin's path has to be the same
    // on each call.
    Script({});
    utils->FlutterCoin(text, ahead, [&calls] { ++calls; });
    Random::SetSource(nullptr);
    const Vector3 start = Local();
    EXPECT_FLOAT_EQ(utils->mAddFlutterCoinY, 50.0f);

    RunFor(0.2 - kFrame);
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f) << "the fade waits 0.2 s";
    RunFor(0.25);
    EXPECT_GT(text->GetColor().a, 0.0f);
    EXPECT_LT(text->GetColor().a, 1.0f);
    // Up to here 11 + 15 frames have run; these 13 bring it to 39, three short of the 42 frames in
    // 0.7 s. The last four then go one frame past the end.
    RunFor(0.7 - 0.45 - 2 * kFrame);
    EXPECT_GT(text->GetColor().a, 0.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_LT(Local().y - start.y, 50.0f);
    RunFor(4 * kFrame);
    EXPECT_EQ(text->GetColor().a, 0.0f) << "the rise and the fade both end at 0.7 s";
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(Local().y - start.y, 50.0f, 1e-3f);
    EXPECT_NEAR(Local().x, start.x, 1e-3f);
    RunSeconds(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(FloatingTextTest, FlutterTxtNormalShowsRisesFadesAndPutsItselfAway) {
    // Starts hidden, so that the active check after the call proves that FlutterTxtNormal itself
    // shows the text.
    text->GetGameObject()->SetActive(false);
    const Color afterwards{0.2f, 0.9f, 0.3f, 1.0f};
    const Vector3 pos{30.0f, -40.0f, 0.0f};
    Script({});
    utils->FlutterTxtNormal("+25", text, afterwards, pos);
    Random::SetSource(nullptr);
    EXPECT_TRUE(text->GetGameObject()->ActiveSelf());
    EXPECT_EQ(text->GetText(), "+25");
    // The position is taken as a local one, unlike FlutterTxt and FlutterCoin, which convert a
    // world point to the canvas.
    EXPECT_EQ(Local(), pos);

    // The three runs are 23, 23 and 5 frames. The fade is thus seen untouched just before 0.4 s
    // and complete at 46 frames, just after 0.75 s, while the rise of 65 ends within the last five
    // frames.
    RunFor(0.4 - kFrame);
    EXPECT_FLOAT_EQ(text->GetColor().a, 1.0f) << "the fade starts after 0.4 s";
    RunFor(0.35 + 2 * kFrame);
    EXPECT_EQ(text->GetColor().a, 0.0f) << "faded out at 0.75 s";
    EXPECT_TRUE(text->GetGameObject()->ActiveSelf()) << "still rising";
    // The colour passed in is put on only when the text is hidden again, ready for its next use;
    // during the flight it must not show.
    EXPECT_NE(text->GetColor(), afterwards);
    RunFor(0.05 + 2 * kFrame);
    EXPECT_FALSE(text->GetGameObject()->ActiveSelf());
    EXPECT_EQ(text->GetColor(), afterwards);
    EXPECT_NEAR(Local().y, pos.y + 65.0f, 1e-3f);
    EXPECT_NEAR(Local().x, pos.x, 1e-3f);
}

namespace {

class UtilsUiHelpersTest : public HeadlessWorld {};

// Stands in for an Image or a Text and counts the SetColor calls, because reading the colour back
// cannot tell a skipped write from one with the same value.
template <class Graphic>
class Counting : public Graphic {
public:
    // Copies itself as a Counting; a clone made by the base class would lose the counter.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Counting>(*this); }
    void SetColor(const Color& color) override {
        ++sets;
        Graphic::SetColor(color);
    }
    int32_t sets = 0;
};

}  // namespace

TEST_F(UtilsUiHelpersTest, UpCoinsItemAnimSquashesAndSpringsBack) {
    Transform* item = GameObject::Create("Coin")->GetTransform();
    Utils::UpCoinsItemAnim(item);
    // 12 frames are 0.2 s, where the squash is at its deepest: 1.1 wide and 0.7 high.
    RunFrames(12);
    EXPECT_NEAR(item->LocalScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(item->LocalScale().y, 0.7f, 1e-4f);
    // Both start outside the expected range, so the first sampled frame replaces them. The way
    // back is sampled frame by frame because the overshoot of y is gone again by the end.
    float highestY = 0.0f;
    float lowestX = 2.0f;
    for (int32_t frame = 0; frame < 5; ++frame) {
        RunFrames(1);
        highestY = std::max(highestY, item->LocalScale().y);
        lowestX = std::min(lowestX, item->LocalScale().x);
    }
    EXPECT_GT(highestY, 1.0f) << "y springs back past 1 (out-back)";
    EXPECT_GE(lowestX, 1.0f) << "x comes back without overshoot";
    RunFrames(3);
    EXPECT_EQ(item->LocalScale(), Vector3::One());
}

TEST_F(UtilsUiHelpersTest, ColoursAreSetOnlyWhenTheyDiffer) {
    auto* image = GameObject::Create("Image")->AddComponent<Counting<Image>>();
    auto* label = GameObject::Create("Text")->AddComponent<Counting<Text>>();
    const Color red = Color::Red();
    image->SetColor(red);
    label->SetColor(red);
    // The set-up calls above were counted too, so the counters go back to zero before the helpers
    // run.
    image->sets = label->sets = 0;

    Utils::ChangeImgColor(image, red);
    Utils::ChangeTextColor(label, red);
    EXPECT_EQ(image->sets, 0);
    EXPECT_EQ(label->sets, 0);

    // Differs from red in alpha alone, which shows that the comparison includes alpha.
    const Color faded{1.0f, 0.0f, 0.0f, 0.5f};
    Utils::ChangeImgColor(image, faded);
    Utils::ChangeTextColor(label, faded);
    EXPECT_EQ(image->sets, 1);
    EXPECT_EQ(label->sets, 1);
    EXPECT_EQ(image->GetColor(), faded);
    EXPECT_EQ(label->GetColor(), faded);

    // Null is accepted: these calls pass by returning without a crash.
    Utils::ChangeImgColor(nullptr, faded);
    Utils::ChangeTextColor(nullptr, faded);
}

TEST_F(UtilsUiHelpersTest, CellsOverlapByTheirParentsPositionPlusTheirOwn) {
    struct Case {
        float apart;
        bool overlap;
    };
    // The cells are 10 wide, so 10 apart they only touch and 9.9 apart they overlap. The second
    // stands at 104 + apart against the first at 100 + 4; leaving out the dragged 4 would make 9.9
    // into 13.9 and miss the overlap.
    for (const Case c : {Case{10.0f, false}, Case{9.9f, true}, Case{-9.9f, true}}) {
        RectTransform* cells[2];
        for (int32_t i = 0; i < 2; ++i) {
            GameObject* slot = GameObject::Create("Slot");
            slot->AddComponent<RectTransform>();
            GameObject* item = GameObject::Create("Item", slot->GetTransform());
            cells[i] = item->AddComponent<RectTransform>();
            cells[i]->SetSizeDelta({10.0f, 10.0f});
        }
        // The first slot stands at 100 with its card dragged 4 to the right; the second slot's card is
        // home.
        cells[0]->GetTransform()->Parent()->SetLocalPosition({100.0f, 50.0f, 0.0f});
        cells[0]->SetLocalPosition({4.0f, 0.0f, 0.0f});
        cells[1]->GetTransform()->Parent()->SetLocalPosition({104.0f + c.apart, 50.0f, 0.0f});
        EXPECT_EQ(Utils::MyIsRectTransformOverlap(cells[0], cells[1]), c.overlap) << c.apart;
    }
}

/*
 * Tests how a curve is evaluated, edited, wrapped and read from JSON. A curve keeps its keys
 * sorted by time, each with a value and an incoming and outgoing tangent, and Evaluate blends the
 * two neighbouring keys with a cubic Hermite spline. Times outside the keys are first mapped by
 * the wrap modes. In JSON, a key of two numbers gets its tangents worked out, while a key of four
 * brings its own. Malformed input gives no curve and an error text, and ReadCurve turns that into
 * a warning and leaves the caller's curve as it was.
 */
#include "engine/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(AnimationCurve, LinearRunsStraightBetweenItsKeysAndClampsOutside) {
    const AnimationCurve curve = AnimationCurve::Linear(1.0f, 10.0f, 3.0f, 20.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    // The slope is 10 / 2 = 5 per second, so half a second after the first key the value is 10 +
    // 2.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.0f), 20.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-5.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(9.0f), 20.0f);
}

TEST(AnimationCurve, EaseInOutStartsAndStopsFlat) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);
    // Smoothstep: 3t^2 - 2t^3.
    EXPECT_NEAR(curve.Evaluate(0.1f), 0.028f, 1e-5f);
    // The curve is symmetric about its middle, so this is 1 - 0.028.
    EXPECT_NEAR(curve.Evaluate(0.9f), 0.972f, 1e-5f);
}

TEST(AnimationCurve, HandlesNoKeysOneKeyAndConstants) {
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    // A single key gives its value even at a time before it. A curve without keys gives 0.
    EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{2.0f, 7.0f, 0.0f, 0.0f}}).Evaluate(-1.0f), 7.0f);
    const AnimationCurve constant = AnimationCurve::Constant(0.0f, 2.0f, 4.0f);
    EXPECT_FLOAT_EQ(constant.Evaluate(1.3f), 4.0f);
}

TEST(AnimationCurve, FollowsTheHermiteSplineOfItsTangents) {
    // Value 0 with slope 2 to value 1 with slope 0 over one second: at the middle
    // h10 * 2 + h01 * 1 = 0.125 * 2 + 0.5.
    const AnimationCurve curve({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.75f);
}

TEST(AnimationCurve, AnInfiniteTangentHoldsTheLeftValue) {
    std::string error;
    const auto curve =
        AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 1, 0, "inf"], [1, 5, 0, 0]])"), &error);
    ASSERT_TRUE(curve) << error;
    // The value stays at 1 for the whole stretch and jumps to 5 exactly at the next key, with no
    // blend between them.
    EXPECT_FLOAT_EQ(curve->Evaluate(0.99f), 1.0f);
    EXPECT_FLOAT_EQ(curve->Evaluate(1.0f), 5.0f);
}

struct WrapCase {
    WrapMode mode;
    float time;
    float expected;
    const char* name;
    // GoogleTest finds this function by argument-dependent lookup and prints the case name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class AnimationCurveWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(AnimationCurveWrap, MapsTimesOutsideTheKeysByItsWrapMode) {
    const WrapCase c = GetParam();
    // Between the keys the value is the time minus 1, so each expected value shows directly where
    // the time was mapped. Loop at 5.5 is 4.5 past the start and leaves 0.5. PingPong at 3.25 is
    // 2.25 past the start, in the third pass, which runs forward again and gives 0.25.
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 0.0f, 2.0f, 1.0f);
    curve.SetPreWrapMode(c.mode);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << "at " << c.time;
}

// The lambda at the end turns the case names into test names, so they have to be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(AllModes, AnimationCurveWrap,
                         ::testing::Values(WrapCase{WrapMode::Clamp, 2.5f, 1.0f, "ClampAfter"},
                                           WrapCase{WrapMode::Clamp, 0.5f, 0.0f, "ClampBefore"},
                                           WrapCase{WrapMode::Loop, 2.25f, 0.25f, "LoopAfter"},
                                           WrapCase{WrapMode::Loop, 5.5f, 0.5f, "LoopManyTimesAfter"},
                                           WrapCase{WrapMode::Loop, 0.75f, 0.75f, "LoopBefore"},
                                           WrapCase{WrapMode::PingPong, 2.25f, 0.75f, "PingPongAfter"},
                                           WrapCase{WrapMode::PingPong, 3.25f, 0.25f, "PingPongBackAgain"},
                                           WrapCase{WrapMode::PingPong, 0.75f, 0.25f, "PingPongBefore"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(AnimationCurve, ShortFormGetsSmoothTangentsThatNeverOvershoot) {
    std::string error;
    const auto curve = AnimationCurve::FromJson(
        nlohmann::json::parse("[[0, 0], [1, 1], [2, 0], [3, 0.5], [4, 10]]"), &error);
    ASSERT_TRUE(curve) << error;
    ASSERT_EQ(curve->Length(), 5u);
    // The peak at 1 is flat, and so are both ends.
    EXPECT_FLOAT_EQ(curve->Keys()[1].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(curve->Keys()[0].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(curve->Keys()[4].inTangent, 0.0f);
    // A rising key between a slow and a steep stretch still gets a slope, limited so that the slow
    // stretch stays between its keys.
    EXPECT_GT(curve->Keys()[3].outTangent, 0.0f);
    // Sampling between the keys catches overshoot that the keys themselves cannot show. With the
    // plain average slope of (0.5 + 9.5) / 2 = 5 at time 3, the curve would dip to -0.375 at time
    // 2.5.
    for (float t = 0.0f; t <= 4.0f; t += 0.05f) {
        const float v = curve->Evaluate(t);
        if (t <= 2.0f) {
            EXPECT_LE(v, 1.0f + 1e-5f) << t;
        }
        if (t >= 2.0f && t <= 3.0f) {
            EXPECT_GE(v, -1e-5f) << t;
            EXPECT_LE(v, 0.5f + 1e-5f) << t;
        }
    }
}

TEST(AnimationCurve, LongFormKeepsItsTangentsAndWrapModesThroughJson) {
    // The keys are deliberately out of order. Each lists time, value, incoming and outgoing
    // tangent.
    const nlohmann::json doc = nlohmann::json::parse(
        R"({"keys": [[1, 2, 0.5, -1], [0, 4, 0, 3]], "preWrap": "PingPong", "postWrap": "Loop"})");
    std::string error;
    const auto curve = AnimationCurve::FromJson(doc, &error);
    ASSERT_TRUE(curve) << error;
    EXPECT_EQ(curve->PreWrapMode(), WrapMode::PingPong);
    EXPECT_EQ(curve->PostWrapMode(), WrapMode::Loop);
    ASSERT_EQ(curve->Length(), 2u);
    EXPECT_FLOAT_EQ(curve->Keys()[0].time, 0.0f);  // sorted
    // The key written first has moved to index 1 and taken its tangent of -1 along.
    EXPECT_FLOAT_EQ(curve->Keys()[1].outTangent, -1.0f);

    const auto again = AnimationCurve::FromJson(curve->ToJson(), &error);
    ASSERT_TRUE(again) << error;
    // The range reaches past the keys at 0 and 1 on both sides, so a wrap mode lost on the way
    // through JSON would show up as well.
    for (float t = -2.0f; t < 3.0f; t += 0.1f)
        EXPECT_FLOAT_EQ(again->Evaluate(t), curve->Evaluate(t)) << t;
}

TEST(AnimationCurve, RefusesMalformedJsonAndSaysWhichKey) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each reason is a fragment that the error must contain. Keys are counted from 0, so "key 1"
    // is the second one.
    const Case cases[] = {
        {R"([[0, 1], [1]])", "key 1"},
        {R"([[0, 1], [1, "x"]])", "key 1"},
        {R"({"keys": [[0, 1]], "postWrap": "Bounce"})", "postWrap"},
        {R"({"points": []})", "\"keys\""},
        {R"(42)", "expects"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(AnimationCurve, AddKeyKeepsTheKeysSortedAndReplacesOneAtTheSameTime) {
    AnimationCurve curve;
    curve.AddKey(1.0f, 1.0f);
    curve.AddKey(0.0f, 0.0f);
    // AddKey returns the index of the key after sorting, not the order in which it was added.
    EXPECT_EQ(curve.AddKey(2.0f, 0.0f), 2);
    // A key at time 1 exists already, so it is replaced: the index is 1 and the length stays at 3.
    EXPECT_EQ(curve.AddKey(1.0f, 3.0f), 1);
    ASSERT_EQ(curve.Length(), 3u);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 3.0f);
    // Moving a key can change its place. The times 0, 1, 2 become 1, 2, 5, so the key moved from
    // index 0 ends up at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe{5.0f, 9.0f, 0.0f, 0.0f}), 2);
    EXPECT_FLOAT_EQ(curve.EndTime(), 5.0f);
    curve.RemoveKey(2);
    EXPECT_FLOAT_EQ(curve.EndTime(), 2.0f);
}

TEST(ReadCurve, ReadsAFieldAndLogsAMalformedOneWithTheFileAndPath) {
    const nlohmann::json fields = nlohmann::json::parse(R"({"ease": [[0, 0], [1, 2]], "bad": [[0]]})");
    const LoadContext context{"assets/ui/panel.json", "Panel/Frame"};
    // A flat curve at 5 serves as a marker: any change made by a failed read would be visible.
    AnimationCurve curve = AnimationCurve::Linear(0.0f, 5.0f, 1.0f, 5.0f);
    // A missing field returns false and leaves the curve alone, so the caller's default stays in
    // force.
    EXPECT_FALSE(ReadCurve(fields, "missing", curve, context));
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);

    LogCapture log;
    EXPECT_FALSE(ReadCurve(fields, "bad", curve, context));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "assets/ui/panel.json: Panel/Frame: 'bad'"));
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);

    EXPECT_TRUE(ReadCurve(fields, "ease", curve, context));
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 2.0f);
}

/*
 * Checks the curves behind EaseValue at their ends, at three inner points and, for two of them,
 * along the whole range. The end test walks one shared list of eases, while the sample test keeps
 * its own table of expected values, so a new ease has to be entered in both to be covered.
 * EaseName labels each failed check in those two loops, because a line number alone would not tell
 * which ease failed.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// Kept by hand: an ease missing here is skipped silently, and no check compares the list with the
// enum.
constexpr Ease kAllEases[] = {
    Ease::Linear,     Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,
    Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,  Ease::OutQuint,
    Ease::InOutQuint, Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,  Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,  Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce};

}  // namespace

TEST(Ease, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    for (Ease ease : kAllEases) {
        // Compared without tolerance on purpose. The InExpo samples below fit 2^(10t - 10), which
        // at t = 0 would give about 0.00098, so the ends have to be pinned and not left to the
        // formula.
        EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        // Outside the range the ends hold.
        EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << EaseName(ease);
        EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f) << EaseName(ease);
    }
}

TEST(Ease, MatchesTheStandardCurvesAtTheQuarterHalfAndThreeQuarterPoints) {
    struct Case {
        Ease ease;
        float at25;
        float at50;
        float at75;
    };
    // An Out value is 1 minus the In value at 1 - t: OutCubic at 0.25 is 1 - 0.421875 = 0.578125.
    // The first half of an InOut is usually In(2t) / 2, so InOutCubic at 0.25 is 0.125 / 2 =
    // 0.0625. InOutBack and InOutElastic do not follow that halving, so work their rows out
    // separately.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
        {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
        {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
        {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
        {Ease::InQuart, 0.00390625f, 0.0625f, 0.31640625f},
        {Ease::OutQuart, 0.68359375f, 0.9375f, 0.99609375f},
        {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
        {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373046875f},
        {Ease::OutQuint, 0.7626953125f, 0.96875f, 0.9990234375f},
        {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
        {Ease::InSine, 0.0761205f, 0.2928932f, 0.6173166f},
        {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
        {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
        {Ease::InExpo, 0.0055243f, 0.03125f, 0.1767767f},
        {Ease::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
        {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
        {Ease::InOutCirc, 0.0669873f, 0.5f, 0.9330127f},
        {Ease::InBack, -0.0641366f, -0.0876975f, 0.1825903f},
        {Ease::OutBack, 0.8174097f, 1.0876975f, 1.0641366f},
        {Ease::InOutBack, -0.0996818f, 0.5f, 1.0996818f},
        {Ease::InElastic, -0.0055243f, -0.015625f, 0.0883883f},
        {Ease::OutElastic, 0.9116117f, 1.015625f, 1.0055243f},
        {Ease::InOutElastic, 0.0119694f, 0.5f, 0.9880306f},
        {Ease::InBounce, 0.0273438f, 0.234375f, 0.5273438f},
        {Ease::OutBounce, 0.4726562f, 0.765625f, 0.9726562f},
        {Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5f) << EaseName(c.ease);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5f) << EaseName(c.ease);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at75, 1e-5f) << EaseName(c.ease);
    }
}

TEST(Ease, OutBackOvershootsAndSettlesWhileOutQuadNeverPassesOne) {
    float peak = 0.0f;
    // The table cannot show the peak, since OutBack tops out near t = 0.58, between its 0.5 and
    // 0.75 samples.
    for (int i = 1; i < 100; ++i) {
        peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
        EXPECT_LE(EaseValue(Ease::OutQuad, i / 100.0f), 1.0f);
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
}

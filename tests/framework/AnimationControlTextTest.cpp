/*
 * Checks the animations that change a text or pulse an object: rolling and counting numbers, the
 * rising income text, the hint pop and the scale pulses. Number tests collect the distinct texts
 * frame by frame and compare them with a table, passing amounts through CoinUnit where the
 * animation formats them. Motion tests step to chosen moments and compare position or scale with
 * the eased value. Callback counters show when, and how often, an animation reports back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationControlFixture.h"
#include "board/CoinUnit.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "framework/AnimationControl.h"

using namespace engine;

namespace {

class AnimationControlTexts : public AnimationControlFixture {
protected:
    void SetUp() override {
        AnimationControlFixture::SetUp();
        GameObject* object = GameObject::Create("Txt");
        object->AddComponent<RectTransform>();
        text_ = object->AddComponent<Text>();
    }
    // Runs 1/60 s frames for `seconds` and returns each new text shown, in order.
    std::vector<std::string> RecordTexts(double seconds, const std::string& first) {
        std::vector<std::string> shown;
        std::string last = first;
        const double step = World::Current().FixedStep();
        for (double t = 0.0; t + 1e-9 < seconds; t += step) {
            World::Current().Step();
            // Equal texts in a row give one entry, and the text named by `first` is not reported
            // if it is still showing. A roll that shows 10 five times and then 13 is recorded as
            // 10, 13.
            if (text_->GetText() != last) {
                last = text_->GetText();
                shown.push_back(last);
            }
        }
        return shown;
    }

    Text* text_ = nullptr;
};

std::vector<std::string> Units(const std::vector<std::string>& amounts) {
    std::vector<std::string> out;
    for (const std::string& a : amounts)
        out.push_back(CoinUnit::UnitConversion(a, true));
    return out;
}

}  // namespace

TEST_F(AnimationControlTexts, DigitRollShowsFiveStepsThenTheExactResult) {
    struct Case {
        std::string start;
        std::string grow;
        bool isAdd;
        std::vector<std::string> steps;  // distinct texts in order, ending with the exact result
    };
    // A step is a fifth of the amount, cut to a whole number. For 10 + 7 that is 1, giving 11 to
    // 15, and the exact end then jumps to 17. For 5000 + 1000 the fifth step is already the
    // result, so the end adds no new text.
    const Case cases[] = {
        {"5000", "1000", true, {"5200", "5400", "5600", "5800", "6000"}},
        {"10", "7", true, {"11", "12", "13", "14", "15", "17"}},
        // A fifth of 3 truncates to nothing: the steps hold 10, the end is exact.
        {"10", "3", true, {"13"}},
        {"10", "5", false, {"9", "8", "7", "6", "5"}},
    };
    for (const Case& c : cases) {
        text_->SetText("start");
        // The callback refers to this local, so the roll has to finish within the same pass of the
        // loop; the two recordings cover 1.05 s.
        int callbacks = 0;
        control_->P_TextContentUpAnimStr(text_, c.isAdd, c.start, c.grow, [&] { ++callbacks; });
        // Nothing before 0.5 s.
        EXPECT_TRUE(RecordTexts(0.45, "start").empty()) << c.start << "+" << c.grow;
        std::vector<std::string> shown = RecordTexts(0.6, "start");
        if (c.grow == "3") {
            // The unchanged steps show 10 before the final 13.
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), CoinUnit::UnitConversion("10", true));
            shown.erase(shown.begin());
        }
        EXPECT_EQ(shown, Units(c.steps)) << c.start << "+" << c.grow;
        EXPECT_EQ(callbacks, 1);
    }
}

TEST_F(AnimationControlTexts, DigitRollShowsTheFinalTextAboutNineTenthsOfASecondAfterTheCall) {
    int callbacks = 0;
    control_->P_TextContentUpAnimStr(text_, true, "5000", "1000", [&] { ++callbacks; });
    Run(0.85);
    EXPECT_EQ(callbacks, 0);
    Run(0.1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(text_->GetText(), CoinUnit::UnitConversion("6000", true));
}

TEST_F(AnimationControlTexts, PowerCountUpStepsByATenthAtLeastOne) {
    struct Case {
        float start;
        float end;
        std::vector<std::string> steps;
    };
    // From 3 to 5 a tenth is 0.2, raised to 1. From 0 to 25 it is 2.5, cut to 2; 24 is still below
    // the end, so one more step shows 26. Equal ends show no text.
    const Case cases[] = {
        {3, 5, {"4", "5"}},
        {0, 25, {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26"}},
        {7, 7, {}},
    };
    for (const Case& c : cases) {
        text_->SetText("");
        int callbacks = 0;
        control_->P_TextContentUpAnimInt(text_, c.start, c.end, [&] { ++callbacks; });
        if (c.steps.empty()) {
            EXPECT_EQ(callbacks, 1);  // at once
        }
        // The first step shows inside the call.
        std::vector<std::string> shown;
        // RecordTexts takes the current text as its starting point and would leave this first step
        // out, so it is added by hand.
        if (!text_->GetText().empty()) shown.push_back(text_->GetText());
        for (const std::string& s : RecordTexts(1.0, text_->GetText()))
            shown.push_back(s);
        EXPECT_EQ(shown, c.steps) << c.start << "->" << c.end;
        EXPECT_EQ(callbacks, 1);
    }
}

TEST_F(AnimationControlTexts, RisingIncomeTextCallsBackAtTheTopAndResetsAfterItsFade) {
    Transform* trans = text_->GetTransform();
    trans->SetPosition({1, 2, 0});
    const Color start{0.2f, 0.3f, 0.4f, 0.0f};
    text_->SetColor(start);
    text_->GetGameObject()->SetActive(false);
    int callbacks = 0;
    control_->AddCoinsTxtAnim(
        text_, [&] { ++callbacks; }, 1.8f);
    EXPECT_TRUE(text_->GetGameObject()->ActiveSelf());
    Step(0.1);
    EXPECT_EQ(text_->GetColor().a, 1.0f);
    EXPECT_NEAR(trans->Position().y, 2.0f + 1.8f * EaseValue(Ease::OutCubic, 0.1f / 0.6f), 1e-4f);
    // The rest of the 0.6 s rise is split in two because a single frame may last at most 1/3 s.
    Step(0.25);
    Step(0.25);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(trans->Position().y, 3.8f);
    Run(0.45);
    EXPECT_FALSE(text_->GetGameObject()->ActiveSelf());
    EXPECT_EQ(trans->Position(), (Vector3{1, 2, 0}));
    EXPECT_EQ(text_->GetColor(), start);
}

TEST_F(AnimationControlTexts, HintPopIsNotRestartedWhileItRuns) {
    GameObject* bg = GameObject::Create("bg");
    bg->SetActive(false);
    control_->P_ShowHintInfoAnim(bg);
    EXPECT_TRUE(bg->ActiveSelf());
    // The two extra frames here and below leave room for passing from one stage of the animation
    // to the next.
    Run(0.3 + 2.0 / 60.0);
    EXPECT_EQ(bg->GetTransform()->LocalScale().x, 1.0f);
    control_->P_ShowHintInfoAnim(bg);  // does nothing
    EXPECT_EQ(bg->GetTransform()->LocalScale().x, 1.0f);
    Run(1.0 + 2.0 / 60.0);
    EXPECT_FLOAT_EQ(bg->GetTransform()->LocalPosition().y, 60.0f);
    EXPECT_TRUE(bg->ActiveSelf());
    Run(0.4 + 2.0 / 60.0);
    EXPECT_EQ(bg->GetTransform()->LocalScale().y, 0.0f);
    EXPECT_FALSE(bg->ActiveSelf());
}

TEST_F(AnimationControlTexts, SinglePulseGrowsOrShrinksThenReturnsToOne) {
    struct Case {
        bool isBig;
        float timer;
        float scaleBig;
        float peak;
        float halfWayBack;
    };
    // Growing uses scaleBig as its peak, while shrinking goes to 0.85 whatever scaleBig says, here
    // 1.04. The way back takes `timer` again, so half of it is progress 0.5.
    const Case cases[] = {
        {true, 0.1f, 1.2f, 1.2f, 1.2f - 0.2f * EaseValue(Ease::OutBack, 0.5f)},
        {false, 0.12f, 1.04f, 0.85f, 0.85f + 0.15f * EaseValue(kDefaultEase, 0.5f)},
    };
    for (const Case& c : cases) {
        Transform* trans = MakeObject("Pulse");
        int callbacks = 0;
        control_->P_LargenSmallAnim(
            trans, c.isBig, [&] { ++callbacks; }, c.timer, c.scaleBig);
        Step(c.timer);
        EXPECT_FLOAT_EQ(trans->LocalScale().x, c.peak) << c.isBig;
        EXPECT_EQ(callbacks, 1);
        Step(c.timer / 2);
        EXPECT_NEAR(trans->LocalScale().x, c.halfWayBack, 1e-5f) << c.isBig;
        Step(c.timer / 2);
        EXPECT_EQ(trans->LocalScale().x, 1.0f) << c.isBig;
    }
}

TEST_F(AnimationControlTexts, DoublePulseCallsBackBeforeTheBadgeBounces) {
    Transform* heart = MakeObject("Heart");
    Transform* badge = MakeObject("Badge");
    std::vector<float> badgeAtCallback;
    // Storing the badge's scale at the callback checks two things at once: a single entry means
    // one call, and the value 1 means that the bounce had not begun.
    control_->P_LargenAnimTwo(heart, badge, [&] { badgeAtCallback.push_back(badge->LocalScale().x); });
    Step(0.12);
    EXPECT_TRUE(badgeAtCallback.empty());
    Step(0.01);
    EXPECT_EQ(badgeAtCallback, std::vector<float>{1.0f});
    Step(0.02);
    EXPECT_FLOAT_EQ(heart->LocalScale().x, 1.1f);
    std::vector<float> badgePeaks;
    for (int i = 0; i < 4; ++i) {
        Step(0.1);
        badgePeaks.push_back(badge->LocalScale().x);
    }
    EXPECT_EQ(badgePeaks, (std::vector<float>{2.0f, 0.8f, 2.0f, 1.0f}));
    EXPECT_EQ(heart->LocalScale().x, 1.0f);
}

// The home screen's stamina count-up on CoroutinesManager: a text counting from an old to a new stamina
// in steps of 4 or 5 every 0.1 s, shown over VitManager::MaxVit.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/CoroutinesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "meta/VitManager.h"
#include "support/HeadlessWorld.h"
#include "support/ScriptedRandom.h"

using namespace engine;

namespace {

class StaminaCountUp : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject::Create("CoroutinesManager")->AddComponent<CoroutinesManager>();
        vit_ = GameObject::Create("TextVit");
        text_ = vit_->AddComponent<Text>();
        text_->SetText("start");
        VitManager::m_Instance()->MaxVit = 80;
        RunFrames(1);
        ASSERT_NE(CoroutinesManager::Instance(), nullptr);
    }
    static CoroutinesManager& Routines() { return *CoroutinesManager::Instance(); }

    // Each count-up draws its step once: 4 or 5, in the order given.
    static void Steps(const std::vector<int32_t>& steps) {
        std::vector<uint64_t> raws;
        for (int32_t step : steps)
            raws.push_back(RawFor(static_cast<uint64_t>(step - 4), 2));
        Random::SetSource(std::make_unique<StrictScriptedSource>(raws));
    }
    // The texts shown while `seconds` of frames run, a repeat of the text last seen left out.
    std::vector<std::string> Shown(double seconds, std::vector<std::string> texts = {}) {
        const auto frames = static_cast<int32_t>(seconds * 60.0 + 0.5);
        for (int32_t i = 0; i <= frames; ++i) {
            if (texts.empty() || texts.back() != text_->GetText()) texts.push_back(text_->GetText());
            if (i < frames) RunFrames(1);
        }
        return texts;
    }

    GameObject* vit_ = nullptr;
    Text* text_ = nullptr;
};

struct CountCase {
    const char* name;
    int32_t from;
    int32_t to;
    int32_t step;
    std::vector<std::string> texts;
};
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class StaminaCountUpSteps : public StaminaCountUp, public ::testing::WithParamInterface<CountCase> {};

TEST_P(StaminaCountUpSteps, ShowsEachStepAndEndsExactlyOnTheTarget) {
    const CountCase& c = GetParam();
    Steps({c.step});
    Routines().GetChangeGoldNumber(vit_, c.from, c.to);
    EXPECT_EQ(Shown(1.5), c.texts);
    EXPECT_FALSE(Routines().Check);
    EXPECT_EQ(Routines().minimum, static_cast<float>(c.to));
    EXPECT_EQ(Routines().RecordTxt, std::to_string(c.to));
}

const CountCase kCountCases[] = {
    {"StepsOfFive", 10, 30, 5, {"15/80", "20/80", "25/80", "30/80"}},
    {"StepsOfFour", 10, 30, 4, {"14/80", "18/80", "22/80", "26/80", "30/80"}},
    // The first step shows the start plus one step, never the start itself.
    {"AnOvershootingLastStepShowsTheTarget", 10, 21, 5, {"15/80", "20/80", "21/80"}},
    {"ATargetWithinOneStepShowsAtOnce", 10, 12, 4, {"12/80"}},
    {"AStartAtTheTargetShowsTheTarget", 30, 30, 5, {"30/80"}},
    {"UpToTheMaximum", 72, 80, 5, {"77/80", "80/80"}},
    // A number below 0 shows as the maximum.
    {"ANegativeNumberShowsTheMaximum", -18, 6, 5, {"80/80", "2/80", "6/80"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaminaCountUpSteps, ::testing::ValuesIn(kCountCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StaminaCountUp, StepsComeEveryTenthOfASecondOfGameTime) {
    Steps({5});
    Routines().GetChangeGoldNumber(vit_, 0, 50);
    EXPECT_TRUE(Routines().Check);
    EXPECT_EQ(text_->GetText(), "5/80") << "the first step shows in the frame of the call";
    RunFrames(4);
    EXPECT_EQ(text_->GetText(), "5/80");
    RunFrames(4);
    EXPECT_EQ(text_->GetText(), "10/80");
    // The count goes by game time: at half speed the 0.067 s left to the next step take 8 frames.
    Time::SetTimeScale(0.5f);
    RunFrames(6);
    EXPECT_EQ(text_->GetText(), "10/80");
    RunFrames(4);
    EXPECT_EQ(text_->GetText(), "15/80");
}

TEST_F(StaminaCountUp, ASecondCountUpTakesOverTheSharedTargetAndStepAndTheFirstToArriveEndsBoth) {
    Steps({4, 5});
    Routines().GetChangeGoldNumber(vit_, 10, 60);
    std::vector<std::string> texts = Shown(0.25);
    ASSERT_EQ(texts, (std::vector<std::string>{"14/80", "18/80", "22/80"}));
    // Half-way between two steps of the first, a second count-up from 30 to 40.
    Routines().GetChangeGoldNumber(vit_, 30, 40);
    EXPECT_EQ(Routines().maximum, 40.0f);
    EXPECT_EQ(Routines().vitRangNum, 5);
    // The first goes on from its own number with the new step; the second reaches the new target,
    // and the first ends at its next tick without writing again.
    texts = Shown(1.0, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"14/80", "18/80", "22/80", "35/80", "27/80", "40/80"}));
    EXPECT_FALSE(Routines().Check);
}

TEST_F(StaminaCountUp, WithoutATextObjectNothingCounts) {
    Steps({});
    Routines().GetChangeGoldNumber(nullptr, 10, 30);
    EXPECT_TRUE(Log().Has(LogLevel::Warning, "no text object"));
    EXPECT_FALSE(Routines().Check);
}

TEST_F(StaminaCountUp, ATextObjectDestroyedOnTheWayEndsTheCountQuietly) {
    Steps({5});
    Routines().GetChangeGoldNumber(vit_, 10, 60);
    RunFrames(2);
    Object::Destroy(vit_);
    RunSeconds(1.0);
    EXPECT_EQ(Routines().RecordTxt, "15");
    EXPECT_EQ(Log().Count(LogLevel::Warning), 0);
}

}  // namespace

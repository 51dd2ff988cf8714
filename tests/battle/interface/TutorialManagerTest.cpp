#include "battle/interface/TutorialManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

struct StepCase {
    int32_t step;
    bool runs;
};

class TutorialManagerInit : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(TutorialManagerInit, StartsAtStepOneWithTheTutorialOn) {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    EXPECT_TRUE(tutorial->isTutorial);
    EXPECT_EQ(tutorial->mCurtTutorialStep, 1);
}

TEST_F(TutorialManagerInit, ALoadedStepAboveTheLastOneSwitchesTheTutorialOff) {
    // Step 12 is the end of the tutorial: loading it at the next start switches the tutorial off.
    const StepCase cases[] = {{1, true},  {6, true},  {7, true},   {8, true},  {9, true},
                              {10, true}, {11, true}, {12, false}, {40, false}};
    for (const StepCase& c : cases) {
        TutorialManager tutorial;
        tutorial.Init(c.step);
        EXPECT_EQ(tutorial.mCurtTutorialStep, c.step);
        EXPECT_EQ(tutorial.isTutorial, c.runs) << "step " << c.step;
    }
}

TEST_F(TutorialManagerInit, AStoredStepTheGameNeverSavesIsLoggedAndCountsAsNoRecord) {
    // Steps 2 to 5 are never saved and nothing starts a step below 1: such a record would leave the
    // tutorial on at a step that holds the toasts and the enemy's calls back for good.
    for (const int32_t step : {-3, 0, 2, 3, 4, 5}) {
        engine::LogCapture log;
        TutorialManager tutorial;
        tutorial.Init(step);
        EXPECT_EQ(tutorial.mCurtTutorialStep, 1) << "step " << step;
        EXPECT_TRUE(tutorial.isTutorial) << "step " << step;
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "stored step " + std::to_string(step)))
            << "step " << step;
    }
}

TEST_F(TutorialManagerInit, AGrantedTestLevelSwitchesTheTutorialOffAtAnyStep) {
    PlayerPrefs::SetInt("GameLevelKey", 1);
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->Init(1);
    EXPECT_FALSE(tutorial->isTutorial);
    EXPECT_EQ(tutorial->mCurtTutorialStep, 1);
}

TEST_F(TutorialManagerInit, NeverSwitchesTheTutorialBackOn) {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->Init(12);
    tutorial->Init(6);
    EXPECT_FALSE(tutorial->isTutorial);
    EXPECT_EQ(tutorial->mCurtTutorialStep, 6);
}

TEST_F(TutorialManagerInit, DoesNotMarkTheManagerInitialised) {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->Init(1);
    EXPECT_FALSE(tutorial->CheckIsInit());
}

}  // namespace

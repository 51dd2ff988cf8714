#include "battle/interface/TutorialManager.h"

#include <gtest/gtest.h>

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
    const StepCase cases[] = {{1, true}, {6, true}, {11, true}, {12, false}, {40, false}};
    for (const StepCase& c : cases) {
        TutorialManager tutorial;
        tutorial.Init(c.step);
        EXPECT_EQ(tutorial.mCurtTutorialStep, c.step);
        EXPECT_EQ(tutorial.isTutorial, c.runs) << "step " << c.step;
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
    tutorial->Init(3);
    EXPECT_FALSE(tutorial->isTutorial);
    EXPECT_EQ(tutorial->mCurtTutorialStep, 3);
}

TEST_F(TutorialManagerInit, DoesNotMarkTheManagerInitialised) {
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->Init(1);
    EXPECT_FALSE(tutorial->CheckIsInit());
}

}  // namespace

/*
 * Drives the frame-rate trial that decides whether a device keeps its native resolution or drops
 * to a smaller one. The start-up call applies a stored or lowered size, the start of a battle
 * switches sampling on, running frames fill a ring of samples, and the end of the battle judges
 * them and stores the outcome. The outcome travels through the preferences, so a later component
 * can pick it up. The screen size is static state and must be set before the component is created.
 */
#include "framework/FpsManager.h"

#include <gtest/gtest.h>

#include "data/PlayerDate.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class FpsManagerTest : public HeadlessWorld {
protected:
    // The component reads the native size when it is made, as on a phone at start-up.
    FpsManager* Make(int32_t screenWidth, int32_t screenHeight) {
        Screen::SetSize(screenWidth, screenHeight);
        return GameObject::Create("FpsManager")->AddComponent<FpsManager>();
    }
    // The default of -1 tells a missing key from a stored 0.
    static int32_t Pref(const char* key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(FpsManagerTest, LowersANineBySixteenScreenAtTheFirstStartOnly) {
    struct Case {
        int32_t width;
        int32_t height;
        int32_t resultWidth;
        int32_t resultHeight;
        int32_t designWidth;
        int32_t designHeight;
    };
    // For 1080x1920 the new height is the old width, 1080, and the new width is 1080 * 1080 / 1920
    // = 607.5, cut to 607. The longer 1080x2340 screen gets a smaller design size too, but the
    // screen itself stays native at this point.
    const Case cases[] = {
        {1080, 1920, 607, 1080, 607, 1080},
        {1080, 2340, 1080, 2340, 584, 1267},
        {1440, 2560, 810, 1440, 810, 1440},
    };
    for (const Case& c : cases) {
        FpsManager* fps = Make(c.width, c.height);
        fps->StartGameJudgeChange();
        EXPECT_EQ(Screen::Width(), c.resultWidth) << c.width << "x" << c.height;
        EXPECT_EQ(Screen::Height(), c.resultHeight) << c.width << "x" << c.height;
        EXPECT_EQ(fps->designWidth, c.designWidth) << c.width << "x" << c.height;
        EXPECT_EQ(fps->designHeight, c.designHeight) << c.width << "x" << c.height;
    }
}

TEST_F(FpsManagerTest, AppliesTheStoredResolutionOnceTheTestIsOver) {
    PlayerPrefs::SetInt("FPSOverTest", 1);
    // 600x1300 differs from the 584x1267 that would be computed for this screen, so the result can
    // only come from the stored values.
    PlayerPrefs::SetInt("ChangeWidth", 600);
    PlayerPrefs::SetInt("ChangeHeight", 1300);
    Make(1080, 2340)->StartGameJudgeChange();
    EXPECT_EQ(Screen::Width(), 600);
    EXPECT_EQ(Screen::Height(), 1300);
    EXPECT_TRUE(Screen::FullScreen());
    EXPECT_EQ(Screen::RefreshRate(), 60);
}

TEST_F(FpsManagerTest, KeepsTheNativeResolutionWhenTheTestIsOverWithNothingStored) {
    PlayerPrefs::SetInt("FPSOverTest", 1);
    // Counting requests also catches a request for the size already in use, which a comparison of
    // sizes would miss. A 1080x1920 screen is one that a first start would lower.
    const int32_t requests = Screen::ResolutionRequests();
    Make(1080, 1920)->StartGameJudgeChange();
    EXPECT_EQ(Screen::ResolutionRequests(), requests);
}

TEST_F(FpsManagerTest, SamplesFromTheBattleOfLevelTwoUntilTheTestIsOver) {
    struct Case {
        int32_t level;
        int32_t overTest;  // -1: no key
        bool samplingBefore;
        bool sampling;
    };
    // Level 1 switches sampling off and level 2 switches it on whatever the key says. At level 3 a
    // key of 0 switches it on, while a key of 1 leaves the flag as it was, which the last two rows
    // show from both sides.
    const Case cases[] = {
        {1, -1, true, false}, {2, -1, false, true}, {2, 1, false, true},
        {3, 0, false, true},  {3, 1, false, false}, {3, 1, true, true},
    };
    for (const Case& c : cases) {
        // Without this, the keys written by the previous row would decide the next one.
        PlayerPrefs::DeleteAll();
        if (c.overTest >= 0) PlayerPrefs::SetInt("FPSOverTest", c.overTest);
        PlayerDate::mPlayLevel = c.level;
        FpsManager* fps = Make(1080, 2340);
        fps->IsStartLevel = c.samplingBefore;
        fps->SetFpsCanTest();
        EXPECT_EQ(fps->IsStartLevel, c.sampling) << "level " << c.level << " key " << c.overTest;
        if (c.level == 2) {
            // Level 2 creates the key as 0 when it is missing but does not overwrite a finished
            // trial's 1.
            EXPECT_EQ(Pref("FPSOverTest"), c.overTest < 0 ? 0 : c.overTest);
            EXPECT_EQ(Pref("ChangeFPS"), 0);
        }
    }
}

TEST_F(FpsManagerTest, ABattleShorterThanTheWaitTakesNoSamplesAndCountsAsSlow) {
    PlayerDate::mPlayLevel = 2;
    FpsManager* fps = Make(1080, 2340);
    fps->StartGameJudgeChange();
    fps->SetFpsCanTest();
    RunSeconds(4.0);
    // Four seconds end before the first sample is taken, so the slots are still zero. Zeros count
    // as a slow device, and stopping then applies the design size and stores it for the next
    // start.
    EXPECT_EQ(fps->fps_Array, (std::array<float, FpsManager::fpsArray>{}));
    fps->StopFPSTest();
    EXPECT_FALSE(fps->IsStartLevel);
    EXPECT_EQ(Pref("FPSOverTest"), 1);
    EXPECT_EQ(Screen::Width(), 584);
    EXPECT_EQ(Screen::Height(), 1267);
    EXPECT_EQ(Pref("ChangeWidth"), 584);
    EXPECT_EQ(Pref("ChangeHeight"), 1267);
}

TEST_F(FpsManagerTest, AFastDeviceKeepsItsNativeResolutionForGood) {
    PlayerDate::mPlayLevel = 2;
    FpsManager* fps = Make(1080, 2340);
    fps->StartGameJudgeChange();
    fps->SetFpsCanTest();
    // Long enough for the initial wait and a full ring. A slot left at zero would fail the check
    // on the samples below.
    RunSeconds(12.0);
    for (float sample : fps->fps_Array)
        EXPECT_NEAR(sample, 60.0f, 3.0f);
    EXPECT_TRUE(fps->BoolFps());
    fps->StopFPSTest();
    EXPECT_EQ(Pref("FPSOverTest"), 1);
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_FALSE(PlayerPrefs::HasKey("ChangeWidth"));

    // The flag is raised by hand to show that stopping returns early once the trial is over. A
    // trial still open would have cleared it.
    fps->IsStartLevel = true;
    fps->StopFPSTest();
    EXPECT_TRUE(fps->IsStartLevel) << "a finished test does not run again";
}

TEST_F(FpsManagerTest, WritesEachSampleIntoTheRingOfEight) {
    FpsManager* fps = Make(1080, 2340);
    fps->IsStartLevel = true;
    // Starts with the wait already served, so sampling begins at once. One sample about every half
    // second makes ten in 5.5 s, and the index wraps to 10 % 8 = 2.
    fps->CurrentTime = fps->LimitMinute;
    RunSeconds(5.5);
    EXPECT_EQ(fps->fpsIndex, 10 % FpsManager::fpsArray);
    EXPECT_GT(fps->f_LastInterval, 5.0f);
}

TEST_F(FpsManagerTest, TellsATabletScreenByItsAspect) {
    struct Case {
        int32_t width;
        int32_t height;
        bool tablet;
    };
    // The long side divided by the short side decides, so orientation does not matter. 2048 / 1536
    // = 1.33 is a tablet, 1920 / 1080 = 1.78 is too long and 1283 / 1000 = 1.283 is too square, so
    // the accepted range is bounded on both sides.
    const Case cases[] = {
        {1536, 2048, true}, {2048, 1536, true}, {1080, 1920, false}, {1200, 1600, true}, {1000, 1283, false}};
    for (const Case& c : cases) {
        FpsManager* fps = Make(c.width, c.height);
        EXPECT_EQ(fps->IspadResolution(), c.tablet) << c.width << "x" << c.height;
    }
}

}  // namespace

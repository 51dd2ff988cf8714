/*
 * Checks that play time, carried over between runs in PlayerPrefs, sends each milestone token
 * once, and that events reach the platform in the right form. SetUp puts a bridge in place whose
 * SendEvent records its arguments, Play then feeds frames to the manager, and the tests read the
 * recorded tokens and the stored time. Saved time and bridge have to be in place before Init.
 */
#include "services/AdjustManager.h"

#include <gtest/gtest.h>

#include "engine/platform/PlatformBridge.h"
#include "engine/platform/Settings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/PlatformClasses.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class AdjustManagerTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        Settings::Set("attribution.tokens.playTime60", "q3x7kd");
        Settings::Set("attribution.tokens.playTime300", "m9tz2a");
        Settings::Set("attribution.tokens.playTime600", "w5jn6c");
        PlatformBridge::Use(std::make_unique<PlatformBridge>());
        PlatformBridge::Current().AddClass(
            PlatformClasses::kAdjustManager,
            {{"SendEvent", [this](const std::vector<BridgeArg>& args) -> BridgeArg {
                  // A null token is recorded as empty text, while the data is kept as it came, so
                  // a test can tell null from text. Both lists grow together: one index is one
                  // event.
                  tokens.push_back(args.at(0).value_or(""));
                  data.push_back(args.at(1));
                  return std::nullopt;
              }}});
    }
    // Plays `seconds` of scaled time in frames of 1/60 s, as the hub's Update does.
    void Play(AdjustManager& adjust, double seconds, float scale = 1.0f) {
        // Adding a half rounds to the nearest frame, so 59.9 s gives 3594 frames even if the
        // product lands just below. Only the first argument of Update is scaled.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame)
            adjust.Update(scale / 60.0f, 1.0f / 60.0f);
    }

    std::vector<std::string> tokens;
    std::vector<BridgeArg> data;
};

}  // namespace

TEST_F(AdjustManagerTest, OnlyTheMilestonesNotYetPassedAreSentAtTheirTime) {
    struct Case {
        float saved;
        double firstAfter;  // seconds of play until the first token; 0 when none is ahead
        std::vector<std::string> all;
    };
    // A milestone equal to the saved time counts as passed: 600 sends nothing, 599 still sends the
    // last after 1 s. From 200 the next one is 300, 100 s away.
    const Case cases[] = {{0.0f, 60.0, {"q3x7kd", "m9tz2a", "w5jn6c"}},
                          {200.0f, 100.0, {"m9tz2a", "w5jn6c"}},
                          {599.0f, 1.0, {"w5jn6c"}},
                          {600.0f, 0.0, {}},
                          {5000.0f, 0.0, {}}};
    for (const Case& c : cases) {
        tokens.clear();
        PlayerPrefs::SetFloat("GameTime", c.saved);
        AdjustManager adjust;
        adjust.Init({});
        if (c.firstAfter > 0) {
            Play(adjust, c.firstAfter - 0.1);
            EXPECT_TRUE(tokens.empty()) << c.saved;
            Play(adjust, 0.2);
            ASSERT_EQ(tokens.size(), 1u) << c.saved;
            EXPECT_EQ(tokens[0], c.all[0]);
        }
        // 700 s more takes even the run from 0 past 600, so the full list must be there.
        Play(adjust, 700.0);
        EXPECT_EQ(tokens, c.all) << c.saved;
    }
}

TEST_F(AdjustManagerTest, NothingCountsWhileTheGameIsPausedAtScaleZero) {
    AdjustManager adjust;
    adjust.Init({});
    Play(adjust, 120.0, 0.0f);
    EXPECT_TRUE(tokens.empty());
    EXPECT_EQ(adjust.GameTime, 0.0f);
}

TEST_F(AdjustManagerTest, AKilledRunNeverSendsAPassedMilestoneAgain) {
    {
        AdjustManager adjust;
        adjust.Init({});
        Play(adjust, 61.0);
        // No Exit: the run is killed.
    }
    EXPECT_EQ(tokens, (std::vector<std::string>{"q3x7kd"}));
    EXPECT_GE(PlayerPrefs::GetFloat("GameTime"), 60.0f) << "saved at the milestone";
    AdjustManager next;
    next.Init({});
    // About 60 saved plus 100 s stays short of 300, so only a repeat of the first token could show
    // up.
    Play(next, 100.0);
    EXPECT_EQ(tokens, (std::vector<std::string>{"q3x7kd"}));
}

TEST_F(AdjustManagerTest, ThePlayTimeIsSavedEveryThirtySecondsAndOnExit) {
    // 700 lies beyond the last milestone, so only the interval and Exit can save: nothing new
    // after 29 s, 730 after 30.5 s, 735.5 on Exit.
    PlayerPrefs::SetFloat("GameTime", 700.0f);
    AdjustManager adjust;
    adjust.Init({});
    Play(adjust, 29.0);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("GameTime"), 700.0f);
    Play(adjust, 1.5);
    EXPECT_NEAR(PlayerPrefs::GetFloat("GameTime"), 730.0f, 0.1f);
    Play(adjust, 5.0);
    adjust.Exit();
    EXPECT_NEAR(PlayerPrefs::GetFloat("GameTime"), 735.5f, 0.1f);
}

TEST_F(AdjustManagerTest, AnEventCarriesItsDataAsATypedObjectOrNull) {
    AdjustManager adjust;
    adjust.Init({});
    adjust.SendEvent("n5wb8j");
    adjust.SendEvent("c7tq4h", {{"count", "3"}, {"where", "shop"}});
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(data[0], std::nullopt);
    // The 3 goes out as a bare number although it was passed as text; shop keeps its quotes.
    EXPECT_EQ(data[1], std::optional<std::string>(R"({"count": 3,"where": "shop"})"));
}

TEST_F(AdjustManagerTest, WithoutTheBridgeEventsAreDroppedButMilestonesStillPass) {
    // Replaces the recording bridge from SetUp with one to which no class was added.
    PlatformBridge::Use(std::make_unique<PlatformBridge>());
    AdjustManager adjust;
    adjust.Init({});
    EXPECT_FALSE(adjust.adjust);
    Play(adjust, 61.0);
    EXPECT_TRUE(tokens.empty());
    EXPECT_FALSE(adjust.pending[0]);
}

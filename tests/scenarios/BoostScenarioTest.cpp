// The double-attack boost across restarts of the headless game on one save: granted on the home screen,
// counting down there and in a battle, and going on after the restart with the seconds it had left; and
// the total time in the foreground, which the second start counts on from.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "battle/ModeLogicManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class BoostScenarioTest : public HeadlessWorld {
protected:
    // The preferences live in a file in the data folder, so that a second start reads the first's save.
    void UseSaveFile() { PlayerPrefs::Use(PrefsStore::OpenFile(DataDir() + "/prefs.db")); }
    static ModeLogicManager& Battle() { return *ModeLogicManager::m_Instance(); }

    // An attack level without waiting time on scene set 0, the tutorial over.
    void StartBattle() {
        PrepareAttackLevel();
        Battle().StartGame(ModeType::nomalType);
    }

    // Runs `session` as a first start of the game in a child process, which writes what the second start
    // should find (by default the seconds the boost should still have) into "expected.txt" of the data
    // folder, then starts the game again here on the same save and returns that figure.
    int32_t RunFirstSession(
        const std::function<void()>& session,
        const std::function<int32_t()>& expected = [] { return Battle().double_videoInt; }) {
        const pid_t child = fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            UseSaveFile();
            StartGame();
            session();
            std::ofstream(DataDir() + "/expected.txt") << expected();
            std::fflush(nullptr);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first session failed (see above)";
        int32_t found = -1;
        std::ifstream(DataDir() + "/expected.txt") >> found;
        UseSaveFile();
        StartGame();
        return found;
    }
};

TEST_F(BoostScenarioTest, ABoostGrantedAtHomeAndUsedInABattleGoesOnAfterARestart) {
    const int32_t left = RunFirstSession([this] {
        RunSeconds(0.5);
        EXPECT_FALSE(Battle().DoubleVideo_attack);
        Battle().Double_attackCallBreak();
        EXPECT_EQ(Battle().double_videoInt, 120);
        // It counts down on the home screen ...
        RunSeconds(2.5);
        EXPECT_EQ(Battle().double_videoInt, 118);
        // ... and in a battle.
        StartBattle();
        EXPECT_TRUE(Battle().isGaming);
        RunSeconds(3.0);
        EXPECT_TRUE(Battle().DoubleVideo_attack);
        EXPECT_LE(Battle().double_videoInt, 115);
        EXPECT_GE(Battle().double_videoInt, 114);
        // The phone sends the game to the background, and the process is gone.
        World::Current().SendApplicationPause(true);
    });
    ASSERT_GE(left, 100);
    EXPECT_TRUE(Battle().DoubleVideo_attack);
    EXPECT_EQ(Battle().double_videoInt, left);
    RunSeconds(1.2);
    EXPECT_EQ(Battle().double_videoInt, left - 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SetDoubleTime", -1), left - 1);
}

TEST_F(BoostScenarioTest, AFullBoostIsStillOnWhenTheGameRestartsBeforeItsFirstSecond) {
    const int32_t left = RunFirstSession([this] {
        RunFrames(2);
        // Two videos in a row: 120 s, then capped at 180 s, and the game is gone at once.
        Battle().Double_attackCallBreak();
        Battle().Double_attackCallBreak();
        EXPECT_EQ(Battle().double_videoInt, 180);
        World::Current().SendApplicationPause(true);
    });
    EXPECT_EQ(left, 180);
    EXPECT_TRUE(Battle().DoubleVideo_attack);
    EXPECT_EQ(Battle().double_videoInt, 180);
}

TEST_F(BoostScenarioTest, ASpentBoostIsOffAfterARestart) {
    const int32_t left = RunFirstSession([this] {
        RunFrames(2);
        Battle().Double_attackCallBreak();
        Battle().double_videoInt = 2;
        RunSeconds(2.5);
        EXPECT_FALSE(Battle().DoubleVideo_attack);
        World::Current().SendApplicationPause(true);
    });
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(Battle().DoubleVideo_attack);
    EXPECT_EQ(Battle().double_videoInt, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SetDoubleTime", -1), 0);
}

TEST_F(BoostScenarioTest, TheOnlineTotalGoesOnAcrossARestart) {
    const int32_t saved = RunFirstSession(
        [this] {
            RunSeconds(3.5);
            World::Current().SendApplicationPause(true);
        },
        [] { return PlayerPrefs::GetInt("OnlineTime", -1); });
    ASSERT_GE(saved, 3);
    // The second start reads the total and counts on from its home screen.
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime", -1), saved);
    RunSeconds(2.5);
    World::Current().SendApplicationQuit();
    const int32_t total = PlayerPrefs::GetInt("OnlineTime", -1);
    EXPECT_GE(total, saved + 2);
    EXPECT_LE(total, saved + 4) << "the start-up before the home screen adds at most a second or so";
}

}  // namespace

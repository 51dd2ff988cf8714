// A new player tried as a new user would: the executable on a fresh data folder plays the first battle
// and its scripted results, is killed at step 6 and restarted, plays the guided battles of levels 2 and
// 3, is killed at step 8, restarted, strengthens, is killed at step 10, restarted (a few won battles
// later, written into its store) and reaches step 12. Each restart resumes the saved step, and the
// funnel ids with once-flags go out once over all runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    pclose(pipe);
    return output;
}

int32_t Count(const std::string& text, const std::string& what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Screen points of the 607 x 1080 screen (origin bottom-left).
// The preparation panel's start button, under its buff cards.
constexpr const char* kPrepareStart = "tap 303 225\n";
constexpr const char* kChestsAndClaim = R"(tap 168 667
wait 40
tap 303 667
wait 40
tap 439 667
wait 40
tap 303 292
wait 40
)";

std::string Cards(int x, int taps) {
    std::string text;
    for (int i = 0; i < taps; ++i)
        text += "tap " + std::to_string(x) + " 74\nwait 10\n";
    return text;
}

class TutorialScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* content = std::getenv("LANEKEEP_CONTENT");
        ASSERT_NE(content, nullptr);
        source_ = fs::path(content).parent_path();
    }

    // One run of the game on the same data folder; the end of a session is the player leaving.
    std::string Play(const std::string& session) {
        const fs::path file = dir_.Path() / ("run" + std::to_string(++runs_) + ".txt");
        std::ofstream(file) << session;
        const std::string output = RunCommand(
            std::string("'") + LANEKEEP_EXE + "' --headless --seed 1 --debug --data-dir '" + data_.string() +
            "' --input '" + file.string() + "' --screenshot '" + (dir_.Path() / "last.png").string() + "'");
        all_ += output;
        return output;
    }
    std::string Stored(const std::string& key) {
        return engine::PrefsStore::OpenFile((data_ / "prefs.db").string())->GetString(key);
    }

    TempFolder dir_{"lanekeep-tutorial"};
    fs::path data_ = dir_.Path() / "data";
    fs::path source_;
    int runs_ = 0;
    std::string all_;
};

}  // namespace

TEST_F(TutorialScenarioTest, ANewPlayerReachesStepTwelveAndEachRestartResumesTheSavedStep) {
    // The first battle and its scripted results, as the tutorial session plays them.
    std::ifstream first(source_ / "content/sessions/tutorial.txt");
    const std::string firstSession((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    const std::string one = Play(firstSession);
    EXPECT_NE(one.find("start-up: tutorial"), std::string::npos) << one;
    EXPECT_NE(one.find("tutorial: scripted results of level 1"), std::string::npos) << one;
    EXPECT_NE(one.find("tutorial: the Start highlight"), std::string::npos) << one;
    EXPECT_EQ(Stored("TutorialStepDate"), R"({"TutorialStep": 6})");
    EXPECT_EQ(Stored("playLevelData"), R"({"playLevel": 2})");

    // Killed at step 6: the restart shows the Start highlight; the guided battles of levels 2 and 3
    // follow, each ending (lost or won) in its scripted results.
    const std::string two = Play(
        std::string("wait 200\n") + "tap 505 825\nwait 30\n" + kPrepareStart + "wait 330\n" + Cards(377, 5) +
        "wait 30\ntap 569 264\nwait 60\n" + "key Space\nwait 120\n" + kChestsAndClaim +
        "tap 303 427\nwait 200\n" + "tap 505 825\nwait 30\n" + kPrepareStart + "wait 330\n" + Cards(523, 5) +
        "wait 30\ntap 569 264\nwait 60\nkey Space\nwait 120\n" + kChestsAndClaim + "tap 303 337\nwait 200\n");
    EXPECT_NE(two.find("tutorial: the Start highlight"), std::string::npos) << two;
    EXPECT_NE(two.find("tutorial: scripted results of level 2"), std::string::npos) << two;
    EXPECT_NE(two.find("tutorial: scripted results of level 3"), std::string::npos) << two;
    EXPECT_NE(two.find("tutorial: the Strengthen highlight"), std::string::npos) << two;
    EXPECT_EQ(Stored("TutorialStepDate"), R"({"TutorialStep": 8})");
    EXPECT_EQ(Stored("playLevelData"), R"({"playLevel": 4})");

    // Killed at step 8: the restart shows the Strengthen highlight; its tap records step 10.
    const std::string three = Play("wait 200\ntap 495 51\nwait 60\n");
    EXPECT_NE(three.find("tutorial: the Strengthen highlight"), std::string::npos) << three;
    EXPECT_NE(three.find("tutorial: funnel 401"), std::string::npos) << three;
    EXPECT_EQ(Stored("TutorialStepDate"), R"({"TutorialStep": 10})");

    // Killed at step 10: below level 9 the step waits and shows nothing.
    const std::string four = Play("wait 200\n");
    EXPECT_NE(four.find("start-up: first run"), std::string::npos) << four;
    EXPECT_EQ(four.find("tutorial: the skin pointer"), std::string::npos) << four;
    EXPECT_EQ(Stored("TutorialStepDate"), R"({"TutorialStep": 10})");

    // Five battles later (written into the store), the skin pointer and then the blind-box pointer.
    engine::PrefsStore::OpenFile((data_ / "prefs.db").string())
        ->SetString("playLevelData", R"({"playLevel": 9})");
    // The hero-tab pointer opens the hero tab; back home the blind-box pointer opens the blind box under
    // the jackpot box, whose tap brings the buy box that ends the tutorial.
    const std::string five = Play(
        "wait 200\ntap 425 50\nwait 60\ntap 303 50\nwait 90\ntap 497 956\nwait 40\ntap 303 700\nwait 40\n"
        "tap 303 700\nwait 40\n");
    EXPECT_NE(five.find("tutorial: the skin pointer"), std::string::npos) << five;
    EXPECT_NE(five.find("tutorial: the blind-box pointer"), std::string::npos) << five;
    EXPECT_NE(five.find("tutorial: over"), std::string::npos) << five;
    EXPECT_EQ(Stored("TutorialStepDate"), R"({"TutorialStep": 12})");

    // The next start loads the 12: the tutorial is off.
    const std::string six = Play("wait 100\n");
    EXPECT_EQ(six.find("start-up: tutorial"), std::string::npos) << six;
    EXPECT_EQ(six.find("tutorial:"), std::string::npos) << six;

    // Ids behind once-flags went out once over all the runs; the claim's at every claim.
    for (const char* id : {"104", "105", "204", "205", "207", "303", "304"})
        EXPECT_EQ(Count(all_, std::string("tutorial: funnel ") + id + "\n"), 1) << id;
    for (const char* id : {"101", "102", "103", "106", "203", "206", "302", "305"})
        EXPECT_EQ(Count(all_, std::string("tutorial: funnel ") + id + "\n"), 1) << id;
}

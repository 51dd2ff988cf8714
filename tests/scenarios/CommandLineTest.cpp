// The executable and scripts/play as a tester runs them: a scripted session that plays to its end,
// a run too short for its session, the log file of a run, the play script's help, and runs that start
// from a saved game.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the built executable and the play script through the shell and judges them by exit status,
// printed text and the files they leave. RunCommand() carries out the command lines that Game()
// and Run() put together. Game() plays session.txt from the test's own temporary folder, so a test
// that wants another session rewrites that file before the call. Run() works in a subfolder that
// starts out absent, and calls within one test share it, which lets a second start meet the store
// of the first.
struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

// Status stays -1 when the pipe cannot be opened or the command does not exit normally, so it
// matches neither the 0 nor the 2 that the tests expect.
Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    size_t read = 0;
    // Reads to the end before pclose(), which closes the reading side: a child still writing would
    // get a broken pipe and its output would be cut. Appending by count also keeps zero bytes.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.output.append(buffer, read);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in the caller.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* content = std::getenv("LANEKEEP_CONTENT");
        ASSERT_NE(content, nullptr) << "LANEKEEP_CONTENT names the content folder";
        exe_ = LANEKEEP_EXE;
        // The folder above the content is taken as the source root, where scripts/play is found.
        // The variable must not end in a slash, or parent_path() would give the content folder
        // itself.
        source_ = fs::path(content).parent_path();
        // Two screenshots: one early, one at the end of a 141-frame session.
        std::ofstream(dir_.Path() / "session.txt") << "wait 40\nshot early.png\nwait 100\nshot late.png\n";
    }

    // Paths are quoted against spaces, while `extra` goes in bare so that it can hold several
    // options.
    Outcome Game(const std::string& extra) {
        return RunCommand("'" + exe_ + "' --headless --seed 1 --data-dir '" + dir_.String() + "' --input '" +
                          (dir_.Path() / "session.txt").string() + "' --screenshot '" +
                          (dir_.Path() / "last.png").string() + "' " + extra);
    }

    std::string exe_;
    fs::path source_;
    TempFolder dir_;
};

}  // namespace

// No --frames is passed, so the session sets the length: waits of 40 and 100 frames and one frame
// more make 141.
TEST_F(CommandLineTest, ASessionWithoutFramesPlaysToItsEndAndItsLogFileHoldsTheWholeRun) {
    const Outcome run = Game("");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ran 141 frames"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("screenshots not taken"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir_.Path() / "early.png"));
    EXPECT_TRUE(fs::exists(dir_.Path() / "late.png"));

    const std::string log = ReadFile(dir_.Path() / "lanekeep.log");
    const std::string first = log.substr(0, log.find('\n'));
    // The whole first line has to match: padding is allowed before the milliseconds and any text
    // after the version's first two numbers, but the start time needs its offset from UTC.
    EXPECT_TRUE(std::regex_match(
        first,
        std::regex(
            R"(\[ *\d+ ms\] \[info\] lanekeep \d+\.\d+.*, run of \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d)")))
        << first;
    EXPECT_NE(log.find("] [info] home panel: open\n"), std::string::npos);
    EXPECT_NE(log.find("] [info] ran 141 frames\n"), std::string::npos);
}

// With 60 frames the screenshot after frame 40 is taken and the one after 140 is not. That is only
// a warning, so the status is still 0.
TEST_F(CommandLineTest, ARunShorterThanItsSessionNamesTheScreenshotsItDidNotTake) {
    const Outcome run = Game("--frames 60");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("[warning] --input: the run ended after 60 of the session's 141 frames; "
                              "screenshots not taken: late.png"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(fs::exists(dir_.Path() / "early.png"));
    EXPECT_FALSE(fs::exists(dir_.Path() / "late.png"));
}

TEST_F(CommandLineTest, ThePlayScriptsHelpListsTheGamesOptionsWithoutSettingUpOrBuilding) {
    // Stand-ins for every tool the script would set up or build with: each leaves a mark.
    const fs::path bin = dir_.Path() / "bin";
    fs::create_directories(bin);
    for (const char* tool : {"cmake", "apt-get", "sudo", "dpkg-query", "ninja"}) {
        const fs::path standIn = bin / tool;
        std::ofstream(standIn) << "#!/bin/sh\ntouch '" << (dir_.Path() / "ran").string() << "'\n";
        // A file written by ofstream is not executable, and the shell's search would pass over it
        // to the real tool further along PATH.
        fs::permissions(standIn, fs::perms::owner_all);
    }
    const Outcome help = RunCommand("PATH='" + bin.string() + "':\"$PATH\" '" +
                                    (source_ / "scripts/play").string() + "' --help");
    ASSERT_EQ(help.status, 0) << help.output;
    EXPECT_FALSE(fs::exists(dir_.Path() / "ran")) << help.output;
    EXPECT_FALSE(fs::exists(dir_.Path() / "data"));

    const Outcome options = RunCommand("'" + exe_ + "' --help");
    ASSERT_EQ(options.status, 0);
    std::istringstream lines(options.output);
    std::string line;
    int listed = 0;
    while (std::getline(lines, line)) {
        // Only lines indented by two spaces are taken as options; rfind with position 0 tests just
        // the start of the line.
        if (line.rfind("  ", 0) != 0) continue;
        // The added newline makes the match run to the line's end, so an option whose description
        // goes on differently in the script's help counts as missing.
        EXPECT_NE(help.output.find(line + "\n"), std::string::npos) << "missing: " << line;
        ++listed;
    }
    // Without this, a help text with no indented lines would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(listed, 10);
}

namespace {

class CommandLineSaveTest : public CommandLineTest {
protected:
    Outcome Run(const std::string& args) {
        return RunCommand("'" + exe_ + "' --headless --seed 1 --frames 3 --data-dir '" + data_.string() +
                          "' " + args);
    }
    std::string Fixture() const { return (source_ / "content/sessions/saves/level-1.json").string(); }

    // Built from dir_, which the base class has already made. The folder itself is not created
    // here, so the first run finds no store.
    fs::path data_ = dir_.Path() / "data";
};

}  // namespace

TEST_F(CommandLineSaveTest, ASaveSeedsAnEmptyDataFolderAndIsRefusedOnceTheFolderHoldsAStore) {
    const Outcome first = Run("--save '" + Fixture() + "'");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("--save: the store starts from " + Fixture() + " (2 keys)"),
              std::string::npos)
        << first.output;
    {
        // The block closes this store before the second run starts on the same folder.
        const std::unique_ptr<engine::PrefsStore> store =
            engine::PrefsStore::OpenFile((data_ / "prefs.db").string());
        EXPECT_EQ(store->GetString("TutorialStepDate"), R"({"TutorialStep": 12})");
        EXPECT_EQ(store->GetString("playLevelData"), R"({"playLevel": 1})");
    }

    const Outcome again = Run("--save '" + Fixture() + "'");
    EXPECT_EQ(again.status, 2) << again.output;
    EXPECT_NE(
        again.output.find("[error] --save: the data folder " + data_.string() + " already holds a store"),
        std::string::npos)
        << again.output;
}

TEST_F(CommandLineSaveTest, ASaveThatIsNoObjectOfPreferencesIsRefusedWithItsReason) {
    std::ofstream(dir_.Path() / "bad.json") << R"({"level": [1]})";
    const Outcome run = Run("--save '" + (dir_.Path() / "bad.json").string() + "'");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("key 'level' holds array"), std::string::npos) << run.output;
    // The refusal leaves no store behind, which would otherwise make the next --save on this
    // folder fail.
    EXPECT_FALSE(fs::exists(data_ / "prefs.db"));
}

TEST_F(CommandLineSaveTest, ASessionsFirstLineStartsTheRunFromTheSaveBesideIt) {
    std::ofstream(dir_.Path() / "start.json") << R"({"playLevelData": {"playLevel": 3}})";
    // The save is named without a folder and is found beside the session file, as the full path in
    // the output shows.
    std::ofstream(dir_.Path() / "saved.txt") << "save start.json\nwait 3\n";
    const Outcome run = Run("--input '" + (dir_.Path() / "saved.txt").string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("--save: the store starts from " + (dir_.Path() / "start.json").string()),
              std::string::npos)
        << run.output;
}

TEST_F(CommandLineTest, AScriptedClockAnswersAsTheNetworkTimeAndTheOutboxesFillAsTheSessionPlays) {
    // Replaces the session that SetUp wrote. The network is off for the first 60 frames, and the
    // clock jumps by 3600 once it is back.
    std::ofstream(dir_.Path() / "session.txt") << "net off\nwait 60\nnet on\nclock +3600\nwait 4200\nmessage "
                                                  "PushCallBack\nmessage NoSuchMethod x\nwait 1\n";
    const Outcome run = Game("--debug --clock 2025-03-03T09:00:00+08:00");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("the device has no network"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("unknown method 'NoSuchMethod'"), std::string::npos) << run.output;
    const std::string analytics = ReadFile(dir_.Path() / "analytics.jsonl");
    const size_t load = analytics.find(R"({"event":{"_ac_type":"user_load","step":1},"extra":null})");
    const size_t active = analytics.find(R"({"event":{"_ac_type":"user_active"},"extra":null})");
    ASSERT_NE(load, std::string::npos) << analytics;
    // Both positions are checked first, because npos is the largest size_t and a missing
    // "user_active" would pass the order check below.
    ASSERT_NE(active, std::string::npos) << analytics;
    EXPECT_LT(load, active);
    // Compares the whole file, so a second or repeated entry fails as well.
    EXPECT_EQ(ReadFile(dir_.Path() / "attribution.jsonl"), "{\"token\":\"q3x7kd\",\"data\":null}\n");
    EXPECT_EQ(run.output.find("7b13e9f02c6a4d85e1f0b7a3"), std::string::npos)
        << "the analytics key is never logged";
    // The token does stand in attribution.jsonl; it is the printed output that must not show it,
    // even with --debug on.
    EXPECT_EQ(run.output.find("q3x7kd"), std::string::npos) << "nor a token";
}

TEST_F(CommandLineTest, AClockThatIsNotAnInstantStopsTheRunWithItsForm) {
    const Outcome run = Game("--clock tomorrow");
    EXPECT_EQ(run.status, 2);
    // The complaint is recognised by the sample instant it prints, not by its wording.
    EXPECT_NE(run.output.find("2025-03-03T09:00:00+08:00"), std::string::npos) << run.output;
}

// An unsent message does not fail the run: the status stays 0 and the output says why it was left
// out.
TEST_F(CommandLineTest, WithoutDebugAMessageLineIsNotSent) {
    std::ofstream(dir_.Path() / "session.txt") << "wait 5\nmessage PushCallBack\nwait 1\n";
    const Outcome run = Game("");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("message PushCallBack is sent only with --debug"), std::string::npos)
        << run.output;
}

// The executable and scripts/play as a tester runs them: a scripted session that plays to its end,
// a run too short for its session, the log file of a run, and the play script's help.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // stdout and stderr
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        outcome.output.append(buffer, read);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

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
        source_ = fs::path(content).parent_path();
        // Two screenshots: one early, one at the end of a 141-frame session.
        std::ofstream(dir_.Path() / "session.txt") << "wait 40\nshot early.png\nwait 100\nshot late.png\n";
    }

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

TEST_F(CommandLineTest, ASessionWithoutFramesPlaysToItsEndAndItsLogFileHoldsTheWholeRun) {
    const Outcome run = Game("");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ran 141 frames"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("screenshots not taken"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir_.Path() / "early.png"));
    EXPECT_TRUE(fs::exists(dir_.Path() / "late.png"));

    const std::string log = ReadFile(dir_.Path() / "lanekeep.log");
    const std::string first = log.substr(0, log.find('\n'));
    EXPECT_TRUE(std::regex_match(
        first,
        std::regex(
            R"(\[ *\d+ ms\] \[info\] lanekeep \d+\.\d+.*, run of \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d)")))
        << first;
    EXPECT_NE(log.find("] [info] home panel: open\n"), std::string::npos);
    EXPECT_NE(log.find("] [info] ran 141 frames\n"), std::string::npos);
}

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
        if (line.rfind("  ", 0) != 0) continue;
        EXPECT_NE(help.output.find(line + "\n"), std::string::npos) << "missing: " << line;
        ++listed;
    }
    EXPECT_GT(listed, 10);
}

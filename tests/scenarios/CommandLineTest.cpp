// The executable as a tester runs it: a scripted session that plays to its end, a run too short for its
// session, and the log file of a run.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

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
        exe_ = LANEKEEP_EXE;
        char pattern[] = "/tmp/lanekeep-cli-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Two screenshots: one early, one at the end of a 141-frame session.
        std::ofstream(dir_ / "session.txt") << "wait 40\nshot early.png\nwait 100\nshot late.png\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome Game(const std::string& extra) {
        return RunCommand("'" + exe_ + "' --headless --seed 1 --data-dir '" + dir_.string() + "' --input '" +
                          (dir_ / "session.txt").string() + "' --screenshot '" +
                          (dir_ / "last.png").string() + "' " + extra);
    }

    std::string exe_;
    fs::path dir_;
};

}  // namespace

TEST_F(CommandLineTest, ASessionWithoutFramesPlaysToItsEndAndItsLogFileHoldsTheWholeRun) {
    const Outcome run = Game("");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ran 141 frames"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("screenshots not taken"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir_ / "early.png"));
    EXPECT_TRUE(fs::exists(dir_ / "late.png"));

    const std::string log = ReadFile(dir_ / "lanekeep.log");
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
    EXPECT_TRUE(fs::exists(dir_ / "early.png"));
    EXPECT_FALSE(fs::exists(dir_ / "late.png"));
}

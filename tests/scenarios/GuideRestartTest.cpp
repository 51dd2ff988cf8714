// The flags of the sign-in, the task panel and the guided visits are stored: played by the executable on
// one data folder, a later start finds them as they were left and shows no guide again.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PrefsStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the executable as separate processes over one data folder and reads the preferences file
// between runs, so only what was stored on disk can carry over. Run builds the command line, Again
// starts the game once more with an idle script, and Store opens the file afresh. The tests judge
// by output text and stored values, not by exit status.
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

class GuideRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* content = std::getenv("LANEKEEP_CONTENT");
        ASSERT_NE(content, nullptr);
        sessions_ = fs::path(content) / "sessions";
    }
    std::string Run(const fs::path& input) {
        // The fixed clock puts both starts at the same moment of the same day, and the 2025 check
        // relies on it. The quotes keep a path with spaces in one shell argument.
        return RunCommand(std::string("'") + LANEKEEP_EXE +
                          "' --headless --seed 1 --clock 2025-03-03T09:00:00+08:00 --data-dir '" +
                          data_.string() + "' --input '" + input.string() + "' --screenshot '" +
                          (dir_.Path() / "last.png").string() + "'");
    }
    std::string Again() {
        const fs::path file = dir_.Path() / "again.txt";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before the game reads it.
        std::ofstream(file) << "wait 150\n";
        return Run(file);
    }
    std::unique_ptr<engine::PrefsStore> Store() {
        return engine::PrefsStore::OpenFile((data_ / "prefs.db").string());
    }

    // Must stay declared before data_, whose initializer uses it.
    TempFolder dir_{"lanekeep-guides"};
    fs::path data_ = dir_.Path() / "data";
    fs::path sessions_;
};

}  // namespace

TEST_F(GuideRestartTest, TheGuidedVisitsStayDoneAfterARestart) {
    const std::string first = Run(sessions_ / "guide.txt");
    ASSERT_NE(first.find("tutorial: over"), std::string::npos) << first;
    EXPECT_EQ(Store()->GetString("TutorialStepDate"), R"({"TutorialStep": 12})");
    const std::string second = Again();
    // Shorter than the text sought above, so any tutorial line fails, not just the closing one.
    EXPECT_EQ(second.find("tutorial:"), std::string::npos) << second;
    EXPECT_EQ(Store()->GetString("TutorialStepDate"), R"({"TutorialStep": 12})");
}

TEST_F(GuideRestartTest, TheSignInAndTaskFlagsSurviveARestart) {
    Run(sessions_ / "signin-tasks.txt");
    // The same values must hold twice: a second sign-in on restart would break SignCount at 1.
    const auto check = [this](const char* when) {
        SCOPED_TRACE(when);
        const auto store = Store();
        EXPECT_EQ(store->GetInt("firstSignIn"), 1);
        EXPECT_EQ(store->GetInt("SignCount"), 1);
        EXPECT_EQ(store->GetInt("TsakBtnState"), 1);
        EXPECT_NE(store->GetString("SignInHaveDate").find("1|0|0|0|0|0|0|"), std::string::npos)
            << store->GetString("SignInHaveDate");
        EXPECT_NE(store->GetString("SignInFirstDate").find("2025"), std::string::npos)
            << store->GetString("SignInFirstDate");
    };
    check("after the session");
    Again();
    check("after a restart");
}

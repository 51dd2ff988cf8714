/*
 * Exercises the log's file output by writing real files into a temporary folder and parsing them
 * back. ReadLog splits each line into its time stamp and the remaining text, so the tests can
 * compare text exactly and times only by order. The log is reached through static calls, so the
 * order of logging and opening files decides which file a line lands in.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.h"

using namespace engine;

namespace {

struct FileLine {
    long long milliseconds = -1;
    std::string rest;  // "[level] text"
};

// The lines of a log file; a line without its time stamp fails the test.
std::vector<FileLine> ReadLog(const std::string& path) {
    // Padding spaces before the number are allowed: "[  12 ms] [info] text" yields 12 and "[info]
    // text".
    static const std::regex kLine(R"(^\[ *(\d+) ms\] (\[[a-z]+\] .*)$)");
    std::vector<FileLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(text, m, kLine)) << text;
        // A failed match leaves m empty, so the bad line is reported above and then dropped.
        if (!m.empty()) lines.push_back({std::stoll(m[1].str()), m[2].str()});
    }
    return lines;
}

}  // namespace

TEST(LogFile, StartsWithTheLinesWrittenBeforeItOpenedAndStampsEveryLineWithMillisecondsSinceStart) {
    const TempFolder folder;
    const std::string dir = folder.String();
    Log::Info("before the file");
    Log::Debug("below the minimum level");
    Log::OpenFile(dir + "/first.log");
    Log::Warning("into the file");
    Log::OpenFile(dir + "/second.log");
    Log::Info("into the second file");
    Log::OpenFile("");

    const std::vector<FileLine> first = ReadLog(dir + "/first.log");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].rest, "[info] before the file");
    EXPECT_EQ(first[1].rest, "[warning] into the file");
    EXPECT_GE(first[0].milliseconds, 0);
    // Equality is allowed because both lines may fall within the same millisecond.
    EXPECT_LE(first[0].milliseconds, first[1].milliseconds);
    const std::vector<FileLine> second = ReadLog(dir + "/second.log");
    ASSERT_EQ(second.size(), 1u) << "the early lines go into the first file only";
    EXPECT_EQ(second[0].rest, "[info] into the second file");
}

TEST(LogFile, AFileThatCannotOpenIsLogged) {
    LogCapture log;
    Log::OpenFile("/nonexistent-folder/lanekeep.log");
    EXPECT_TRUE(log.Has(LogLevel::Warning, "log: cannot open /nonexistent-folder/lanekeep.log"));
}

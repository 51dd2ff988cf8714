#include "engine/backends/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class HeadlessRunnerShots : public HeadlessWorld {};

TEST_F(HeadlessRunnerShots, AScreenshotThatCannotBeWrittenNamesTheFileAndTheReason) {
    if (!ImageCodec::CanEncode()) GTEST_SKIP() << "this build has no PNG encoder";
    std::filesystem::create_directory(DataDir() + "/taken.png");
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {DataDir() + "/no-such-folder/shot.png", "does not exist"},
        {DataDir() + "/taken.png", "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        HeadlessOptions run;
        run.frames = 1;
        run.screenshot = c.path;
        EXPECT_EQ(RunHeadless(run), 1);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "screenshot: no picture written to " + c.path + " ("));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "the encoder's line and the runner's";
        for (const LogRecord& record : log.Records()) {
            if (record.level != LogLevel::Warning) continue;
            EXPECT_NE(record.text.find(c.reason), std::string::npos) << record.text;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/no-such-folder"));
}

}  // namespace

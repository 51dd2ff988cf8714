/*
 * Runs the headless runner for a few frames and inspects the screenshots it writes. One test
 * covers paths that cannot be written, where the run goes on and the log gives file and reason.
 * The other has a script change the game's resolution and checks that the pictures keep the
 * requested size, with black bars where the shapes differ.
 */
#include "engine/backends/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageCodec.h"
#include "engine/scene/Script.h"
#include "support/EngineWorld.h"

using namespace engine;

namespace {

class HeadlessRunnerShots : public EngineWorld {};

TEST_F(HeadlessRunnerShots, AScreenshotThatCannotBeWrittenNamesTheFileAndTheReason) {
    // Without an encoder the shot would fail for another reason than the two tested here.
    if (!ImageCodec::CanEncode()) GTEST_SKIP() << "this build has no PNG encoder";
    // A folder that already has the picture's name makes that path impossible to write as a file.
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
        // The result is the number of frames run, so a failed screenshot does not cut the run
        // short or change it.
        EXPECT_EQ(RunHeadless(run), 1);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "screenshot: no picture written to " + c.path + " ("));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "the encoder's line and the runner's";
        for (const LogRecord& record : log.Records()) {
            if (record.level != LogLevel::Warning) continue;
            // Both warnings have to carry the reason, not just the runner's summary line.
            EXPECT_NE(record.text.find(c.reason), std::string::npos) << record.text;
        }
    }
    // The runner must not create the missing folder on its own.
    EXPECT_FALSE(std::filesystem::exists(DataDir() + "/no-such-folder"));
}

}  // namespace

namespace {

// Asks for a smaller screen in its first frame, as the game does once its main scene starts.
class ResolutionRequest : public Script {
    LANEKEEP_COMPONENT(ResolutionRequest)

public:
    void Update() override {
        // The flag limits the request to the first update. 607 x 1080 has nearly the shape of a
        // 540 x 960 window, but not that of a square one.
        if (!asked_) Screen::SetResolution(607, 1080, true);
        asked_ = true;
    }

private:
    bool asked_ = false;
};

class HeadlessRunnerTest : public EngineWorld {
protected:
    void SetUp() override {
        EngineWorld::SetUp();
        ASSERT_TRUE(ImageCodec::CanEncode());
        // A red background marks the area that the game draws, so it can be told from the black
        // bars.
        FrameRenderer::SetClearColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    }
    std::string Shot(const std::string& name) const { return DataDir() + "/" + name; }
};

// Pixels are four bytes each, hence x * 4. Alpha is not compared here, while IsBlack demands 255
// so that an untouched, transparent pixel does not pass for a bar.
bool IsRed(const Texture2D& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Row(y) + x * 4;
    return p[0] == 255 && p[1] == 0 && p[2] == 0;
}
bool IsBlack(const Texture2D& image, int32_t x, int32_t y) {
    const uint8_t* p = image.Row(y) + x * 4;
    return p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255;
}

}  // namespace

TEST_F(HeadlessRunnerTest, EveryScreenshotOfARunHasTheWindowsSizeWhateverResolutionTheGameAsksFor) {
    struct Case {
        int32_t width, height;
        bool bars;  // the screen's shape differs from the window's: centred between black bars
    };
    // The 607 x 1080 screen fills 540 x 960 without bars. In 600 x 600 it is about 337 wide, which
    // leaves some 131 pixels of black on either side, so column 0 is black and the centre red.
    const Case cases[] = {{540, 960, false}, {600, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The previous case left the screen at 607 wide, so the size is set anew, and a new script
        // is added since the old one has already asked.
        Screen::SetSize(1080, 1920);
        GameObject::Create("Resolution")->AddComponent<ResolutionRequest>();
        const InputScript script = InputScript::Parse("shot before.png\nwait 2\nshot after.png\n", "s.txt");
        HeadlessOptions options;
        options.frames = script.Length();
        // The options hold only a pointer, so the script has to outlive the run.
        options.input = &script;
        options.screenshot = Shot("last.png");
        options.shotWidth = c.width;
        options.shotHeight = c.height;
        EXPECT_EQ(RunHeadless(options), 3);
        EXPECT_EQ(Screen::Width(), 607) << "the game's request was taken";
        for (const char* name : {"before.png", "after.png", "last.png"}) {
            const auto image = ImageCodec::Decode(Shot(name), name);
            ASSERT_NE(image, nullptr) << name;
            EXPECT_EQ(image->Width(), c.width) << name;
            EXPECT_EQ(image->Height(), c.height) << name;
            EXPECT_TRUE(IsRed(*image, c.width / 2, c.height / 2)) << name;
            EXPECT_EQ(IsBlack(*image, 0, c.height / 2), c.bars) << name;
            // Both cases use the same names; without the removal a shot that was not written could
            // be mistaken for the earlier picture.
            std::filesystem::remove(Shot(name));
        }
    }
}

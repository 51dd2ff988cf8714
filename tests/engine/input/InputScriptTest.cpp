#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace engine;

TEST(InputScriptWheel, AWheelLineQueuesOneTurnAtItsPointInItsFrame) {
    const InputScript script = InputScript::Parse("wait 2\nwheel 120 340.5 0 -1.5  # scroll down\n", "s.txt");
    InputScriptPlayer player(&script);
    for (int frame = 0; frame < 2; ++frame) {
        Input::Reset();
        player.BeforeFrame();
        Input::BeginFrame();
        EXPECT_TRUE(Input::FrameEvents().empty()) << "frame " << frame;
    }
    Input::Reset();
    player.BeforeFrame();
    Input::BeginFrame();
    ASSERT_EQ(Input::FrameEvents().size(), 1u);
    const InputEvent& e = Input::FrameEvents()[0];
    EXPECT_EQ(e.kind, InputEvent::Kind::Scroll);
    EXPECT_EQ(e.position, (Vector2{120, 340.5f}));
    EXPECT_EQ(e.delta, (Vector2{0, -1.5f}));
    EXPECT_EQ(Input::MouseScrollDelta(), (Vector2{0, -1.5f}));
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptWheel, AWheelLineWithoutItsFourNumbersIsLoggedAndSkipped) {
    LogCapture log;
    const InputScript script = InputScript::Parse("wheel 10 20 0\nwheel up\nwheel 1 2 3 4\n", "s.txt");
    ASSERT_EQ(script.Steps().size(), 1u);
    EXPECT_EQ(script.Steps()[0].event.delta, (Vector2{3, 4}));
    EXPECT_TRUE(log.Has("s.txt:1: 'wheel' needs X Y DX DY"));
    EXPECT_TRUE(log.Has("s.txt:2:"));
}

TEST(InputScriptShot, AShotIsReportedForTheFrameItFollows) {
    const InputScript script =
        InputScript::Parse("wait 1\nshot before-merge.png\nwait 1\nshot after.png\n", "s.txt");
    InputScriptPlayer player(&script);
    EXPECT_TRUE(player.BeforeFrame().shots.empty());
    EXPECT_EQ(player.BeforeFrame().shots, std::vector<std::string>{"before-merge.png"});
    EXPECT_EQ(player.BeforeFrame().shots, std::vector<std::string>{"after.png"});
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptShot, ANameThatIsNotAPlainPngFileIsLoggedAndSkipped) {
    for (const char* name :
         {"../up.png", "dir/x.png", "/tmp/x.png", ".png", ".hidden.png", "x.jpg", "x png"}) {
        LogCapture log;
        const InputScript script = InputScript::Parse(std::string("shot ") + name + "\n", "s.txt");
        EXPECT_TRUE(script.Steps().empty()) << name;
        EXPECT_TRUE(log.Has("s.txt:1: 'shot' needs a plain file name ending in .png")) << name;
    }
}

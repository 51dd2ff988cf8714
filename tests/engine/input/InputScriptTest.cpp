/*
 * Checks the text scripts that replay input frame by frame. Parse turns the lines into steps and
 * logs those it cannot use, and ReadFile does the same from disk, reporting files it cannot play.
 * InputScriptPlayer then walks the steps: each BeforeFrame call queues the input due in that frame
 * and returns notices for things that are not input, such as shots, clock changes and messages.
 * Length and ShotsNotReached predict what such a run will do, and the tests hold them against real
 * playback. Input is static state shared by the tests, which is why they reset it.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

TEST(InputScriptWheel, AWheelLineQueuesOneTurnAtItsPointInItsFrame) {
    const InputScript script = InputScript::Parse("wait 2\nwheel 120 340.5 0 -1.5  # scroll down\n", "s.txt");
    InputScriptPlayer player(&script);
    // "wait 2" uses up frames 0 and 1, so the turn belongs to the third frame.
    for (int frame = 0; frame < 2; ++frame) {
        Input::Reset();
        player.BeforeFrame();
        // Has to follow BeforeFrame: the player only queues events, and BeginFrame makes them the
        // events of the current frame.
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
    // The first line has three numbers and the second none; only the third can be stored. Messages
    // count lines from 1.
    const InputScript script = InputScript::Parse("wheel 10 20 0\nwheel up\nwheel 1 2 3 4\n", "s.txt");
    // ASSERT stops the test here, so the next line does not index an empty list.
    ASSERT_EQ(script.Steps().size(), 1u);
    EXPECT_EQ(script.Steps()[0].event.delta, (Vector2{3, 4}));
    EXPECT_TRUE(log.Has("s.txt:1: 'wheel' needs X Y DX DY"));
    EXPECT_TRUE(log.Has("s.txt:2:"));
}

TEST(InputScriptShot, AShotIsReportedForTheFrameItFollows) {
    const InputScript script =
        InputScript::Parse("wait 1\nshot before-merge.png\nwait 1\nshot after.png\n", "s.txt");
    InputScriptPlayer player(&script);
    // A wait counts on from the frame reached so far: the first shot falls in the second frame,
    // and one more wait puts the next shot in the third.
    EXPECT_TRUE(player.BeforeFrame().shots.empty());
    EXPECT_EQ(player.BeforeFrame().shots, std::vector<std::string>{"before-merge.png"});
    EXPECT_EQ(player.BeforeFrame().shots, std::vector<std::string>{"after.png"});
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptShot, ANameThatIsNotAPlainPngFileIsLoggedAndSkipped) {
    // Folders, absolute paths, a bare extension, hidden files, other extensions and names with
    // spaces are refused, so a shot can only name a file directly in the output folder.
    for (const char* name :
         {"../up.png", "dir/x.png", "/tmp/x.png", ".png", ".hidden.png", "x.jpg", "x png"}) {
        LogCapture log;
        const InputScript script = InputScript::Parse(std::string("shot ") + name + "\n", "s.txt");
        EXPECT_TRUE(script.Steps().empty()) << name;
        EXPECT_TRUE(log.Has("s.txt:1: 'shot' needs a plain file name ending in .png")) << name;
    }
}

TEST(InputScriptCounts, ADragOfMoreFramesThanTheCapIsLoggedAndSkippedBeforeAnyStepIsStored) {
    struct Case {
        const char* line;
        size_t steps;
    };
    // 3600 is the last accepted count, so 3600 and 3601 mark the boundary. Steps grow as 3 + 2 *
    // frames, which makes 7203 at the cap, while the first line would ask for over four billion.
    const Case cases[] = {
        {"drag 10 10 20 20 2147483647", 0},
        {"drag 10 10 20 20 3601", 0},
        {"drag 10 10 20 20 0", 0},
        {"drag 10 10 20 20 3600", 3 + 2 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        const InputScript script = InputScript::Parse(std::string(c.line) + "\n", "s.txt");
        EXPECT_EQ(script.Steps().size(), c.steps);
        // One comparison covers both directions: the message must appear for refused lines and
        // must be absent for the accepted one.
        EXPECT_EQ(log.Has("s.txt:1: 'drag' needs X1 Y1 X2 Y2 and a number of frames from 1 to 3600"),
                  c.steps == 0);
    }
}

TEST(InputScriptFile, AFolderOrAFileWithoutCommandsSaysSoInOneLine) {
    const TempFolder folder;
    const std::string dir = folder.String();
    // Opening the stream creates the file. The temporaries close at the end of their statements,
    // so the contents are on disk before ReadFile runs.
    std::ofstream(dir + "/empty.txt").flush();
    std::ofstream(dir + "/comments.txt") << "# nothing to do\n\n";
    std::ofstream(dir + "/session.txt") << "wait 2\ntap 1 2\n";
    struct Case {
        std::string path;
        // A file without commands still gives a script, with a warning; only a path that cannot be
        // read gives no value and an error.
        bool read;
        LogLevel level;
        const char* words;
    };
    const Case cases[] = {
        {dir, false, LogLevel::Error, "it is a folder"},
        {dir + "/missing.txt", false, LogLevel::Error, "no such file"},
        {dir + "/empty.txt", true, LogLevel::Warning, "is empty"},
        {dir + "/comments.txt", true, LogLevel::Warning, "holds no command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        const std::optional<InputScript> script = InputScript::ReadFile(c.path);
        EXPECT_EQ(script.has_value(), c.read);
        // Exactly one record, so the three checks that follow describe the same line.
        ASSERT_EQ(log.Records().size(), 1u);
        EXPECT_TRUE(log.Has(c.level, "--input: "));
        EXPECT_TRUE(log.Has(c.level, c.path));
        EXPECT_TRUE(log.Has(c.level, c.words));
    }
    LogCapture log;
    const std::optional<InputScript> session = InputScript::ReadFile(dir + "/session.txt");
    ASSERT_TRUE(session);
    // One step for the wait and three for the tap.
    EXPECT_EQ(session->Steps().size(), 4u);
    EXPECT_TRUE(log.Records().empty());
}

TEST(InputScriptLength, IsTheNumberOfFramesThePlayerTakesToFinish) {
    struct Case {
        const char* text;
        int32_t frames;
    };
    // Waits alone last their sum, but a script with any command takes at least one frame. Input
    // adds its own frames: a tap needs 2, a key 1 more before the next wait counts, and a drag of
    // 4 frames with a quit 6.
    const Case cases[] = {
        {"", 0},
        {"wait 3\n", 3},
        {"wait 0\nwait 0\n", 1},
        {"shot a.png\n", 1},
        {"wait 2\nshot a.png\n", 3},
        {"tap 1 2\n", 2},
        {"wait 5\nkey Escape\nwait 2\n", 8},
        {"drag 0 0 10 10 4\nquit\n", 6},
    };
    for (const Case& c : cases) {
        const InputScript script = InputScript::Parse(c.text, "s.txt");
        EXPECT_EQ(script.Length(), c.frames) << c.text;
        InputScriptPlayer player(&script);
        int32_t played = 0;
        // The limit of 100 turns a player that never finishes into a failed check instead of a
        // hanging test.
        while (!player.Finished() && played < 100) {
            Input::Reset();
            player.BeforeFrame();
            ++played;
        }
        EXPECT_EQ(played, c.frames) << c.text;
    }
    // Leaves no queued input behind in the shared state for the tests that run later.
    Input::Reset();
}

TEST(InputScriptLength, ShotsNotReachedAreTheOnesARunOfThatManyFramesNeverReports) {
    const InputScript script =
        InputScript::Parse("wait 2\nshot a.png\nwait 3\nshot b.png\nshot c.png\n", "s.txt");
    const std::vector<std::string> all = {"a.png", "b.png", "c.png"};
    // The shots fall in frames 2, 5 and 5, counted from 0. A run of 5 frames ends at frame 4 and
    // takes only a.png, while 6 frames take all three. 50 runs well past the end, where nothing
    // may be reported twice.
    for (int32_t frames : {0, 2, 3, 5, 6, 50}) {
        InputScriptPlayer player(&script);
        std::vector<std::string> taken;
        for (int32_t frame = 0; frame < frames; ++frame) {
            const auto notices = player.BeforeFrame();
            taken.insert(taken.end(), notices.shots.begin(), notices.shots.end());
        }
        std::vector<std::string> missed = script.ShotsNotReached(frames);
        EXPECT_EQ(missed.size() + taken.size(), all.size()) << frames;
        // Taken shots followed by missed ones must rebuild the script's order, so none is lost,
        // doubled or moved.
        taken.insert(taken.end(), missed.begin(), missed.end());
        EXPECT_EQ(taken, all) << frames;
    }
    EXPECT_EQ(script.ShotsNotReached(5), (std::vector<std::string>{"b.png", "c.png"}));
    EXPECT_TRUE(script.ShotsNotReached(script.Length()).empty());
}

TEST(InputScriptSave, TheFirstCommandNamesTheSaveBesideTheSessionFile) {
    struct Case {
        const char* text;
        const char* save;
        const char* warning;  // empty: none
    };
    // A relative path is joined to the folder of the session file, and an absolute one is kept.
    // Comments may come before the save line, but a wait may not; a refused line leaves SaveFile
    // empty.
    const Case cases[] = {
        {"# starts on a save\nsave saves/level-1.json\nwait 2\n", "sessions/saves/level-1.json", ""},
        {"save /tmp/elsewhere.json\n", "/tmp/elsewhere.json", ""},
        {"wait 2\nsave saves/level-1.json\n", "",
         "sessions/a.txt:2: 'save' is only taken as the session's first"},
        {"save\nwait 1\n", "", "sessions/a.txt:1: 'save' needs a file"},
        {"wait 1\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // The text is passed in directly, so the path serves only for messages and as the base for
        // the save.
        const InputScript script = InputScript::Parse(c.text, "sessions/a.txt");
        EXPECT_EQ(script.SaveFile(), c.save);
        if (*c.warning != '\0') {
            EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning));
        } else {
            EXPECT_FALSE(log.Has(LogLevel::Warning, "save"));
        }
    }
}

TEST(InputScriptSave, ASaveLineTakesNoFrameOfTheSession) {
    const InputScript script = InputScript::Parse("save s.json\nwait 3\nshot a.png\n", "a.txt");
    EXPECT_EQ(script.Length(), 4);
    // Only the wait and the shot are steps; the save is kept apart and does not delay them.
    EXPECT_EQ(script.Steps().size(), 2u);
}

TEST(InputScriptSessionLines, ClockNetAndMessageLinesReachTheirFrame) {
    const InputScript script = InputScript::Parse(
        "net off\nwait 1\nclock +90\nclock +10\nnet on\nmessage PushCallBack\n"
        "message CDKEYCallBack {\"activity\": {\"name\": \"x\"}}\n",
        "s.txt");
    InputScriptPlayer player(&script);
    const InputScriptPlayer::Notices first = player.BeforeFrame();
    EXPECT_EQ(first.network, std::optional<bool>(false));
    EXPECT_EQ(first.clockSeconds, 0);
    const InputScriptPlayer::Notices second = player.BeforeFrame();
    // Both clock lines fall in the same frame, so their seconds add up: 90 + 10.
    EXPECT_EQ(second.clockSeconds, 100);
    EXPECT_EQ(second.network, std::optional<bool>(true));
    ASSERT_EQ(second.messages.size(), 2u);
    EXPECT_EQ(second.messages[0].first, "PushCallBack");
    // A message without text gives nullopt, not an empty string. With text, the rest of the line
    // is passed on as written, spaces and quotes included.
    EXPECT_EQ(second.messages[0].second, std::nullopt);
    EXPECT_EQ(second.messages[1].first, "CDKEYCallBack");
    EXPECT_EQ(second.messages[1].second, std::optional<std::string>(R"({"activity": {"name": "x"}})"));
    EXPECT_TRUE(player.Finished());
}

TEST(InputScriptSessionLines, ALineThatCannotBeReadIsLoggedAndSkipped) {
    struct Case {
        std::string line;
        const char* logged;
    };
    // The plus sign must be followed by digits, so "+-5" is refused, as is a number too large to
    // take. The last line is one character over kMaxMessageText.
    const Case cases[] = {{"clock 30", "'clock' needs +SECONDS"},
                          {"clock +", "'clock' needs +SECONDS"},
                          {"clock +-5", "'clock' needs +SECONDS"},
                          {"clock +99999999999", "'clock' needs +SECONDS"},
                          {"net maybe", "'net' needs on or off"},
                          {"message", "'message' needs a method name"},
                          {"message M " + std::string(InputScript::kMaxMessageText + 1, 'x'),
                           "the text of 'message' is longer than 4096"}};
    for (const Case& c : cases) {
        LogCapture log;
        const InputScript script = InputScript::Parse(c.line + "\n", "s.txt");
        // Cut to 40 characters so that a failure on the oversized message does not flood the
        // output.
        EXPECT_TRUE(script.Steps().empty()) << c.line.substr(0, 40);
        EXPECT_TRUE(log.Has(std::string("s.txt:1: ") + c.logged)) << c.line.substr(0, 40);
    }
}

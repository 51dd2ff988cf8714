#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A scripted session for headless runs (--input FILE), one command a line:
//   wait N                 let N frames pass
//   key NAME               press and release a key (Escape, P, M, A..Z, Return, Space, Alpha0..9)
//   keydown NAME / keyup NAME
//   tap X Y                touch down and up at a screen point (pixels, origin bottom-left)
//   drag X1 Y1 X2 Y2 N     touch down at the first point, move to the second over N frames, lift
//   wheel X Y DX DY        turn the mouse wheel over a screen point by DX, DY wheel units (one notch
//                          is 1; DY positive turns it away from the user, DX positive to the right)
//   shot NAME              write a screenshot of the screen as the last frame left it (before the
//                          events that follow): NAME is a plain file name ending in
//                          ".png" (letters, digits, '.', '-', '_'), put in the folder of --screenshot
//                          (or the working folder)
//   pause / resume / blur / focus / quit   application notices
//   clock +SECONDS         moves the scripted device clock (--clock) on by SECONDS (a whole number)
//   net off / net on       the device loses or regains its network: reachability and time replies
//   message NAME [TEXT]    (with --debug) a platform message NAME, with the rest of the line as its
//                          text, through the platform bridge to the service hub
//   save FILE              only as the first command: the run starts from this saved game (the
//                          executable's --save); FILE is relative to the session file's folder
// '#' starts a comment. A line that cannot be read is logged with its number and skipped. A drag takes
// at most kMaxDragFrames frames: each of its frames is one stored step.
class InputScript {
public:
    static constexpr int32_t kMaxDragFrames = 3600;
    // The largest clock step of one line (a year) and the longest message text.
    static constexpr int64_t kMaxClockSeconds = 366LL * 24 * 3600;
    static constexpr size_t kMaxMessageText = 4096;

    struct Step {
        enum class Kind { Wait, Event, Pause, Resume, Blur, Focus, Quit, Shot, Clock, Net, Message };
        Kind kind = Kind::Wait;
        int32_t frames = 0;
        InputEvent event;
        // The file name of a Shot; the method of a Message.
        std::string name;
        // Clock: the seconds to move on; Net: 1 on, 0 off.
        int64_t seconds = 0;
        // Message: its text, or none.
        std::optional<std::string> text;
    };
    // A shot's name must not reach outside its folder: a plain file name ending in ".png".
    static bool IsShotName(const std::string& name);

    static InputScript Parse(const std::string& text, const std::string& file);
    // Reads and parses the session file of --input. A file that cannot be read (missing, a folder) is
    // logged as an error and gives nothing; a file without a single command is logged as a warning and
    // gives the empty script.
    static std::optional<InputScript> ReadFile(const std::string& path);
    static KeyCode KeyFromName(const std::string& name);

    const std::vector<Step>& Steps() const { return steps_; }
    // The saved game of the first line's "save", resolved; empty when the session has none.
    const std::string& SaveFile() const { return saveFile_; }
    bool Empty() const { return steps_.empty(); }

    // The frames a run takes to play every step: its waits, and one more frame when steps follow the
    // last wait (they are played before that frame).
    int32_t Length() const;
    // The shots, in script order, that a run of `frames` frames ends before reaching.
    std::vector<std::string> ShotsNotReached(int32_t frames) const;

private:
    std::vector<Step> steps_;
    std::string saveFile_;
};

// Plays a script one frame at a time: before each frame, queues that frame's events and reports the
// application notices due.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(const InputScript* script) : script_(script) {}

    struct Notices {
        bool pause = false, resume = false, blur = false, focus = false, quit = false;
        // Screenshots to write once this frame has run.
        std::vector<std::string> shots;
        // Seconds the device clock moves on before this frame.
        int64_t clockSeconds = 0;
        // The network goes off (false) or on (true) before this frame.
        std::optional<bool> network;
        // Platform messages to send before this frame: method and text.
        std::vector<std::pair<std::string, std::optional<std::string>>> messages;
    };
    Notices BeforeFrame();
    bool Finished() const;

private:
    const InputScript* script_;
    size_t next_ = 0;
    int32_t waitLeft_ = 0;
};

}  // namespace engine

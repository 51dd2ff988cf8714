/*
 * Turns the text of a scripted session into a flat list of steps and plays that list back frame by
 * frame. Parse expands commands such as a tap or drag into Event and Wait steps, so the player
 * needs to know only simple steps. BeforeFrame plays steps until a wait uses up the frame, passing
 * events to Input::Queue and returning everything else as Notices for the caller to act on. It has
 * to run ahead of Input::BeginFrame for its events to count in that same frame. WalkFrames repeats
 * the player's timing without playing anything, so a change to how waits count must be made in
 * both.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"

namespace engine {

// Names are case-sensitive, and whatever is not matched here, F1 to F12 included, gives None,
// which Parse reports as unknown.
KeyCode InputScript::KeyFromName(const std::string& name) {
    static const std::pair<const char*, KeyCode> kNamed[] = {{"Escape", KeyCode::Escape},
                                                             {"Back", KeyCode::Escape},
                                                             {"Return", KeyCode::Return},
                                                             {"Space", KeyCode::Space}};
    for (const auto& [n, k] : kNamed) {
        if (name == n) return k;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
        // Relies on A to Z being consecutive in KeyCode: "C" is A + 2. The digits below need the
        // same of Alpha0 to Alpha9.
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (name[0] - 'A'));
    }
    if (name.size() == 6 && name.rfind("Alpha", 0) == 0 && name[5] >= '0' && name[5] <= '9') {
        return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (name[5] - '0'));
    }
    return KeyCode::None;
}

// `file` is used in log messages and as the base for a relative save path; it is not opened here.
// A bad line adds no steps, because arguments are checked before anything is stored.
InputScript InputScript::Parse(const std::string& text, const std::string& file) {
    InputScript script;
    int lineNumber = 0;
    auto wait = [&script](int32_t frames) {
        Step s;
        s.kind = Step::Kind::Wait;
        s.frames = frames;
        script.steps_.push_back(s);
    };
    auto event = [&script](InputEvent e) {
        Step s;
        s.kind = Step::Kind::Event;
        s.event = e;
        script.steps_.push_back(s);
    };
    bool firstCommand = true;
    for (std::string& line : Split(text, '\n', SplitOptions::OmitFinalEmpty)) {
        ++lineNumber;
        // The cut comes before any word is read, so a '#' ends the text of a message as well.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string command;
        if (!(words >> command)) continue;
        // Only logs; each branch must itself make sure that nothing is stored afterwards.
        auto bad = [&](const std::string& why) {
            Log::Warning(file + ":" + std::to_string(lineNumber) + ": " + why + "; line skipped");
        };
        const bool first = firstCommand;
        // Cleared by any command word, even one that is then rejected, so a save after a bad line
        // is refused. Blank and comment lines do not reach this point.
        firstCommand = false;
        if (command == "save") {
            std::string name;
            if (!first) {
                bad("'save' is only taken as the session's first command");
            } else if (!(words >> name)) {
                bad("'save' needs a file");
            } else {
                // A relative name is resolved against the script's folder, not the working
                // directory: "save s.dat" in runs/a.txt gives runs/s.dat.
                const std::filesystem::path path(name);
                script.saveFile_ =
                    path.is_absolute() ? name : (std::filesystem::path(file).parent_path() / path).string();
            }
        } else if (command == "wait") {
            int32_t frames = 0;
            // A number too large for int32_t fails to read and is rejected here too. Zero is
            // accepted and stored, though it lets no frame pass.
            if (!(words >> frames) || frames < 0) {
                bad("'wait' needs a number of frames");
                continue;
            }
            wait(frames);
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            std::string name;
            words >> name;
            const KeyCode key = KeyFromName(name);
            if (key == KeyCode::None) {
                bad("unknown key '" + name + "'");
                continue;
            }
            if (command != "keyup") event(InputEvent{InputEvent::Kind::KeyDown, key, {}});
            // Puts the release one frame after the press. Without the wait one BeginFrame would
            // apply both, and GetKey would not see the key held.
            if (command == "key") wait(1);
            if (command != "keydown") event(InputEvent{InputEvent::Kind::KeyUp, key, {}});
        } else if (command == "tap") {
            float x = 0, y = 0;
            if (!(words >> x >> y)) {
                bad("'tap' needs X and Y");
                continue;
            }
            event(InputEvent{InputEvent::Kind::PointerDown, KeyCode::None, {x, y}});
            // As with a key, the touch is held for one frame before it lifts.
            wait(1);
            event(InputEvent{InputEvent::Kind::PointerUp, KeyCode::None, {x, y}});
        } else if (command == "drag") {
            float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            int32_t frames = 0;
            if (!(words >> x1 >> y1 >> x2 >> y2 >> frames) || frames < 1 || frames > kMaxDragFrames) {
                bad("'drag' needs X1 Y1 X2 Y2 and a number of frames from 1 to " +
                    std::to_string(kMaxDragFrames));
                continue;
            }
            event(InputEvent{InputEvent::Kind::PointerDown, KeyCode::None, {x1, y1}});
            // Each move follows a one-frame wait. "drag 0 0 100 0 4" touches down at 0, moves to
            // 25, 50, 75 and 100 before the next four frames, and lifts before the one after: 11
            // steps in all.
            for (int32_t i = 1; i <= frames; ++i) {
                wait(1);
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                event(InputEvent{
                    InputEvent::Kind::PointerMove, KeyCode::None, {x1 + (x2 - x1) * t, y1 + (y2 - y1) * t}});
            }
            // Keeps the pointer held at the end point for one frame, so the last move and the lift
            // do not fall together.
            wait(1);
            event(InputEvent{InputEvent::Kind::PointerUp, KeyCode::None, {x2, y2}});
        } else if (command == "wheel") {
            InputEvent e;
            e.kind = InputEvent::Kind::Scroll;
            if (!(words >> e.position.x >> e.position.y >> e.delta.x >> e.delta.y)) {
                bad("'wheel' needs X Y DX DY");
                continue;
            }
            event(e);
        } else if (command == "shot") {
            Step s;
            s.kind = Step::Kind::Shot;
            if (!(words >> s.name) || !IsShotName(s.name)) {
                bad("'shot' needs a plain file name ending in .png");
                continue;
            }
            script.steps_.push_back(s);
        } else if (command == "pause" || command == "resume" || command == "blur" || command == "focus" ||
                   command == "quit") {
            Step s;
            s.kind = command == "pause"    ? Step::Kind::Pause
                     : command == "resume" ? Step::Kind::Resume
                     : command == "blur"   ? Step::Kind::Blur
                     : command == "focus"  ? Step::Kind::Focus
                                           : Step::Kind::Quit;
            script.steps_.push_back(s);
        } else if (command == "clock") {
            std::string amount;
            words >> amount;
            const std::optional<int64_t> seconds =
                amount.size() > 1 && amount[0] == '+' ? ParseLong(amount.substr(1)) : std::nullopt;
            if (!seconds || *seconds < 0 || *seconds > kMaxClockSeconds) {
                bad("'clock' needs +SECONDS, a whole number up to " + std::to_string(kMaxClockSeconds));
                continue;
            }
            Step s;
            s.kind = Step::Kind::Clock;
            s.seconds = *seconds;
            script.steps_.push_back(s);
        } else if (command == "net") {
            std::string state;
            words >> state;
            if (state != "on" && state != "off") {
                bad("'net' needs on or off");
                continue;
            }
            Step s;
            s.kind = Step::Kind::Net;
            s.seconds = state == "on" ? 1 : 0;
            script.steps_.push_back(s);
        } else if (command == "message") {
            Step s;
            s.kind = Step::Kind::Message;
            if (!(words >> s.name) || s.name.size() > 64) {
                bad("'message' needs a method name");
                continue;
            }
            std::string rest;
            // Reads on from where the method name stopped, so blanks inside the text are kept;
            // only the leading ones are removed below.
            std::getline(words, rest);
            if (const size_t start = rest.find_first_not_of(" \t"); start != std::string::npos) {
                rest = rest.substr(start);
                // Lines are split at '\n' alone, so a file with CRLF line ends leaves a '\r' here.
                // The >> reads elsewhere skip it as white space; getline does not.
                if (!rest.empty() && rest.back() == '\r') rest.pop_back();
                if (rest.size() > kMaxMessageText) {
                    bad("the text of 'message' is longer than " + std::to_string(kMaxMessageText) + " bytes");
                    continue;
                }
                s.text = rest;
            }
            script.steps_.push_back(s);
        } else {
            bad("unknown command '" + command + "'");
        }
    }
    return script;
}

std::optional<InputScript> InputScript::ReadFile(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(path, &why);
    if (!text) {
        Log::Error("--input: cannot read " + path + " (" + why + ")");
        return std::nullopt;
    }
    InputScript script = Parse(*text, path);
    // An empty script is still returned, so the caller can tell it from a file that could not be
    // read.
    if (script.Empty()) {
        Log::Warning("--input: " + path +
                     (text->empty() ? " is empty" : " holds no command that can be read") +
                     "; the session runs without scripted input");
    }
    return script;
}

bool InputScript::IsShotName(const std::string& name) {
    constexpr std::string_view kExtension = ".png";
    // Using <= also refuses a bare ".png". The comparison is case-sensitive, so "a.PNG" fails.
    if (name.size() <= kExtension.size() ||
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return false;
    if (name.front() == '.') return false;
    // The list of allowed characters has no '/' or '\\', which keeps the name to a single path
    // component.
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '-' || c == '_';
        if (!plain) return false;
    }
    return true;
}

namespace {

// Walks the steps as InputScriptPlayer plays them: `visit(step, frame)` for every step but the waits,
// with the index of the frame before which it is played. Returns the frames the whole script takes:
// a step after the last wait that lets frames pass (a wait of none too) is played before one more.
template <typename Visit>
int32_t WalkFrames(const std::vector<InputScript::Step>& steps, Visit visit) {
    // Counted in 64 bits because the waits, each up to INT32_MAX, can add up to more than the
    // result holds; the sum is capped on return.
    int64_t frame = 0;
    bool stepsAfterLastWait = false;
    for (const InputScript::Step& step : steps) {
        const bool wait = step.kind == InputScript::Step::Kind::Wait;
        // For "wait 2", a shot and "wait 0", the shot is visited with frame 2 and the result is 3:
        // two frames waited, and one more for the shot to be played before.
        if (wait && step.frames > 0) {
            frame += step.frames;
            stepsAfterLastWait = false;
            continue;
        }
        if (!wait) visit(step, frame);
        stepsAfterLastWait = true;
    }
    return static_cast<int32_t>(std::min<int64_t>(frame + (stepsAfterLastWait ? 1 : 0), INT32_MAX));
}

}  // namespace

int32_t InputScript::Length() const {
    return WalkFrames(steps_, [](const Step&, int64_t) {});
}

std::vector<std::string> InputScript::ShotsNotReached(int32_t frames) const {
    std::vector<std::string> missed;
    WalkFrames(steps_, [&](const Step& step, int64_t frame) {
        // A run of N frames plays steps for frames 0 to N - 1. A shot after "wait 3" has index 3,
        // so it is missed by a run of 3 frames and reached by one of 4.
        if (step.kind == Step::Kind::Shot && frame >= frames) missed.push_back(step.name);
    });
    return missed;
}

// Everything due before one frame is merged into a single result, so the order between different
// kinds of notice is lost: a pause and a resume with no wait between them just set both flags.
// Call it once per frame, since each call uses up a frame of a running wait.
InputScriptPlayer::Notices InputScriptPlayer::BeforeFrame() {
    Notices notices;
    if (script_ == nullptr) return notices;
    if (waitLeft_ > 0) {
        --waitLeft_;
        return notices;
    }
    const auto& steps = script_->Steps();
    while (next_ < steps.size()) {
        const InputScript::Step& step = steps[next_++];
        switch (step.kind) {
            case InputScript::Step::Kind::Wait:
                if (step.frames > 0) {
                    // The frame about to run is the first of the wait. "wait 3" leaves 2, the next
                    // two calls count that down to 0, and the fourth call plays the following
                    // steps.
                    waitLeft_ = step.frames - 1;
                    return notices;
                }
                // A wait of zero frames goes straight on to the next step.
                break;
            case InputScript::Step::Kind::Event:
                Input::Queue(step.event);
                break;
            case InputScript::Step::Kind::Pause:
                notices.pause = true;
                break;
            case InputScript::Step::Kind::Resume:
                notices.resume = true;
                break;
            case InputScript::Step::Kind::Blur:
                notices.blur = true;
                break;
            case InputScript::Step::Kind::Focus:
                notices.focus = true;
                break;
            case InputScript::Step::Kind::Quit:
                notices.quit = true;
                break;
            case InputScript::Step::Kind::Shot:
                notices.shots.push_back(step.name);
                break;
            case InputScript::Step::Kind::Clock:
                // Several clock steps before one frame add up, while for the network the last one
                // wins.
                notices.clockSeconds += step.seconds;
                break;
            case InputScript::Step::Kind::Net:
                notices.network = step.seconds != 0;
                break;
            case InputScript::Step::Kind::Message:
                notices.messages.emplace_back(step.name, step.text);
                break;
        }
    }
    return notices;
}

bool InputScriptPlayer::Finished() const {
    // The second test matters for a script that ends in a wait: after "wait 3" is read no steps
    // remain, but two more frames are due. True right after BeforeFrame means that the frame about
    // to run is the script's last.
    return script_ == nullptr || (next_ >= script_->Steps().size() && waitLeft_ == 0);
}

}  // namespace engine

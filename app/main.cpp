// lanekeep: the game in a window, or headless for tests, simulation and screenshots.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/headless/HeadlessRunner.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/input/InputScript.h"
#include "framework/GameMain.h"
#include "game/GameBootstrap.h"
#include "services/SDKManager.h"
#ifdef LANEKEEP_HAS_SDL
#include "engine/backends/sdl/SdlBackend.h"
#endif

namespace {

// Turns the command line into one run of the game, either in a window or headless, and exits with
// 0, or with 2 when the arguments, the session or the save are refused. ParseArguments fills an
// Options, and main then works in a fixed order: read the session, settle the save, install the
// scripted clock, start the game, run the frames. Each step feeds the next, so the order matters.
// The session script lives in main and is lent by pointer to whichever runner plays it. A window
// that fails to open falls through to the headless runner with the game already started.
constexpr const char* kUsage = R"(usage: lanekeep [options]

  --headless               run without a window
  --frames N               frames to run (headless: as long as the --input session, else 120;
                           window: until closed)
  --seed N                 seed of the random generator
  --data-dir DIR           where the saved game, settings and log live
  --content DIR            the content folder
  --language zh|en         the language of the texts
  --input FILE             scripted taps, drags, keys and waits (headless); also the lines
                           "clock +SECONDS" (with --clock), "net off" / "net on" (the device's
                           network and the time replies) and "message NAME [TEXT]" (with --debug)
  --save FILE              start from a saved game: the JSON object's preference keys seed the
                           store of a data folder that has none yet (headless only; a session's
                           first line "save FILE" does the same)
  --screenshot FILE        write a PNG of the last frame
  --screenshot-every N     also write one every N frames (FILE-<frame>.png)
  --window-size WxH        the window's first size in points (default 540x960); headless, the
                           size of every screenshot
  --clock INSTANT          a scripted device clock from INSTANT, such as 2025-03-03T09:00:00+08:00,
                           moved on by each frame's step (headless); it answers as the network
                           time, and the session lines "clock +SECONDS" move it on
  --debug                  enable the keyboard test shortcuts and the session lines
                           "message NAME [TEXT]" (a platform message to the service hub)
  --help                   show this text
)";

// The outcome of parsing, with the defaults of a run without arguments. An empty string means that
// the option was not given.
struct Options {
    bool headless = false;
    bool help = false;
    int32_t frames = 120;
    // Kept apart from frames because the default of 120 cannot be told from a typed 120, and both
    // runners treat an explicit count differently from none.
    bool framesGiven = false;
    int32_t screenshotEvery = 0;
    int32_t windowWidth = 540;
    int32_t windowHeight = 960;
    std::string input;
    std::string screenshot;
    std::string save;
    std::optional<engine::ScriptedClock::Instant> clock;
    // Handed whole to GameBootstrap::Start; main still fills in its saveFile and scriptedClock
    // after parsing.
    GameStartOptions start;
};

// Walks the arguments once, left to right, so a repeated option keeps its last value. An empty
// result means that the reason has already been printed to stderr, and the caller only has to
// exit.
std::optional<Options> ParseArguments(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as it stands, even one that begins with dashes. It advances the
        // loop's own i, so the loop does not read the value again as an option.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "lanekeep: %s needs a value\n", arg.c_str());
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto number = [&](int64_t min) -> std::optional<int64_t> {
            const auto text = value();
            // value() has already reported the missing argument, so nothing more is printed here.
            if (!text) return std::nullopt;
            const auto parsed = engine::ParseLong(*text);
            // Text that does not parse and a number below the minimum share one message: with min
            // 1, both "abc" and "0" end here.
            if (!parsed || *parsed < min) {
                std::fprintf(stderr, "lanekeep: %s expects a whole number of at least %lld\n", arg.c_str(),
                             static_cast<long long>(min));
                return std::nullopt;
            }
            return parsed;
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later on the line still fails the run
            // instead of showing the help.
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--debug") {
            // Sets the game's global flag directly rather than a field of Options; main reads it
            // back when it decides whether a session may send messages.
            GameMain::debugShortcuts = true;
        } else if (arg == "--frames") {
            auto n = number(1);
            if (!n) return std::nullopt;
            // The count is parsed in 64 bits and capped before narrowing, so 3000000000 becomes
            // 2147483647 instead of wrapping to a negative number.
            o.frames = static_cast<int32_t>(std::min<int64_t>(*n, INT32_MAX));
            o.framesGiven = true;
        } else if (arg == "--screenshot-every") {
            auto n = number(1);
            if (!n) return std::nullopt;
            o.screenshotEvery = static_cast<int32_t>(std::min<int64_t>(*n, INT32_MAX));
        } else if (arg == "--window-size") {
            const auto text = value();
            if (!text) return std::nullopt;
            const size_t x = text->find('x');
            // For "540x960" the x is at index 3, giving "540" and "960". Without an x both sides
            // stay empty and the check below refuses the text.
            const auto w = x == std::string::npos ? std::nullopt : engine::ParseLong(text->substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt : engine::ParseLong(text->substr(x + 1));
            // The upper bound also keeps the casts to 32 bits below lossless.
            if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) {
                std::fprintf(stderr, "lanekeep: --window-size expects WIDTHxHEIGHT, such as 540x960\n");
                return std::nullopt;
            }
            o.windowWidth = static_cast<int32_t>(*w);
            o.windowHeight = static_cast<int32_t>(*h);
        } else if (arg == "--clock") {
            const auto text = value();
            if (!text) return std::nullopt;
            o.clock = engine::ScriptedClock::ParseInstant(*text);
            if (!o.clock) {
                std::fprintf(stderr,
                             "lanekeep: --clock expects an instant such as 2025-03-03T09:00:00+08:00\n");
                return std::nullopt;
            }
        } else if (arg == "--seed") {
            auto n = number(0);
            if (!n) return std::nullopt;
            // The minimum of 0 rules out negative seeds, so the cast keeps the value.
            o.start.seed = static_cast<uint64_t>(*n);
        } else if (arg == "--data-dir" || arg == "--content" || arg == "--language" || arg == "--input" ||
                   arg == "--screenshot" || arg == "--save") {
            auto v = value();
            if (!v) return std::nullopt;
            if (arg == "--data-dir") o.start.dataDir = *v;
            if (arg == "--content") o.start.contentDir = *v;
            if (arg == "--language") o.start.language = *v;
            if (arg == "--input") o.input = *v;
            if (arg == "--screenshot") o.screenshot = *v;
            if (arg == "--save") o.save = *v;
        } else {
            std::fprintf(stderr, "lanekeep: unknown option %s\n%s", arg.c_str(), kUsage);
            return std::nullopt;
        }
    }
    return o;
}

// Names the scripted screenshots a run ended before reaching, so that a short run loses none in silence.
void WarnShotsNotReached(const engine::InputScript& script, int32_t ran) {
    const std::vector<std::string> missed = script.ShotsNotReached(ran);
    if (missed.empty()) return;
    std::string names;
    for (const std::string& name : missed) {
        if (!names.empty()) names += ", ";
        names += name;
    }
    engine::Log::Warning("--input: the run ended after " + std::to_string(ran) + " of the session's " +
                         std::to_string(script.Length()) + " frames; screenshots not taken: " + names);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Options> options = ParseArguments(argc, argv);
    if (!options) return 2;
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    engine::Log::Info(std::string("lanekeep ") + LANEKEEP_VERSION + ", run of " +
                      engine::DateTime::Now().ToString("yyyy-MM-dd HH:mm:ss zzz"));
#ifdef LANEKEEP_HAS_SDL
    engine::SdlBackend::InstallCodecs();
    // HasDisplay is asked only when --headless is absent. The constant decides the save check, the
    // audio and the runner below.
    const bool window = !options->headless && engine::SdlBackend::HasDisplay();
#else
    const bool window = false;
#endif
    // The session is read first: its first line may name the save the game starts from.
    engine::InputScript script;
    if (!options->input.empty()) {
        std::optional<engine::InputScript> read = engine::InputScript::ReadFile(options->input);
        if (!read) return 2;
        script = std::move(*read);
    }
    // A reference into the start options, so the choice made here reaches GameBootstrap::Start
    // without another copy. The command line wins over the session's own save.
    std::string& save = options->start.saveFile;
    save = !options->save.empty() ? options->save : script.SaveFile();
    if (!options->save.empty() && !script.SaveFile().empty())
        engine::Log::Info("--save " + options->save + " stands in for the session's save " +
                          script.SaveFile());
    // A player's own game is never seeded: a save starts headless runs only.
    if (!save.empty() && window) {
        engine::Log::Error("--save: a save starts headless runs only (--headless); the game does not start");
        return 2;
    }
#ifdef LANEKEEP_HAS_SDL
    if (window) engine::SdlBackend::InstallAudio();
#endif
    engine::ScriptedClock* clock = nullptr;
    if (options->clock) {
        // Installed before the game starts, so start-up already runs under the scripted time. The
        // pointer is kept for the headless session, whose lines can move the clock.
        clock = &engine::Clocks::UseScripted(options->clock->utc, options->clock->offset);
        options->start.scriptedClock = true;
    }
    const GameStart started = GameBootstrap::Start(options->start);
    // A refused save ends the run, while missing content only earns a warning and the game goes
    // on.
    if (started == GameStart::SaveRefused) return 2;
    if (started == GameStart::ContentMissing)
        engine::Log::Warning("start-up: the game starts with missing content");
    if (!options->headless && !window) engine::Log::Info("no display: running headless");
#ifdef LANEKEEP_HAS_SDL
    if (window) {
        engine::WindowOptions shown;
        // 0 stands for no limit, so the window stays until it is closed; the default of 120 must
        // not leak in here.
        shown.frames = options->framesGiven ? options->frames : 0;
        shown.width = options->windowWidth;
        shown.height = options->windowHeight;
        shown.input = options->input.empty() ? nullptr : &script;
        shown.screenshot = options->screenshot;
        shown.screenshotEvery = options->screenshotEvery;
        const int32_t ran = engine::SdlBackend::RunWindow(shown);
        // A negative result means that the window never opened, and control then drops to the
        // headless run below.
        if (ran >= 0) {
            engine::Log::Info("ran " + std::to_string(ran) + " frames");
            WarnShotsNotReached(script, ran);
            return 0;
        }
        engine::Log::Warning("the window could not open; running headless");
    }
#endif
    engine::HeadlessOptions run;
    // A session plays to its end unless --frames says otherwise.
    run.frames = options->framesGiven || script.Length() == 0 ? options->frames : script.Length();
    run.input = options->input.empty() ? nullptr : &script;
    run.screenshot = options->screenshot;
    run.screenshotEvery = options->screenshotEvery;
    run.shotWidth = options->windowWidth;
    run.shotHeight = options->windowHeight;
    run.session.clock = clock;
    run.session.allowMessages = GameMain::debugShortcuts;
    run.session.messageTarget = SDKManager::kObjectName;
    const int32_t ran = engine::RunHeadless(run);
    engine::Log::Info("ran " + std::to_string(ran) + " frames");
    WarnShotsNotReached(script, ran);
    return 0;
}

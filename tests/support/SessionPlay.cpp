/*
 * Replays a recorded input session against the current world and returns the screenshot names it
 * passed. Setup goes from parsing to the save, the seed, the caller's hook and the first scene;
 * then each frame delivers its input and session lines, runs its shot checks, steps the world and
 * moves the clock. A missing session or unreadable save ends the run early with an empty list,
 * while other failures let it play on.
 */
#include "support/SessionPlay.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <optional>

#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "game/StartSave.h"

using namespace engine;

std::vector<std::string> PlaySession(const std::string& file, const SessionRun& run) {
    std::vector<std::string> taken;
    const std::string path = ContentRoot::Path() + "/sessions/" + file;
    const auto text = ReadWholeFile(path);
    if (!text.has_value()) {
        ADD_FAILURE() << "no session " << path;
        return taken;
    }
    // Held outside the block so that the session outlives the log capture, which covers parsing
    // alone.
    std::optional<InputScript> session;
    {
        LogCapture parse;
        session.emplace(InputScript::Parse(*text, path));
        EXPECT_EQ(parse.Count(LogLevel::Warning), 0) << "every line of " << file << " reads";
    }
    if (!session->SaveFile().empty()) {
        std::string why;
        const std::optional<StartSave> save = StartSave::Read(session->SaveFile(), why);
        if (!save.has_value()) {
            ADD_FAILURE() << why;
            return taken;
        }
        // Must come before the scene loads, or the game would start from the store's earlier
        // contents.
        save->WriteTo(PlayerPrefs::Store());
    }
    // Replaces whatever random state the fixture's setup left, so the same seed gives the same
    // draws from here on.
    Random::InitState(run.seed);
    if (run.beforeStart) run.beforeStart();
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    // The player works on a pointer to the session, which therefore has to stay alive through the
    // loop.
    InputScriptPlayer player(&*session);
    // LANEKEEP_SCAN=<shot name> checks that shot's promise before every frame, quietly, and prints the
    // frames where it holds, for placing the shot line when a change moves the battle;
    // LANEKEEP_SCAN_FROM=<frame> starts the checks there (before it the promise may not be checkable).
    const char* scan = std::getenv("LANEKEEP_SCAN");
    const char* scanFrom = std::getenv("LANEKEEP_SCAN_FROM");
    const int32_t firstScanned = scanFrom != nullptr ? std::atoi(scanFrom) : 0;
    // First frame of the stretch in which the promise currently holds, or -1 outside one. If it
    // holds before frames 120 to 124 and fails before 125, the line printed reads "120 to 124" and
    // this returns to -1.
    int32_t heldFrom = -1;
    for (int32_t frame = 0; frame < session->Length(); ++frame) {
        if (scan != nullptr && run.atShot && frame >= firstScanned) {
            ::testing::TestPartResultArray failures;
            {
                ::testing::ScopedFakeTestPartResultReporter quiet(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
                // While scanning, the check runs on every scanned frame besides its real shots, so
                // it must only look: a check that changes the game would alter the run. Its
                // failures land in the array and don't fail the test.
                run.atShot(scan);
            }
            const bool holds = failures.size() == 0;
            if (holds && heldFrom < 0) heldFrom = frame;
            if (!holds && heldFrom >= 0) {
                std::printf("%s holds before frames %d to %d\n", scan, heldFrom, frame - 1);
                heldFrom = -1;
            }
        }
        // Taken before the step, so the input belongs to the frame about to run, while shot checks
        // see the state the previous step left.
        const InputScriptPlayer::Notices notices = player.BeforeFrame();
        DeliverSessionLines(notices, run.session);
        for (const std::string& shot : notices.shots) {
            // Adds the shot's name to any failure reported inside the check.
            SCOPED_TRACE(shot);
            std::printf("%s", scan != nullptr
                                  ? ("shot " + shot + " before frame " + std::to_string(frame) + "\n").c_str()
                                  : "");
            if (run.atShot) run.atShot(shot);
            taken.push_back(shot);
        }
        world.Step();
        // Moves the clock by the same step as the world, so 60 frames at 1/60 s advance it one
        // second.
        if (run.session.clock != nullptr)
            run.session.clock->Advance(TimeSpan::FromSeconds(world.FixedStep()));
        if (run.afterStep) run.afterStep();
    }
    // A stretch still open at the last frame has had no failing frame to print it.
    if (heldFrom >= 0) std::printf("%s holds from frame %d to the end\n", scan, heldFrom);
    EXPECT_TRUE(player.Finished()) << file << " played to its end";
    return taken;
}

std::vector<std::string> PlaySession(const std::string& file, uint64_t seed,
                                     const std::function<void(const std::string&)>& atShot) {
    // The hooks left empty here are skipped, and unless the default session services carry a
    // clock, none is advanced.
    SessionRun run;
    run.seed = seed;
    run.atShot = atShot;
    return PlaySession(file, run);
}

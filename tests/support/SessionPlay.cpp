#include "support/SessionPlay.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/content/ContentRoot.h"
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
        save->WriteTo(PlayerPrefs::Store());
    }
    Random::InitState(run.seed);
    if (run.beforeStart) run.beforeStart();
    World& world = World::Current();
    world.Scenes().LoadScene(0);
    InputScriptPlayer player(&*session);
    for (int32_t frame = 0; frame < session->Length(); ++frame) {
        for (const std::string& shot : player.BeforeFrame().shots) {
            SCOPED_TRACE(shot);
            if (run.atShot) run.atShot(shot);
            taken.push_back(shot);
        }
        world.Step();
        if (run.afterStep) run.afterStep();
    }
    EXPECT_TRUE(player.Finished()) << file << " played to its end";
    return taken;
}

std::vector<std::string> PlaySession(const std::string& file, uint64_t seed,
                                     const std::function<void(const std::string&)>& atShot) {
    SessionRun run;
    run.seed = seed;
    run.atShot = atShot;
    return PlaySession(file, run);
}

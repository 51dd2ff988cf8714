/*
 * Starts the whole game from a set of options and looks at the state it ends up in. Start checks
 * the options and either prepares the world or refuses. The screens themselves come up only as the
 * world is stepped, so what a test wants them to find has to be in place before the first step.
 */
#include "game/GameBootstrap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/interface/TutorialManager.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "framework/LocalizationManager.h"
#include "support/TempFolder.h"

using namespace engine;

TEST(GameBootstrap, TheLanguageOptionWinsOverTheStoredChoiceWhenTheLoadingScreenStarts) {
    GameStartOptions options;
    options.scripted = true;
    options.language = "en";
    ASSERT_EQ(GameBootstrap::Start(options), GameStart::Ready);
    // Stored between Start and the first step, so the loading screen meets both a stored Chinese
    // (0) and the English option.
    PlayerPrefs::SetInt("UseLanguage", 0);
    World::Current().Step();
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::English);
    // The option holds for this run only and does not overwrite the stored choice. The default of
    // -1 tells a missing key from a stored 0.
    EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), 0);
}

TEST(GameBootstrap, ALanguageOtherThanZhOrEnIsLoggedAndLeavesTheStoredChoiceInCharge) {
    // Created before Start, which is where the warning is logged.
    LogCapture log;
    GameStartOptions options;
    options.scripted = true;
    options.language = "fr";
    GameBootstrap::Start(options);
    EXPECT_FALSE(LocalizationManager::runLanguage.has_value());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "--language expects zh or en"));
    PlayerPrefs::SetInt("UseLanguage", 0);
    World::Current().Step();
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::Chinese);
}

namespace {

std::string ContentFile(const std::string& relative) {
    // The environment variable overrides the content folder; without it the path is relative to
    // the working directory. The null check is needed because a path cannot be built from a null
    // pointer.
    const char* content = std::getenv("LANEKEEP_CONTENT");
    return (std::filesystem::path(content != nullptr ? content : "content") / relative).string();
}

// Runs the started game until the home screen's scene has taken over.
bool RunUntilMain() {
    World& world = World::Current();
    // At most 600 frames, so a start that gets stuck fails the test instead of hanging it.
    for (int frame = 0; frame < 600; ++frame) {
        world.Step();
        const Scene* active = world.Scenes().ActiveScene();
        if (active != nullptr && active->Name() == "Main") return true;
    }
    return false;
}

}  // namespace

TEST(GameBootstrap, AGameStartedOnTheLevelOneSaveHasItsTutorialBehindIt) {
    GameStartOptions options;
    options.scripted = true;
    options.saveFile = ContentFile("sessions/saves/level-1.json");
    ASSERT_EQ(GameBootstrap::Start(options), GameStart::Ready);
    ASSERT_TRUE(RunUntilMain());
    EXPECT_EQ(PlayerDate::mPlayLevel, 1);
    EXPECT_EQ(TutorialManager::m_Instance()->mCurtTutorialStep, 12);
    EXPECT_FALSE(TutorialManager::m_Instance()->isTutorial);
}

TEST(GameBootstrap, AGameStartedOnASaveFindsTheLevelItNames) {
    TempFolder folder;
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before Start reads it.
    std::ofstream(folder.File("level-4.json"))
        << R"({"playLevelData": {"playLevel": 4}, "TutorialStepDate": {"TutorialStep": 12}})";
    GameStartOptions options;
    options.scripted = true;
    options.saveFile = folder.File("level-4.json");
    ASSERT_EQ(GameBootstrap::Start(options), GameStart::Ready);
    ASSERT_TRUE(RunUntilMain());
    EXPECT_EQ(PlayerDate::mPlayLevel, 4);
}

TEST(GameBootstrap, ASaveThatIsNoObjectOfPreferencesStartsNothing) {
    LogCapture log;
    TempFolder folder;
    std::ofstream(folder.File("list.json")) << "[1, 2]";
    GameStartOptions options;
    options.scripted = true;
    options.saveFile = folder.File("list.json");
    EXPECT_EQ(GameBootstrap::Start(options), GameStart::SaveRefused);
    EXPECT_TRUE(log.Has(LogLevel::Error, "not a JSON object of preference keys; the game does not start"));
    // No scene is registered either, which shows that the refusal came before the game was set up.
    EXPECT_EQ(World::Current().Scenes().SceneCountInBuildSettings(), 0);
}

TEST(GameBootstrap, ASaveNeverSeedsAFolderThatHoldsAStore) {
    LogCapture log;
    TempFolder folder;
    // The content is plain text and no database, and the folder still counts as holding a store.
    std::ofstream(folder.File("prefs.db")) << "a player's game";
    GameStartOptions options;
    options.dataDir = folder.String();
    options.saveFile = ContentFile("sessions/saves/level-1.json");
    EXPECT_EQ(GameBootstrap::Start(options), GameStart::SaveRefused);
    EXPECT_TRUE(log.Has(LogLevel::Error, "already holds a store (prefs.db)"));
    // A refusal must also leave the existing file as it was, so its text is read back.
    std::ifstream kept(folder.File("prefs.db"));
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "a player's game");
}

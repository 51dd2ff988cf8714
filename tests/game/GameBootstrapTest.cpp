#include "game/GameBootstrap.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/World.h"
#include "framework/LocalizationManager.h"

using namespace engine;

TEST(GameBootstrap, TheLanguageOptionWinsOverTheStoredChoiceWhenTheLoadingScreenStarts) {
    GameStartOptions options;
    options.scripted = true;
    options.language = "en";
    ASSERT_TRUE(GameBootstrap::Start(options));
    PlayerPrefs::SetInt("UseLanguage", 0);
    World::Current().Step();
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::English);
    EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), 0);
}

TEST(GameBootstrap, ALanguageOtherThanZhOrEnIsLoggedAndLeavesTheStoredChoiceInCharge) {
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

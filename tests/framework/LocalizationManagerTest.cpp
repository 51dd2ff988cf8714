/*
 * Tests how a text table is parsed and how the language is chosen, stored and switched. InIt picks
 * the language in a fixed order: runLanguage if set, then the stored "UseLanguage" value, then the
 * device language, which it also stores. It loads the matching table into dict, where GetValue
 * finds its texts. The manager is one shared instance and stored preferences outlive a call, so
 * the loops reset what the previous case left behind.
 */
#include "framework/LocalizationManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"

#include "engine/platform/Application.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

class LocalizationTest : public HeadlessWorld {};

}  // namespace

TEST(LocalizationTable, ReadsKeyValueLinesByTheTableRules) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> expected;
    };
    // Text after a second equals sign is dropped, an empty value is still an entry, and blank
    // lines and the carriage return are skipped, while spaces and letter case are kept.
    const Case cases[] = {
        {"a=b=c\n", {{"a", "b"}}},
        {"k=\n", {{"k", ""}}},
        {"x=1\n\ny=2", {{"x", "1"}, {"y", "2"}}},
        {"Case=1\ncase=2\n", {{"Case", "1"}, {"case", "2"}}},
        {" spaced = kept \n", {{" spaced ", " kept "}}},
        {"crlf=value\r\nnext=two\r\n", {{"crlf", "value"}, {"next", "two"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalizationManager::ParseTable(c.text), c.expected) << c.text;
}

TEST(LocalizationTable, SkipsBrokenLinesAndKeepsTheFirstOfARepeatedKey) {
    LogCapture log;
    const auto table = LocalizationManager::ParseTable("good=1\nno equals sign\ngood=2\n");
    // The later "good=2" loses, so the order of lines in a table matters.
    EXPECT_EQ(table, (std::map<std::string, std::string>{{"good", "1"}}));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no equals sign"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "repeated key 'good'"));
}

TEST_F(LocalizationTest, AFirstStartFollowsTheDeviceLanguageAndStoresTheChoice) {
    struct Case {
        SystemLanguage device;
        UseLanguage expected;
        int32_t stored;
    };
    const Case cases[] = {{SystemLanguage::ChineseTraditional, UseLanguage::Chinese, 0},
                          {SystemLanguage::ChineseSimplified, UseLanguage::Chinese, 0},
                          {SystemLanguage::French, UseLanguage::English, 1},
                          {SystemLanguage::English, UseLanguage::English, 1}};
    for (const Case& c : cases) {
        // InIt stores its choice, so without this the second case would read the first one's value
        // instead of the device.
        PlayerPrefs::DeleteAll();
        Device().SetLanguage(c.device);
        LocalizationManager::m_Instance()->InIt();
        EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, c.expected);
        // The default of -1 stands for neither language, so a missing value would show.
        EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), c.stored);
    }
}

TEST_F(LocalizationTest, AStoredChoiceWinsOverTheDeviceLanguage) {
    Device().SetLanguage(SystemLanguage::ChineseSimplified);
    PlayerPrefs::SetInt("UseLanguage", 1);
    LocalizationManager::m_Instance()->InIt();
    EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, UseLanguage::English);
}

TEST_F(LocalizationTest, TheShippedTablesHaveTheSameKeysInBothLanguages) {
    LocalizationManager* l = LocalizationManager::m_Instance();
    PlayerPrefs::SetInt("UseLanguage", 0);
    l->InIt();
    // A copy, since the second InIt below replaces the contents of dict.
    const auto chinese = l->dict;
    PlayerPrefs::SetInt("UseLanguage", 1);
    l->InIt();
    const auto english = l->dict;
    // Two empty tables would pass the comparison below.
    ASSERT_FALSE(chinese.empty());
    for (const auto& [key, value] : chinese) {
        EXPECT_TRUE(english.count(key)) << "English lacks " << key;
        EXPECT_EQ(value.find('\r'), std::string::npos) << key;
    }
    // Equal sizes together with the loop above rule out keys that English has and Chinese lacks.
    EXPECT_EQ(chinese.size(), english.size());
    EXPECT_EQ(l->GetValue("no such key"), "");
}

TEST_F(LocalizationTest, SwitchingReloadsTheTableAndStoresOnlyAChange) {
    LocalizationManager* l = LocalizationManager::m_Instance();
    Device().SetLanguage(SystemLanguage::English);
    l->InIt();
    // Emptied by hand so that a reload can be told from a table that was merely left in place.
    l->dict.clear();
    l->OnclickChinaEnglish(UseLanguage::English);
    EXPECT_TRUE(l->IsUpadeLanguage);
    EXPECT_FALSE(l->dict.empty()) << "the table is reloaded even without a change";
    EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), 1);
    l->OnclickChinaEnglish(UseLanguage::Chinese);
    EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), 0);
    EXPECT_EQ(l->useLanguage, UseLanguage::Chinese);
}

TEST_F(LocalizationTest, AnEmptyOrUnreadableTableIsOneWarningAndEmptyTexts) {
    struct Case {
        const char* name;
        UseLanguage language;
        // Makes the table's file under resources/language.
        void (*make)(const std::filesystem::path& folder);
        const char* words;
    };
    const Case cases[] = {
        {"an empty file", UseLanguage::English,
         [](const std::filesystem::path& folder) { std::ofstream(folder / "English.txt").flush(); },
         "holds no texts"},
        {"blank lines only", UseLanguage::English,
         [](const std::filesystem::path& folder) { std::ofstream(folder / "English.txt") << "\n\r\n\n"; },
         "holds no texts"},
        {"a folder in its place", UseLanguage::Chinese,
         [](const std::filesystem::path& folder) {
             std::filesystem::create_directory(folder / "Chinese.txt");
         },
         "it is a folder"},
    };
    // Kept so that the shared content root can be put back after InIt has read from the temporary
    // one.
    const std::string shipped = ContentRoot::Path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path root = std::filesystem::path(DataDir()) / "content";
        // Removes the file the previous case made, so the folder starts empty.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "resources" / "language");
        c.make(root / "resources" / "language");
        ContentRoot::Set(root.string());
        // Created anew for each case so that the count of 1 covers this InIt alone.
        LogCapture log;
        // The stored value steers InIt to the table that was just made; the other language has no
        // file here.
        PlayerPrefs::SetInt("UseLanguage", c.language == UseLanguage::Chinese ? 0 : 1);
        LocalizationManager::m_Instance()->InIt();
        ContentRoot::Set(shipped);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.words));
        EXPECT_EQ(LocalizationManager::m_Instance()->GetValue("Start"), "");
    }
}

TEST_F(LocalizationTest, TheRunsLanguageWinsOverTheStoredChoiceAndLeavesItAsItIs) {
    struct Case {
        int32_t stored;  // -1: no stored choice
        UseLanguage run;
    };
    const Case cases[] = {{0, UseLanguage::English},
                          {1, UseLanguage::Chinese},
                          {-1, UseLanguage::English},
                          {-1, UseLanguage::Chinese},
                          {1, UseLanguage::English}};
    // With a Chinese device, the case that stores nothing and runs in English shows that the run's
    // language beats the device too.
    Device().SetLanguage(SystemLanguage::ChineseSimplified);
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.stored >= 0) PlayerPrefs::SetInt("UseLanguage", c.stored);
        LocalizationManager::runLanguage = c.run;
        LocalizationManager::m_Instance()->InIt();
        EXPECT_EQ(LocalizationManager::m_Instance()->useLanguage, c.run) << c.stored;
        // With nothing stored, InIt must not write the run's language either, or it would become
        // the choice for later starts.
        EXPECT_EQ(PlayerPrefs::HasKey("UseLanguage"), c.stored >= 0) << c.stored;
        EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), c.stored);
    }
}

TEST_F(LocalizationTest, SwitchingInTheGameEndsTheRunsLanguageAndStoresThePlayersChoice) {
    LocalizationManager* l = LocalizationManager::m_Instance();
    for (UseLanguage chosen : {UseLanguage::Chinese, UseLanguage::English}) {
        // The stored value and the run's language differ on purpose. Choosing Chinese then equals
        // the language already in use, yet it still has to be stored as 0.
        PlayerPrefs::SetInt("UseLanguage", 1);
        LocalizationManager::runLanguage = UseLanguage::Chinese;
        l->InIt();
        l->OnclickChinaEnglish(chosen);
        EXPECT_FALSE(LocalizationManager::runLanguage.has_value());
        EXPECT_EQ(l->useLanguage, chosen);
        EXPECT_EQ(PlayerPrefs::GetInt("UseLanguage", -1), chosen == UseLanguage::English ? 1 : 0);
        // runLanguage is unset by now, so this InIt takes the value just stored.
        l->InIt();
        EXPECT_EQ(l->useLanguage, chosen) << "a later reload keeps the player's choice";
    }
}

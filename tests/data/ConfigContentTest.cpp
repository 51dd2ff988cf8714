// The shipped tables: the configuration bundle "multi/config" and the level table LevelAttackConfig0.
// Every asset the code asks for must be there, in the format its reader expects, and the level table
// must give the battle what it relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/CoinUnit.h"
#include "data/ArmyManager.h"
#include "data/GameIconArmyInfo.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "data/SkinConfigManager.h"
#include "data/TaskInfo.h"
#include "engine/content/AssetBundle.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/StringUtil.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

// Lines of a CR LF text, empty ones dropped.
std::vector<std::string> Lines(const std::string& text) {
    // The separator is the full CR LF pair. A table saved with bare LF would come back as one long
    // line and fail the line counts, while a line break at the end adds no extra line.
    return engine::Split(text, "\r\n", engine::SplitOptions::RemoveEmptyEntries);
}

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so missing content is
        // reported once here instead of through failed lookups.
        ASSERT_TRUE(engine::ContentRoot::Locate());
        engine::PlayerPrefs::Use(nullptr);
    }
};

TEST_F(ShippedTables, TheConfigBundleHoldsEveryAssetTheCodeAsksFor) {
    // Created before the bundle is opened, so warnings from opening it are counted too.
    LogCapture log;
    auto bundle = engine::AssetBundle::LoadFromFile("multi/config");
    ASSERT_NE(bundle, nullptr);
    // Each name is looked up twice, directly in the bundle and through ArmyManager's loader, so a
    // failure shows whether the asset or the loader is at fault. The asset type matters as well:
    // these four must be data assets and the next four text assets.
    for (const char* name : {"ArmyInfoConfig", "MonsterInfoConfig", "BossInfoConfig", "SkinInfoConfig"}) {
        EXPECT_NE(bundle->Find<engine::DataAsset>(name), nullptr) << name;
        EXPECT_NE(ArmyManager::LoadConfigData(name), nullptr) << name;
    }
    for (const char* name : {"datainfo", "TaskConfig", "EnTaskConfig", "GameIconArmyConfig"}) {
        EXPECT_NE(bundle->Find<engine::TextAsset>(name), nullptr) << name;
        EXPECT_TRUE(ArmyManager::LoadConfigText(name).has_value()) << name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(ShippedTables, UnitAndMonsterRowsStandAtTheirArmyType) {
    LogCapture log;
    ArmyManager* tables = ArmyManager::m_Instance();
    ASSERT_TRUE(tables->Init({}));
    // The player's units and the monsters share one row format, so the same rules run over both
    // tables.
    for (auto* config : {tables->mArmyInfoConfig.get(), tables->mMonsterInfoConfig.get()}) {
        ASSERT_NE(config, nullptr);
        ASSERT_EQ(config->armyList.size(), 4u);
        for (size_t id = 0; id < 4; ++id) {
            const ArmyInfo& row = *config->armyList[id];
            SCOPED_TRACE(row.Name);
            // A row's position must equal its ID, so looking up by army type and looking up by
            // index give the same row.
            EXPECT_EQ(row.ID, static_cast<int32_t>(id));
            EXPECT_GT(row.Price, 0);
            EXPECT_GT(row.attack, 0.0f);
            EXPECT_GT(row.MaxHp, 0.0f);
            EXPECT_GT(row.AttackRange, 0.0f);
            // The ray has to reach at least as far as the attack: a range of 2 with a ray of 1.5
            // fails.
            EXPECT_GE(row.AttackRayDistance, row.AttackRange);
            EXPECT_GT(row.MoveSpeed, 0.0f);
            EXPECT_GT(row.MaskTime, 0.0f);
            EXPECT_GE(row.CreatHaveCount, 1);
            EXPECT_GE(row.TargetCount, 1);
        }
    }
    // Checked fatally before the pointer is used. The asset has rows for the boss types 0 to 2
    // only.
    ASSERT_NE(tables->mBossInfoConfig, nullptr);
    ASSERT_EQ(tables->mBossInfoConfig->BossCountList.size(), 3u);
    for (int32_t type = 0; type < 3; ++type) {
        const auto boss = tables->GetBossInfo(type);
        EXPECT_EQ(boss->BossID, type);
        EXPECT_GT(boss->BossMoveSpeed, 0.0f);
        EXPECT_GT(boss->BossAttackRange, 0);
        EXPECT_GE(boss->BossTargetCount, 1);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(ShippedTables, TheBossAssetCarriesEighteenEventsAndTheFourMissionSeeds) {
    ArmyManager* tables = ArmyManager::m_Instance();
    tables->Init({});
    const auto& events = tables->mBossInfoConfig->EventDateList;
    ASSERT_EQ(events.size(), 18u);
    for (size_t i = 0; i < events.size(); ++i) {
        // The events are kept as raw JSON, so their keys are checked one by one. The fallback -1
        // can never equal an id that counts from 1, which turns a missing key into an ordinary
        // failure.
        EXPECT_EQ(events[i].value("EventId", -1), static_cast<int32_t>(i + 1));
        for (const char* text :
             {"EventDescribe", "EventLogicOne", "EventLogicTwo", "resultFeedbackOne", "resultFeedbackTwo",
              "resultFeedbackThree", "resultFeedbackFore", "EventNum"}) {
            // The key must be tested first: indexing a constant JSON object with an absent key is
            // undefined behaviour.
            EXPECT_TRUE(events[i].contains(text) && events[i][text].is_string()) << i << " " << text;
        }
        EXPECT_TRUE(events[i]["Is_odds"].is_boolean()) << i;
    }
    const auto& missions = tables->mBossInfoConfig->levelDateList;
    ASSERT_EQ(missions.size(), 4u);
    for (size_t i = 0; i < missions.size(); ++i) {
        EXPECT_EQ(missions[i].value("LevelId", -1), static_cast<int32_t>(i + 1));
        // Each of the four missions starts with a count of 1, and a missing count reads as -1 and
        // fails.
        EXPECT_EQ(missions[i].value("levelCount", -1), 1);
        EXPECT_TRUE(missions[i]["LevelName"].is_string());
    }
}

TEST_F(ShippedTables, TheSkinTableHasNineSkinsOnEachOfTheFourPages) {
    LogCapture log;
    SkinConfigManager* skins = SkinConfigManager::m_Instance();
    ASSERT_TRUE(skins->Init({}));
    ASSERT_NE(skins->_skinConfig, nullptr);
    // Four pages of nine skins make 36. The total is checked as well as the pages, so a skin filed
    // under a fifth page would be noticed.
    EXPECT_EQ(skins->_skinConfig->SkinCount(), 36);
    for (int32_t page = 0; page < 4; ++page) {
        EXPECT_EQ(skins->GetMaxCount(page), 9) << page;
        for (const SkinInfo& skin : skins->GetSkins(page))
            EXPECT_FALSE(skin.Skins.empty()) << skin.Name;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

TEST_F(ShippedTables, TheTaskTablesHoldFifteenRowsInIdOrderInBothLanguages) {
    for (const char* name : {"TaskConfig", "EnTaskConfig"}) {
        SCOPED_TRACE(name);
        const auto text = ArmyManager::LoadConfigText(name);
        ASSERT_TRUE(text.has_value());
        const std::vector<std::string> lines = Lines(*text);
        // One heading line and fifteen tasks. The loop below starts at 1 to pass over the heading,
        // so the first task line carries id 0.
        ASSERT_EQ(lines.size(), 16u);
        LogCapture log;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> fields = engine::Split(lines[i], '|');
            ASSERT_GE(fields.size(), 4u) << lines[i];
            EXPECT_EQ(fields[0], std::to_string(i - 1));
            // Built only for its checks: TaskInfo reads the numbers out of the text fields, and
            // the captured log shows whether that raised a warning.
            TaskInfo task(static_cast<int32_t>(i - 1), fields[1], fields[2], fields[3]);
            EXPECT_GT(task.MaxCount, 0) << lines[i];
            EXPECT_FALSE(task.Name.empty());
            // For tasks 3 and 4 the lower count must lie strictly below the upper one, leaving a
            // range of at least two values.
            if (i - 1 == 3 || i - 1 == 4) {
                EXPECT_LT(task.MinCount, task.MaxCount);
            }
        }
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

TEST_F(ShippedTables, EveryUnitDescriptionLineHasItsThreePairs) {
    const auto text = ArmyManager::LoadConfigText("GameIconArmyConfig");
    ASSERT_TRUE(text.has_value());
    const std::vector<std::string> lines = Lines(*text);
    ASSERT_GE(lines.size(), 4u);
    // Each level step needs a line for all three army types. With 13 lines, 12 remain after the
    // heading, which makes four complete steps.
    EXPECT_EQ((lines.size() - 1) % 3, 0u);
    // Line k describes army type (k - 1) mod 3 (sword, archer, mage) at level step (k - 1) / 3.
    std::set<std::pair<int32_t, int32_t>> described;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = engine::Split(lines[i], '|');
        // Field 0 is followed by six fields that form three pairs, so seven is the least a line
        // can have.
        ASSERT_GE(fields.size(), 7u) << lines[i];
        for (size_t f = 1; f <= 6; ++f) {
            EXPECT_FALSE(fields[f].empty()) << lines[i];
        }
        const GameIconArmyInfo row(fields[1] + ":" + fields[2], fields[3] + ":" + fields[4],
                                   fields[5] + ":" + fields[6], static_cast<ArmyType>((i - 1) % 3),
                                   static_cast<int32_t>((i - 1) / 3));
        described.emplace(static_cast<int32_t>(row.ArmyType()), row.LevelId());
    }
    // A set drops repeats, so equal sizes prove that no two lines describe the same type at the
    // same step.
    EXPECT_EQ(described.size(), lines.size() - 1);
}

TEST_F(ShippedTables, TheEconomyTableHasItsTenLines) {
    auto text = ArmyManager::LoadConfigText("datainfo");
    ASSERT_TRUE(text.has_value());
    // Carriage returns are removed and the text is split at LF with empty lines kept. A line's
    // position has meaning in this table, and dropping a blank line would shift the ones after it.
    text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
    const std::vector<std::string> lines = engine::Split(*text, '\n');
    ASSERT_GE(lines.size(), 11u);
    for (size_t i = 1; i <= 10; ++i) {
        const std::vector<std::string> fields = engine::Split(lines[i], ',');
        ASSERT_GT(fields.size(), 2u) << i;
        // The first two columns are not values, and the check above makes sure that at least one
        // column follows them.
        const std::vector<std::string> values(fields.begin() + 2, fields.end());
        const bool names = i >= 6 && i <= 9;
        if (i == 1) {
            EXPECT_EQ(values.size(), 4u);
        }
        if (names) {
            EXPECT_EQ(values.size(), 10u) << i;  // one name per 15 army levels, up to 150
            continue;
        }
        for (const std::string& value : values)
            EXPECT_TRUE(CoinUnit::IsAllNumInStr(value)) << i << ": " << value;
    }
}

// Adds the parsed level table and the unit tables to the shared setup, so the tests below read
// finished rows and do not parse text themselves.
class ShippedLevelTable : public ShippedTables {
protected:
    void SetUp() override {
        // Runs first because the content root must be known before a table can be loaded.
        ShippedTables::SetUp();
        LogCapture log;
        // The identifier lives in a singleton and decides which table UpdateConfigInfo reads, so
        // it is set before that call.
        levels_->mLevelAttackConfigId = "0";
        levels_->UpdateConfigInfo();
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << "every row parses";
        ArmyManager::m_Instance()->Init({});
    }

    const std::vector<std::shared_ptr<LevelAttack>>& Rows() const { return levels_->mLevelCountList; }

    LevelMessage* levels_ = LevelMessage::m_Instance();
};

TEST_F(ShippedLevelTable, HasAtLeastSixtyLevelsNumberedInOrder) {
    ASSERT_GE(Rows().size(), 60u);
    // Loading also publishes the number of levels to PlayerDate, and the two must agree.
    EXPECT_EQ(PlayerDate::mMaxLevelInfo, static_cast<int32_t>(Rows().size()));
    for (size_t i = 0; i < Rows().size(); ++i)
        EXPECT_EQ(Rows()[i]->LevelID, static_cast<int32_t>(i + 1));
}

TEST_F(ShippedLevelTable, UsesEveryBattleTypeAndPutsABossOnEveryBossMark) {
    std::set<LevelAttackType> types;
    for (const auto& row : Rows()) {
        types.insert(row->type);
        const bool bossMark = row->LevelID % 10 == 0;
        // Works both ways: levels 10, 20 and so on must be boss battles, and no other level may be
        // one.
        EXPECT_EQ(row->type == LevelAttackType::LevelBoss, bossMark) << row->LevelID;
    }
    // A set counts each type once, so eight means that none of the battle types is left without a
    // level.
    EXPECT_EQ(types.size(), 8u);
    EXPECT_EQ(Rows()[0]->type, LevelAttackType::LevelAttack) << "the tutorial battle";
    EXPECT_EQ(Rows()[1]->type, LevelAttackType::LevelAwave) << "the wave opening of level 2";
    EXPECT_EQ(Rows()[2]->type, LevelAttackType::LevelAwave) << "the wave opening of level 3";
}

TEST_F(ShippedLevelTable, EveryMonsterAndSpecialArmyIsAKindTheTablesHave) {
    ArmyManager* tables = ArmyManager::m_Instance();
    // The type serves as an index into this table, so its size is the upper bound. The cast keeps
    // the comparison between signed numbers, where a negative type is still seen as negative.
    const auto monsterRows = static_cast<int32_t>(tables->mMonsterInfoConfig->armyList.size());
    auto check = [&](const std::vector<std::shared_ptr<MonsterLV>>& list, int32_t level) {
        for (const auto& monster : list) {
            const auto type = static_cast<int32_t>(monster->monsterType);
            EXPECT_TRUE(type >= 0 && type < monsterRows) << "level " << level << " monster " << type;
        }
    };
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row->LevelID);
        // A level can hold monsters in three places: its purchase list, its opening wave and the
        // lists inside its waves. The same rule covers them all.
        check(row->monsterLVList, row->LevelID);
        check(row->awaveTypeList, row->LevelID);
        for (const auto& wave : row->wavesMonsterList)
            check(wave->monsterInfoList, row->LevelID);
        for (const auto& army : row->speArmyList) {
            // Narrower than the monster rule: type 3 has a row in the tables but may not lead a
            // special army.
            EXPECT_TRUE(army->mModeId >= 0 && army->mModeId <= 2) << "leaders are swords, archers or mages";
            EXPECT_GT(army->mShowUpTime, 0.0f);
        }
    }
}

TEST_F(ShippedLevelTable, EveryLevelGivesItsBattleTypeTheListsItReads) {
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row->LevelID);
        EXPECT_GT(row->armyGoldCount, 0);
        EXPECT_GT(row->monsterGoldCount, 0);
        EXPECT_GT(row->attackWaiteTime, 0.0f);
        // Zero is allowed for both limits, unlike the waiting time above, which must be positive.
        EXPECT_GE(row->limitTime, 0.0f);
        EXPECT_GE(row->bossLimitTime, 0.0f);
        switch (row->type) {
            case LevelAttackType::LevelDefemd:
                // Fatal on a wrong count. Each of the five waves must then bring at least one
                // monster.
                ASSERT_EQ(row->wavesMonsterList.size(), 5u);
                for (const auto& wave : row->wavesMonsterList)
                    EXPECT_FALSE(wave->monsterInfoList.empty());
                break;
            case LevelAttackType::LevelAwave:
                EXPECT_FALSE(row->awaveTypeList.empty());
                break;
            // Boss levels are not required to fill any of the lists.
            case LevelAttackType::LevelBoss:
                break;
            default:
                EXPECT_FALSE(row->monsterLVList.empty()) << "the enemy's purchase cycle";
                break;
        }
        // A limit of zero passes without further checks, but one that is set must exceed 120: a
        // value of 90 would fail.
        if (row->limitTime > 0.0f) {
            EXPECT_GT(row->limitTime, 120.0f) << "a time limit leaves time to win";
        }
    }
}

TEST_F(ShippedLevelTable, RampsGoldAndMonsterCountsSteadily) {
    // Levels of different types alternate, so a monster count is compared with the last level of
    // the same type, not with the level just before.
    std::map<LevelAttackType, size_t> lastCount;
    const LevelAttack* previous = nullptr;
    for (const auto& row : Rows()) {
        SCOPED_TRACE(row->LevelID);
        if (previous != nullptr) {
            EXPECT_GE(row->armyGoldCount, previous->armyGoldCount);
            EXPECT_GE(row->monsterGoldCount, previous->monsterGoldCount);
            // Gold may stay level or rise by up to 100 per level: after 400, both 400 and 500 pass
            // but 501 does not.
            EXPECT_LE(row->armyGoldCount - previous->armyGoldCount, 100);
        }
        // Adds up the three places where monsters can be listed, so one number fits levels of any
        // type.
        size_t count = row->monsterLVList.size() + row->awaveTypeList.size();
        for (const auto& wave : row->wavesMonsterList)
            count += wave->monsterInfoList.size();
        // Boss levels are left out because their lists may be empty, and the first level of a type
        // has nothing to be compared with. After a count of 10, the next level of that type may
        // have 10 to 22.
        if (row->type != LevelAttackType::LevelBoss && lastCount.count(row->type) != 0) {
            EXPECT_GE(count, lastCount[row->type])
                << "no level brings fewer monsters than the last of its type";
            EXPECT_LE(count, lastCount[row->type] + 12) << "and no level jumps far ahead of it";
        }
        lastCount[row->type] = count;
        // A plain pointer is enough here, since the table keeps its rows alive during the loop.
        previous = row.get();
    }
}

}  // namespace

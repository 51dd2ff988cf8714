/*
 * Checks how the level table is read from text and how the current level is looked up in it.
 * ParseTable turns rows into level records and leaves out those that break the format, and
 * IntiLevelInfo makes the result the table in use. After that, loadLevel copies the rows of one
 * level into the manager's fields, while the getters answer from PlayerDate::mPlayLevel without
 * needing loadLevel. Levels past the end wrap back to the start. The last tests cover choosing a
 * table by its identifier.
 */
#include "data/LevelMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/PlayerDate.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

const std::string kHeader = "LevelID,type,wait,limit,bossLimit,armyGold,monsterGold,tips,monsters\r\n";

std::shared_ptr<LevelAttackConfig> Parse(const std::string& rows) {
    return LevelMessage::ParseTable(kHeader + rows, "TestTable");
}

// Keeps the order of the list and does not filter, so out-of-range kinds stay visible.
std::vector<int32_t> Types(const std::vector<std::shared_ptr<MonsterLV>>& list) {
    std::vector<int32_t> types;
    for (const auto& monster : list)
        types.push_back(static_cast<int32_t>(monster->monsterType));
    return types;
}

TEST(LevelTableParsing, AHeaderAloneGivesAnEmptyTable) {
    LevelMessage* levels = LevelMessage::m_Instance();
    // A value other than zero, so the check below proves that loading an empty table resets it.
    PlayerDate::mMaxLevelInfo = 12;
    levels->IntiLevelInfo(LevelMessage::ParseTable(kHeader, "TestTable"));
    EXPECT_TRUE(levels->mLevelCountList.empty());
    EXPECT_EQ(PlayerDate::mMaxLevelInfo, 0);
    EXPECT_TRUE(LevelMessage::ParseTable("", "TestTable")->LevelCountList.empty());
}

TEST(LevelTableParsing, ReadsTheFixedFieldsOfARow) {
    auto table = Parse("7,4,30.5,240,180,600,900,1_0_1_0,0_0\r\n");
    ASSERT_EQ(table->LevelCountList.size(), 1u);
    const LevelAttack& row = *table->LevelCountList[0];
    EXPECT_EQ(row.LevelID, 7);
    EXPECT_EQ(row.type, LevelAttackType::LevelElite);
    // The table keeps the wait as written; it is halved only when loadLevel copies it.
    EXPECT_FLOAT_EQ(row.attackWaiteTime, 30.5f);
    EXPECT_FLOAT_EQ(row.limitTime, 240.0f);
    EXPECT_FLOAT_EQ(row.bossLimitTime, 180.0f);
    EXPECT_EQ(row.armyGoldCount, 600);
    EXPECT_EQ(row.monsterGoldCount, 900);
    EXPECT_EQ(row.restraintTips, (std::array<int32_t, 4>{1, 0, 1, 0}));
}

TEST(LevelTableParsing, ADefenceRowAlwaysHasFiveWavesAndIgnoresOtherFirstNumbers) {
    auto table =
        Parse("1,1,10,0,0,100,100,0_0_0_0\r\n2,1,10,0,0,100,100,0_0_0_0,0_1,4_2,4_0,7_1,10_1_2_30\r\n");
    ASSERT_EQ(table->LevelCountList.size(), 2u);
    const LevelAttack& empty = *table->LevelCountList[0];
    // Five waves exist even when the row lists no monsters, so code that indexes them needs no
    // special case.
    ASSERT_EQ(empty.wavesMonsterList.size(), 5u);
    for (const auto& wave : empty.wavesMonsterList)
        EXPECT_TRUE(wave->monsterInfoList.empty());

    const LevelAttack& row = *table->LevelCountList[1];
    ASSERT_EQ(row.wavesMonsterList.size(), 5u);
    EXPECT_EQ(Types(row.wavesMonsterList[0]->monsterInfoList), (std::vector<int32_t>{1}));
    EXPECT_EQ(Types(row.wavesMonsterList[4]->monsterInfoList), (std::vector<int32_t>{2, 0}));
    for (size_t wave = 1; wave < 4; ++wave)
        EXPECT_TRUE(row.wavesMonsterList[wave]->monsterInfoList.empty());
    EXPECT_TRUE(row.monsterLVList.empty());
    ASSERT_EQ(row.speArmyList.size(), 1u);
    EXPECT_EQ(row.speArmyList[0]->mModeId, 1);
}

TEST(LevelTableParsing, AnAttackEntryOfTenAlsoAddsASpecialArmy) {
    // In an attack row the first number does not choose a wave. 10_2_3_4.5 counts twice: as a
    // monster of kind 2, and as a special army with mode 2, skill level 3 and a show-up time of
    // 4.5.
    auto table = Parse("3,0,10,0,0,100,100,0_0_0_0,0_1,10_2_3_4.5\r\n");
    ASSERT_EQ(table->LevelCountList.size(), 1u);
    const LevelAttack& row = *table->LevelCountList[0];
    EXPECT_EQ(Types(row.monsterLVList), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(row.wavesMonsterList.empty());
    ASSERT_EQ(row.speArmyList.size(), 1u);
    EXPECT_EQ(row.speArmyList[0]->mModeId, 2);
    EXPECT_EQ(row.speArmyList[0]->mSkillLevel, 3);
    EXPECT_FLOAT_EQ(row.speArmyList[0]->mShowUpTime, 4.5f);
}

TEST(LevelTableParsing, AWaveRowFillsTheWaveList) {
    // A row of type 2 puts its monsters in awaveTypeList, again by the second number only.
    auto table = Parse("2,2,10,0,0,100,100,0_0_0_0,0_0,5_1,0_2\r\n");
    const LevelAttack& row = *table->LevelCountList.at(0);
    EXPECT_EQ(Types(row.awaveTypeList), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(row.monsterLVList.empty());
}

TEST(LevelTableParsing, TwoCommasInARowMakeNoEmptyField) {
    // Empty fields are skipped, not read as zero, so what follows moves one column to the left:
    // the type is 0 and the wait is 12. A blank cell therefore cannot stand for a default value.
    auto table = Parse("5,,0,12,0,0,300,200,0_1_0_0,,0_1\r\n");
    const LevelAttack& row = *table->LevelCountList.at(0);
    EXPECT_EQ(row.type, LevelAttackType::LevelAttack);
    EXPECT_FLOAT_EQ(row.attackWaiteTime, 12.0f);
    EXPECT_EQ(row.armyGoldCount, 300);
    EXPECT_EQ(Types(row.monsterLVList), (std::vector<int32_t>{1}));
}

TEST(LevelTableParsing, EmptyLinesAndPlainLineEndsAreRead) {
    // Mixes both kinds of line end, has blank lines at the start and between the rows, and ends
    // without a line break, so the last row must be read without one.
    auto table = Parse("\r\n1,0,10,0,0,100,100,0_0_0_0,0_0\n\n2,0,10,0,0,100,100,0_0_0_0,0_1");
    ASSERT_EQ(table->LevelCountList.size(), 2u);
    EXPECT_EQ(table->LevelCountList[1]->LevelID, 2);
}

TEST(LevelTableParsing, RowsThatBreakTheFormatAreLeftOutWithTheTableAndLine) {
    struct BadRow {
        std::string text;
        std::string reason;
    };
    // Each text breaks one rule: too few fields, a number with trailing letters, nan, tips that
    // are not four numbers, an entry with a single part, a special army without its time, or a
    // type outside the known range.
    const std::vector<BadRow> cases = {
        {"9,0,10,0,0,100,100", "fields"},
        {"9,zero,10,0,0,100,100,0_0_0_0,0_1", "not a number"},
        {"9,0,ten,0,0,100,100,0_0_0_0,0_1", "not a number"},
        {"9,0,10,0,0,100,1e9x,0_0_0_0,0_1", "not a number"},
        {"9,0,10,nan,0,100,100,0_0_0_0,0_1", "not a number"},
        {"9,0,10,0,0,100,100,1_0_1", "restraintTips"},
        {"9,0,10,0,0,100,100,1_0_x_1", "restraintTips"},
        {"9,0,10,0,0,100,100,0_0_0_0,0_a", "entry"},
        {"9,0,10,0,0,100,100,0_0_0_0,3", "entry"},
        {"9,0,10,0,0,100,100,0_0_0_0,10_1_2", "special army"},
        {"9,1,10,0,0,100,100,0_0_0_0,10_1_2_soon", "entry"},
        {"9,12,10,0,0,100,100,0_0_0_0,0_1", "battle type"},
        {"9,-1,10,0,0,100,100,0_0_0_0,0_1", "battle type"},
    };
    for (const BadRow& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        auto table =
            Parse("1,0,10,0,0,100,100,0_0_0_0,0_0\r\n" + c.text + "\r\n3,0,10,0,0,100,100,0_0_0_0,0_2\r\n");
        ASSERT_EQ(table->LevelCountList.size(), 2u);
        EXPECT_EQ(table->LevelCountList[0]->LevelID, 1);
        EXPECT_EQ(table->LevelCountList[1]->LevelID, 3);
        EXPECT_TRUE(log.Has(LogLevel::Warning, "TestTable line 3"));
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.reason));
    }
}

class CurrentLevel : public ::testing::Test {
protected:
    // The manager is a single shared object, so the table left by an earlier test is dropped
    // first. A null table counts as an empty one.
    void SetUp() override { levels_->IntiLevelInfo(nullptr); }

    void Use(const std::string& rows) { levels_->IntiLevelInfo(Parse(rows)); }

    LevelMessage* levels_ = LevelMessage::m_Instance();
};

TEST_F(CurrentLevel, LoadingALevelCopiesItsRowByBattleType) {
    struct TypeCase {
        int32_t type;
        FormationType formation;
        bool enemyIsTower;
    };
    const TypeCase cases[] = {
        {0, FormationType::FormationOne, true},    {1, FormationType::FormationTwo, false},
        {2, FormationType::FormationThree, false}, {3, FormationType::FormationTwo, false},
        {4, FormationType::FormationFour, true},   {5, FormationType::FormationOne, true},
        {6, FormationType::FormationFour, true},   {7, FormationType::FormationFour, true},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        Use("4," + std::to_string(c.type) + ",30,120,90,500,400,0_0_0_0,0_1\r\n");
        levels_->loadLevel(4);
        EXPECT_EQ(levels_->mAttacktype, static_cast<LevelAttackType>(c.type));
        // The wait of 30 is halved to 15. The start limits lie 3 below their limits: 120 gives
        // 117, and 90 gives 87.
        EXPECT_FLOAT_EQ(levels_->mAttackWaiteTime, 15.0f);
        EXPECT_FLOAT_EQ(levels_->limitTime, 120.0f);
        EXPECT_FLOAT_EQ(levels_->StartLimit, 117.0f);
        EXPECT_FLOAT_EQ(levels_->bossLimitTime, 90.0f);
        EXPECT_FLOAT_EQ(levels_->StartBossLimit, 87.0f);
        EXPECT_EQ(levels_->FormationLevelType, c.formation);
        EXPECT_EQ(levels_->FormationShortLevelType, c.formation);
        EXPECT_EQ(levels_->EnemyIsTower, c.enemyIsTower);
    }
    // A type without a row of its own above falls back to the fourth formation.
    EXPECT_EQ(LevelMessage::FormationOf(LevelAttackType::None), FormationType::FormationFour);
}

TEST_F(CurrentLevel, SeveralRowsOfOneLevelAddUpTheirListsAndTheLastOneSetsTheRest) {
    Use("2,0,10,0,0,100,100,0_0_0_0,0_1,10_2_1_5\r\n2,0,40,60,0,100,100,0_0_0_0,0_0\r\n3,1,10,0,0,100,100,0_"
        "0_0_0\r\n");
    levels_->loadLevel(2);
    // The monsters of both rows are joined in file order, while the wait (40 halved to 20) and the
    // limit come from the second row, which is copied last.
    EXPECT_EQ(Types(levels_->mAttackTypeList), (std::vector<int32_t>{1, 2, 0}));
    EXPECT_EQ(levels_->mSpeArmyList.size(), 1u);
    EXPECT_FLOAT_EQ(levels_->mAttackWaiteTime, 20.0f);
    EXPECT_FLOAT_EQ(levels_->limitTime, 60.0f);
    // Both lists hold the same object, not a copy, so changing a monster of the current level also
    // changes the table.
    EXPECT_EQ(levels_->mAttackTypeList[0], levels_->mLevelCountList[0]->monsterLVList[0]);
}

TEST_F(CurrentLevel, AMissingLevelEmptiesTheListsAndKeepsTheRest) {
    Use("2,0,10,50,0,100,100,0_0_0_0,0_1\r\n4,0,10,0,0,100,100,0_0_0_0,0_1\r\n");
    levels_->loadLevel(2);
    LogCapture log;
    // Level 3 falls in the gap between 2 and 4. The lists are emptied so that no monsters of level
    // 2 remain, but the limit of 50 from level 2 stays.
    levels_->loadLevel(3);
    EXPECT_TRUE(levels_->mAttackTypeList.empty());
    EXPECT_FLOAT_EQ(levels_->limitTime, 50.0f);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no level 3"));
}

TEST_F(CurrentLevel, ALevelBeyondTheTableWrapsOntoIt) {
    Use("1,0,10,0,0,100,100,0_0_0_0,0_0\r\n2,1,10,0,0,100,100,0_0_0_0,0_1\r\n3,2,10,0,0,100,100,0_0_0_0,0_"
        "2\r\n");
    struct WrapCase {
        int32_t level;
        LevelAttackType type;
    };
    // With three levels the lookup is (level - 1) % 3 + 1, so 4 gives 1, 6 gives 3 and 301 gives
    // 1.
    const WrapCase cases[] = {{3, LevelAttackType::LevelAwave},
                              {4, LevelAttackType::LevelAttack},
                              {5, LevelAttackType::LevelDefemd},
                              {6, LevelAttackType::LevelAwave},
                              {301, LevelAttackType::LevelAttack}};
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.level);
        levels_->loadLevel(c.level);
        EXPECT_EQ(levels_->mAttacktype, c.type);
        PlayerDate::mPlayLevel = c.level;
        EXPECT_EQ(levels_->GetLevelAttackType(), c.type);
        // This getter returns the wait as the table has it, 10, not the halved value that
        // loadLevel stores.
        EXPECT_FLOAT_EQ(levels_->GetCurrentWaiteTime(), 10.0f);
    }
    // Looking up by id does not wrap, so an id past the table gives None.
    EXPECT_EQ(levels_->GetLevelTypeByID(4), LevelAttackType::None);
}

TEST_F(CurrentLevel, GoldAndSpecialArmiesComeFromTheRowAtTheLevelsPositionInFileOrder) {
    std::string rows;
    for (int32_t i = 0; i < 30; ++i) {
        // The ids start at 100 and so match none of the levels asked for, which proves that the
        // row is found by position. Only row 0 has a special army.
        rows += std::to_string(100 + i) + ",0,10,0,0," + std::to_string(1000 + i) + "," +
                std::to_string(2000 + i) + ",0_0_0_0,0_1" + (i == 0 ? ",10_1_2_30" : "") + "\r\n";
    }
    Use(rows);
    struct GoldCase {
        int32_t level;
        int32_t row;
    };
    // With these 30 rows the position is (level - 1) % 30: level 31 is back at row 0, and 45 gives
    // row 14.
    for (const GoldCase c : {GoldCase{1, 0}, GoldCase{30, 29}, GoldCase{31, 0}, GoldCase{45, 14}}) {
        SCOPED_TRACE(c.level);
        PlayerDate::mPlayLevel = c.level;
        EXPECT_EQ(levels_->GetCurArmyBaseGoldCount(), 1000 + c.row);
        EXPECT_EQ(levels_->GetCurMonsterBaseGoldCount(), 2000 + c.row);
    }
    PlayerDate::mPlayLevel = 31;
    ASSERT_NE(levels_->GetCurArmySpe(0), nullptr);
    EXPECT_EQ(levels_->GetCurArmySpe(0)->mModeId, 1);
    // An index outside the list gives null, so callers must check before using the result.
    EXPECT_EQ(levels_->GetCurArmySpe(1), nullptr);
    EXPECT_EQ(levels_->GetCurArmySpe(-1), nullptr);
}

TEST_F(CurrentLevel, AnEmptyTableGivesNoGoldAndNoSpecialArmy) {
    // Zero and negative levels are included because an empty table leaves nothing to wrap onto and
    // a remainder by zero must not be reached.
    for (int32_t level : {1, 0, -4}) {
        PlayerDate::mPlayLevel = level;
        EXPECT_EQ(levels_->GetCurArmyBaseGoldCount(), 0);
        EXPECT_EQ(levels_->GetCurMonsterBaseGoldCount(), 0);
        EXPECT_EQ(levels_->GetCurArmySpe(0), nullptr);
        EXPECT_FLOAT_EQ(levels_->GetCurrentWaiteTime(), 0.0f);
    }
    levels_->loadLevel(1);
    EXPECT_TRUE(levels_->mAttackTypeList.empty());
}

TEST_F(CurrentLevel, AttackEntriesOutsideTheFourMonsterKindsReadAsMinusOne) {
    Use("1,0,10,0,0,100,100,0_0_0_0,0_3,0_4,0_9,0_-2\r\n");
    levels_->loadLevel(1);
    EXPECT_EQ(levels_->GetLevelAtkTypeByIndex(0), 3);
    // A kind outside 0 to 3 reads as -1, but an index outside the list reads as 0, which is also a
    // real kind. Callers have to check the index themselves to tell the two apart.
    EXPECT_EQ(levels_->GetLevelAtkTypeByIndex(1), -1);
    EXPECT_EQ(levels_->GetLevelAtkTypeByIndex(2), -1);
    EXPECT_EQ(levels_->GetLevelAtkTypeByIndex(3), -1);
    EXPECT_EQ(levels_->GetLevelAtkTypeByIndex(4), 0);
    EXPECT_EQ(levels_->GetLevelAtkTypeByIndex(-1), 0);
    EXPECT_EQ(LevelMessage::GetLevelDefTypeByIndex(2), 0);
}

TEST(LevelTableIdentifier, NamesATableOnlyAsAPlainIdentifierOfATableThatExists) {
    // The check looks for the table among the content files, so their root has to be located
    // first.
    engine::ContentRoot::Locate();
    EXPECT_TRUE(LevelMessage::IsUsableTableId("0"));
    // Path parts, blanks and punctuation are refused for their characters. "NoSuchTable_9" is well
    // formed and fails only because no such table exists.
    for (const char* id : {"", "../LevelAttackConfig0", "0/../0", "0 ", "NoSuchTable_9", "0;rm"}) {
        EXPECT_FALSE(LevelMessage::IsUsableTableId(id)) << id;
    }
}

TEST(LevelTableIdentifier, AnUnknownIdentifierGivesAnEmptyTableAndALogLine) {
    engine::ContentRoot::Locate();
    LevelMessage* levels = LevelMessage::m_Instance();
    levels->mLevelAttackConfigId = "NoSuchTable_9";
    LogCapture log;
    levels->UpdateConfigInfo();
    EXPECT_TRUE(levels->mLevelCountList.empty());
    EXPECT_EQ(PlayerDate::mMaxLevelInfo, 0);
    // The log names the full table, "LevelAttackConfig" followed by the identifier. A missing
    // table is logged as an error, whereas a bad row is only a warning.
    EXPECT_TRUE(log.Has(LogLevel::Error, "LevelAttackConfigNoSuchTable_9"));
}

}  // namespace

/*
 * Checks how monsters enter a battle, fight and leave it. The mode first buys a type from the
 * level's attack list and times its arrival, then a spawner places the monster, computes its stats
 * and gives it a formation slot; raids, attack rows, leaders and bosses enter by their own
 * spawners. Random draws are scripted, so a test has to list them in the order the code consumes
 * them. Battle(), Mode() and the data managers are shared singletons, which is why cases reset
 * lists, counters and requests before they act. The behaviour tests at the end run one spawned
 * monster frame by frame until it dies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CameraAnimatior.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/enemies/MonterType.h"
#include "battle/enemies/MonterType1.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/PlayGuardTower.h"
#include "board/NewCompositeManager.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/BattleConfig.h"
#include "data/BossInfo.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PoolManager.h"
#include "support/ScriptedRandom.h"

using namespace engine;

namespace {

// The place where leaders, bosses, raiders and the monsters of some level types appear, and to
// which bodies return in the pool. It lies beyond the guard line at z 68.
constexpr Vector3 kBehindTheLines{0.0f, 0.0f, 80.0f};

// A started game with the fight on, an attack level 20 of the player with fixed army levels, and no
// monster on the field.
class MonsterSpawnTest : public BattleFixture {
protected:
    // The base set-up and StartGame come first because they build the battle whose fields are
    // overwritten here. The later lines then replace whatever the start has filled in.
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        Battle().IsEnd = true;
        Mode().monterBaseList.clear();
        Mode().jinyingList.clear();
        Mode().MnterCreatHaveCount = 0;
        Mode().InstansJingYingNum = 0;
        Mode().IsInstansEnmy = true;
        PlayerDate::mPlayLevel = 20;
        // Board levels in the order sword, archer, mage, miner. The level test multiplies these
        // numbers.
        NewCompositeManager::m_Instance()->itemMaxLevelAryToGame = {4, 5, 6, 3};
        // A fraction on purpose: models are chosen by the whole part, 7.
        LevelIncreNumManager::m_Instance()->MonsterGrade = 7.6f;
        Level(LevelAttackType::LevelAttack);
        // The eased digits: a campaign level ending in 1 or 2 gets weaker monsters, as 12 and 21
        // do. Level 20 ends in 0, so the default level here is not eased and its spawns need no
        // easing draw.
        EnemyAttacked::m_Instance()->rangNumOne = 1;
        EnemyAttacked::m_Instance()->rangNumTwo = 2;
    }
    // The script is removed before the base class tears down, so draws made during that step do
    // not hit a used-up script.
    void TearDown() override {
        Random::SetSource(nullptr);
        BattleFixture::TearDown();
    }

    static void Level(LevelAttackType type) { LevelMessage::m_Instance()->mAttacktype = type; }
    // Replaces the current source as a whole, so a test calls it again before each step. An empty
    // list states that the step must not draw at all.
    static void Script(std::vector<uint64_t> raws) {
        Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
    }
    // Rebuilds the level's list in place, with one entry per type in the given order. The entry
    // numbers in the log messages count from this order.
    static void AttackList(std::vector<MonsterType> types) {
        auto& list = LevelMessage::m_Instance()->mAttackTypeList;
        list.clear();
        for (MonsterType type : types) {
            auto entry = std::make_shared<MonsterLV>();
            entry->monsterType = type;
            list.push_back(entry);
        }
    }
    // Returns the shared table row itself, so tests can set a price or delay by writing through
    // it. The lookup result is dereferenced unchecked, so the type must have a row.
    static ArmyInfo& Row(MonterArmyType type) {
        return *ArmyManager::m_Instance()->GetMonterArmyInfo(static_cast<int32_t>(type));
    }
    // The draws of an ordinary spawn on an attack level at campaign level 4 or beyond without eased
    // digits: the side, then the call-for-help offset.
    static std::vector<uint64_t> SpawnDraws() { return {RawFor(0, 2), RawFor(0, 5), RawFor(0, 3)}; }

    // The mode's live list, not a copy: it is sorted, grows and shrinks under the spawners and
    // deaths being tested.
    std::vector<std::shared_ptr<MonterBase>>& Monsters() { return Mode().monterBaseList; }
    // The first monster of the type in list order, or null, so callers expecting exactly one have
    // to arrange for that.
    std::shared_ptr<MonterBase> OfType(MonterArmyType type) {
        for (const auto& m : Monsters())
            if (m->type == type) return m;
        return nullptr;
    }
    // Reads x alone, which stands for the whole scale as long as models are scaled evenly.
    static float Scale(const MonterBase& m) { return m.GetObj()->GetTransform()->LocalScale().x; }
};

TEST_F(MonsterSpawnTest, ThePurchaseFollowsTheBudgetTheLevelTypeAndTheCaps) {
    struct Case {
        const char* name;
        LevelAttackType levelType;
        int32_t budget;
        size_t living;
        int32_t population;
        bool draws;
        bool buys;
        int32_t budgetAfter;
    };
    // A budget above 0 is enough to buy, and the price may push it below: 1 - 30 = -29. The caps
    // are tested before the timing draw, so those rows neither draw nor count, whereas an empty
    // budget or a level type that does not buy still draws and sets the time.
    const Case cases[] = {
        {"a budget of 1 runs into debt", LevelAttackType::LevelAttack, 1, 0, 0, true, true, -29},
        {"a budget of 0 buys nothing", LevelAttackType::LevelAttack, 0, 0, 0, true, false, 0},
        {"a budget below 0 buys nothing", LevelAttackType::LevelElite, -5, 0, 0, true, false, -5},
        {"the price exactly", LevelAttackType::LevelStrike, 30, 0, 0, true, true, 0},
        {"a boss level times but never buys", LevelAttackType::LevelBoss, 100, 0, 0, true, false, 100},
        {"nor a defence level", LevelAttackType::LevelDefemd, 100, 0, 0, true, false, 100},
        {"nor a wave level", LevelAttackType::LevelAwave, 100, 0, 0, true, false, 100},
        {"49 living and a population of 60 still buy", LevelAttackType::LevelAttack, 100, 49, 60, true, true,
         70},
        {"50 living stop it", LevelAttackType::LevelAttack, 100, 50, 0, false, false, 100},
        {"a population above 60 stops it", LevelAttackType::LevelAttack, 100, 0, 61, false, false, 100},
    };
    AttackList({MonsterType::TypeOne});
    // TypeOne buys the archer, so that row's price and delay are the ones to fix.
    Row(MonterArmyType::eArmyShooter_2).Price = 30;
    Row(MonterArmyType::eArmyShooter_2).MaskTime = 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level(c.levelType);
        Monsters().clear();
        for (size_t i = 0; i < c.living; ++i)
            AddMonster(MonterArmyType::eArmySword_1);
        Mode().MnterCreatHaveCount = c.population;
        Battle().monterGoldNum = c.budget;
        // The purchase leaves its result in these fields, so they are reset for each case or the
        // previous result would be read again.
        Mode().IsMonter = false;
        Mode().randomNum = 0;
        Mode().InstansTime = 0.0f;
        Mode().leveTypeNext = 0;
        // At level 20 the wait is one of the ten values 40 to 49 hundredths. Entry 3 of 10 is 43,
        // which with the delay of 2.0 gives the 2.43 expected below.
        Script(c.draws ? std::vector<uint64_t>{RawFor(3, 10)} : std::vector<uint64_t>{});
        Mode().MonterInstans();
        EXPECT_EQ(Mode().IsMonter, c.buys);
        EXPECT_EQ(Battle().monterGoldNum, c.budgetAfter);
        EXPECT_EQ(Mode().randomNum, c.draws ? 1 : 0);
        EXPECT_FLOAT_EQ(Mode().InstansTime, c.draws ? 2.43f : 0.0f);
    }
    Monsters().clear();
    Mode().MnterCreatHaveCount = 0;
    Level(LevelAttackType::LevelAttack);
    Battle().monterGoldNum = 100;
    // IsMonter is still false from the last case, so a purchase by either of the two calls below
    // would show. The budget of 100 and the empty field rule out the other reasons for not buying.
    Mode().IsInstansEnmy = false;
    Script({});
    Mode().MonterInstans();
    EXPECT_FALSE(Mode().IsMonter) << "a battle whose enemy buys nothing";
    Mode().IsInstansEnmy = true;
    // With no entries there is nothing to index, so the call has to return before it picks one.
    AttackList({});
    Mode().MonterInstans();
    EXPECT_FALSE(Mode().IsMonter) << "an empty attack list";
}

TEST_F(MonsterSpawnTest, TheTimeToTheBoughtMonsterFollowsTheCampaignLevel) {
    struct Case {
        int32_t level;
        int32_t from;
        int32_t to;
    };
    // The wait in hundredths of a second, both ends included. The rows lie on both sides of each
    // change, for example 2 and 3, 19 and 20, 30 and 31, 50 and 51.
    const Case cases[] = {{1, 50, 99},  {2, 50, 99},  {3, 10, 49},  {19, 10, 49},  {20, 40, 49},
                          {30, 40, 49}, {31, 50, 99}, {50, 50, 99}, {51, 50, 149}, {491, 50, 149}};
    AttackList({MonsterType::TypeZero});
    Row(MonterArmyType::eArmySword_1).MaskTime = 1.5f;
    // An empty budget keeps the loop from buying while the time is still set, so the repeated
    // calls do not influence one another.
    Battle().monterGoldNum = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerDate::mPlayLevel = c.level;
        const uint64_t span = static_cast<uint64_t>(c.to - c.from + 1);
        // Tries the lowest and the highest draw of the range. At level 3 the span is 49 - 10 + 1 =
        // 40, so draw 39 gives 49, and 0.49 + 1.5 = 1.99 seconds.
        for (const auto& [k, w] :
             {std::pair<uint64_t, int32_t>{0, c.from}, std::pair<uint64_t, int32_t>{span - 1, c.to}}) {
            Script({RawFor(k, span)});
            Mode().MonterInstans();
            EXPECT_FLOAT_EQ(Mode().InstansTime, static_cast<float>(w) / 100.0f + 1.5f);
        }
    }
}

TEST_F(MonsterSpawnTest, AnAttackEntryOfNoMonsterIsLoggedWithItsLevelSkippedAndBuysNothing) {
    PlayerDate::mPlayLevel = 7;
    // One entry of no monster, one good entry and one number outside the enum, so both kinds of
    // bad entry are met in one list.
    AttackList({MonsterType::None, MonsterType::TypeTwo, static_cast<MonsterType>(9)});
    Battle().monterGoldNum = 500;
    // Has to exist before the first call, as it collects what is logged during its lifetime.
    LogCapture log;
    Script({});
    Mode().MonterInstans();
    EXPECT_FALSE(Mode().IsMonter);
    EXPECT_EQ(Battle().monterGoldNum, 500);
    EXPECT_TRUE(log.Has("attack entry 0 of level 7"));
    EXPECT_EQ(Mode().leveTypeNext, 1) << "the next call takes the next entry";

    // Level 7 waits 10 to 49 hundredths, which is 40 possible values. The good entry draws this
    // time, whereas the bad one before it was skipped without a draw.
    Script({RawFor(0, 40)});
    Mode().MonterInstans();
    EXPECT_TRUE(Mode().IsMonter);
    EXPECT_EQ(Mode().randomNum, 2);

    // Past the end of the list the purchase starts again at its first entry.
    Mode().IsMonter = false;
    // Entry 2 is the last of three, so after reporting it the position wraps to 0.
    Mode().leveTypeNext = 2;
    Script({});
    Mode().MonterInstans();
    EXPECT_TRUE(log.Has("attack entry 2 of level 7"));
    EXPECT_EQ(Mode().leveTypeNext, 0);
    // 17 lies outside the list and is treated as entry 0, which is why the position afterwards is
    // 1 and not 18.
    Mode().leveTypeNext = 17;
    Mode().MonterInstans();
    EXPECT_EQ(Mode().leveTypeNext, 1);
    EXPECT_FALSE(Mode().IsMonter);
    // Bad entries were met three times, entry 0 twice and entry 2 once, and the repeated one adds
    // no second warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "each bad entry is told once per level";
}

TEST_F(MonsterSpawnTest, SpawnersGivenATypeTheyDoNotMakeSpawnNothing) {
    LogCapture log;
    Script({});
    // An ordinary spawn covers the types 0 to 3. The list takes both neighbours of that range, 4
    // also being the leader type, and the boss types 5 and 8.
    for (int32_t type : {-1, 4, 5, 8})
        Mode().MoterCreateArmy(static_cast<MonterArmyType>(type));
    // Leaders exist for sword, archer and mage but not for the miner. The campaign level is 20
    // here, so the refusal comes from the type and not from the minimum level for leaders.
    Mode().MonterLingTouCreatArmy(MonterArmyType::eArmyMill_4, {0.0f, 0.0f, 85.0f});
    Mode().InstansBoss(static_cast<BossType>(3), {0.0f, 0.0f, 60.0f});
    Mode().InstansBoss(static_cast<BossType>(-1), {0.0f, 0.0f, 60.0f});
    EXPECT_TRUE(Monsters().empty());
    // The refusal has to come before the population is raised, or the count would grow without a
    // monster to give it back.
    EXPECT_EQ(Mode().MnterCreatHaveCount, 0);
    EXPECT_TRUE(log.Has("no ordinary monster of type 8"));
    EXPECT_TRUE(log.Has("no leader of monster type 3"));
    EXPECT_TRUE(log.Has("no boss of type 3"));
    EXPECT_TRUE(log.Has("no boss of type -1"));
}

TEST_F(MonsterSpawnTest, TheMonsterLevelFollowsTheCampaignLevel) {
    BattleConfig::Instance()->mMonsterLevel = 9.0f;
    const float grade = LevelIncreNumManager::m_Instance()->GetMonsterGrader(0);
    // The rows for levels 13 and 490 and the eased miner expect this value, so the test stops if
    // the configured level does not come through.
    ASSERT_EQ(grade, 9.0f);
    struct Case {
        const char* name;
        int32_t level;
        MonterArmyType type;
        std::vector<uint64_t> draws;
        float monsterLevel;
        // The factors on attack, HP and attack speed beyond the level table.
        float k1 = 1.0f;
        float k2 = 1.0f;
        float k3 = 1.0f;
    };
    // The board's levels: sword 4, archer 5, mage 6, miner 3; the eased digits 1 and 2.
    const std::vector<Case> cases = {
        {"level 2, sword", 2, MonterArmyType::eArmySword_1, {}, 1.0f},
        {"level 3, mage", 3, MonterArmyType::eArmyMaster_3, {}, 1.0f},
        {"level 2, miner", 2, MonterArmyType::eArmyMill_4, {}, 3.0f},
        {"eased level 12, sword, least", 12, MonterArmyType::eArmySword_1, {RawFor(0, 4)}, 0.7f * 4.0f},
        {"eased level 21, archer, most", 21, MonterArmyType::eArmyShooter_2, {RawFor(3, 4)}, 0.85f * 5.0f},
        {"level 13, sword", 13, MonterArmyType::eArmySword_1, {}, grade},
        {"level 490, mage", 490, MonterArmyType::eArmyMaster_3, {}, grade},
        {"eased level 12, miner", 12, MonterArmyType::eArmyMill_4, {}, std::max(grade, 3.0f * 0.8f)},
        {"level 491, least",
         491,
         MonterArmyType::eArmySword_1,
         {RawFor(0, 5), RawFor(0, 5), RawFor(4, 5), RawFor(2, 5)},
         147.0f,
         0.8f,
         1.2f,
         1.0f},
        {"level 900, most",
         900,
         MonterArmyType::eArmyMill_4,
         {RawFor(4, 5), RawFor(4, 5), RawFor(1, 5), RawFor(3, 5)},
         151.0f,
         1.2f,
         0.9f,
         1.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDate::mPlayLevel = c.level;
        const std::shared_ptr<Monter> monster = AddMonster(c.type);
        const ArmyInfo& row = Row(c.type);
        Script(c.draws);
        // The results are stored in the mode's own fields, where the next computed monster
        // overwrites them. They must be read before another spawn.
        Mode().GetNewMonsterValue(*monster, row);
        EXPECT_FLOAT_EQ(Mode().MonsterLevel, c.monsterLevel);
        EXPECT_FLOAT_EQ(Mode().MonsterAttackNum, row.mCurMonsterAttack(c.monsterLevel) * c.k1);
        EXPECT_FLOAT_EQ(Mode().MonsterHp, row.mCurMonsterHp(c.monsterLevel) * c.k2);
        EXPECT_FLOAT_EQ(Mode().MonsterAttSpeed, row.mCurMonsterAttackSpeed(c.monsterLevel) * c.k3);
    }
}

TEST_F(MonsterSpawnTest, AnOrdinaryMonsterEntersByTheLevelTypeAndTakesItsSlotAndStats) {
    struct Case {
        LevelAttackType levelType;
        bool fromTheBack;
        float guardZ;
    };
    // Attack and strike levels send the monster in at z 75 on the drawn side; the other three
    // types start it behind the lines. Wave levels also pull the guard line forward from 68 to 65.
    const Case cases[] = {{LevelAttackType::LevelAttack, false, 68.0f},
                          {LevelAttackType::LevelStrike, false, 68.0f},
                          {LevelAttackType::LevelDefemd, true, 68.0f},
                          {LevelAttackType::LevelBoss, true, 68.0f},
                          {LevelAttackType::LevelAwave, true, 65.0f}};
    GameManager* game = GameManager::m_Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.levelType));
        Level(c.levelType);
        Monsters().clear();
        Mode().MnterCreatHaveCount = 0;
        // A mage already on the field makes the sorting visible: the sword is added later but must
        // come first.
        AddMonster(MonterArmyType::eArmyMaster_3, 68.0f, 2);
        // The counter is set by hand to match the mage, so the spawn's own share can be read as
        // the difference from 2.
        Mode().MnterCreatHaveCount = 2;
        // The side draw picks -1.5.
        Script({RawFor(1, 2), RawFor(0, 5), RawFor(0, 3)});
        Mode().MoterCreateArmy(MonterArmyType::eArmySword_1);
        ASSERT_EQ(Monsters().size(), 2u);
        const std::shared_ptr<MonterBase> sword = Monsters()[0];
        ASSERT_EQ(sword->type, MonterArmyType::eArmySword_1) << "the list is sorted by type";
        const Vector3 at = sword->GetPos();
        const Vector3 ordinary{-1.5f, 0.0f, 75.0f};
        EXPECT_EQ(at, c.fromTheBack ? kBehindTheLines : ordinary);
        EXPECT_FLOAT_EQ(Scale(*sword), 1.3f);
        EXPECT_FALSE(sword->Is_big);
        // A copy, because the next call rewrites the manager's list. Laying the same monsters out
        // again around the expected guard line must give identical slots, which shows the spawn
        // used that line.
        const std::vector<Vector3> slots = game->monterPosList;
        game->MonterChangeTheShape({0.0f, 0.0f, c.guardZ});
        EXPECT_EQ(slots, game->monterPosList) << "the formation stands around its guard line";
        // Both monsters are checked, since the new one pushes the mage into another slot: index
        // and end position have to follow the sorted list.
        for (size_t i = 0; i < Monsters().size(); ++i) {
            EXPECT_EQ(Monsters()[i]->mEndPos, slots[i]) << i;
            EXPECT_EQ(Monsters()[i]->SetIdex, static_cast<int32_t>(i)) << i;
        }
        const ArmyInfo& row = Row(MonterArmyType::eArmySword_1);
        EXPECT_FLOAT_EQ(sword->mMaxHp, row.mCurMonsterHp(Mode().MonsterLevel));
        EXPECT_FLOAT_EQ(sword->mAttack, row.mCurMonsterAttack(Mode().MonsterLevel));
        EXPECT_FLOAT_EQ(sword->mMoveSpeed, row.MoveSpeed);
        EXPECT_EQ(Mode().MnterCreatHaveCount, 2 + row.CreatHaveCount);
        // The monster holds weak links to both headquarters, so they are locked for the
        // comparison.
        EXPECT_EQ(sword->mPlayGuardTower.lock(), Mode().playTower);
        EXPECT_EQ(sword->mMonterGuardBase.lock(), Mode().monsterTower);
    }
}

TEST_F(MonsterSpawnTest, EliteLevelsMakeElitesUpToTheirCapAndABigMonstersDeathAllowsOneMore) {
    Level(LevelAttackType::LevelElite);
    Mode().jingYingNum = 2;
    // Only the whole part counts: 20 plus 15 gives the model grade 35 expected for an elite.
    LevelIncreNumManager::m_Instance()->MonsterGrade = 20.7f;
    GameModeManager* models = GameModeManager::m_Instance();
    const auto modelOf = [](const MonterBase& m) { return m.GetObj()->Name(); };
    // Scripts one spawn. When an elite is still possible, a draw out of ten comes ahead of the
    // ordinary ones, and 9 makes it an elite. A false argument states that this draw must not
    // happen.
    auto spawnElite = [&](MonterArmyType type, bool drawn) {
        std::vector<uint64_t> draws;
        if (drawn) draws.push_back(RawFor(9, 10));
        for (uint64_t raw : SpawnDraws())
            draws.push_back(raw);
        Script(draws);
        Mode().MoterCreateArmy(type);
    };
    // An elite's model is that of the grade 20 + 15.
    const std::string eliteModel = models->ModelName(0, false, 35, false);
    // If both grades shared a model, the name could not tell an elite from an ordinary monster and
    // the counts below would be meaningless.
    ASSERT_NE(eliteModel, models->ModelName(0, false, 20, false));
    spawnElite(MonterArmyType::eArmyMill_4, false);
    EXPECT_FALSE(Mode().IsJingYing) << "a miner is never an elite";
    spawnElite(MonterArmyType::eArmySword_1, true);
    EXPECT_TRUE(Mode().IsJingYing);
    spawnElite(MonterArmyType::eArmyMaster_3, true);
    EXPECT_EQ(Mode().InstansJingYingNum, 2);
    spawnElite(MonterArmyType::eArmySword_1, false);
    EXPECT_FALSE(Mode().IsJingYing) << "the cap is reached: no draw";
    int32_t elites = 0;
    for (const auto& m : Monsters()) {
        EXPECT_FALSE(m->Is_big);
        EXPECT_FLOAT_EQ(Scale(*m), 1.3f);
        // Compares the start of the name, so anything that a spawned copy carries behind the
        // model's name does not matter.
        if (m->type == MonterArmyType::eArmySword_1) elites += modelOf(*m).find(eliteModel) == 0 ? 1 : 0;
    }
    EXPECT_EQ(elites, 1) << "one elite sword of two swords";
    // Elites are counted by number and are not kept in this list; leaders are, as the leader test
    // shows.
    EXPECT_TRUE(Mode().jinyingList.empty());

    // An elite's own death allows none; a big monster's does.
    const auto eliteSword = std::find_if(Monsters().begin(), Monsters().end(),
                                         [&](const auto& m) { return modelOf(*m).find(eliteModel) == 0; });
    ASSERT_NE(eliteSword, Monsters().end());
    (*eliteSword)->MonterDead();
    // The count stays at the cap of 2, whereas the leader's death below lowers it to 1 and so
    // makes room for the elite spawned at the end.
    EXPECT_EQ(Mode().InstansJingYingNum, 2);
    Script({});
    Mode().MonterLingTouCreatArmy(MonterArmyType::eArmyShooter_2, {0.0f, 0.0f, 85.0f});
    const std::shared_ptr<MonterBase> leader = OfType(MonterArmyType::eArmyShooter_2);
    ASSERT_NE(leader, nullptr);
    leader->MonterDead();
    EXPECT_EQ(Mode().InstansJingYingNum, 1);
    EXPECT_TRUE(Mode().jinyingList.empty());
    // The elite level is held at 44.
    LevelIncreNumManager::m_Instance()->MonsterGrade = 31.0f;
    ASSERT_NE(models->ModelName(1, false, 44, false), models->ModelName(1, false, 46, false));
    spawnElite(MonterArmyType::eArmyShooter_2, true);
    EXPECT_TRUE(Mode().IsJingYing);
    // The leader of the same type has left the list with its death, so the archer found here is
    // the new elite.
    EXPECT_EQ(modelOf(*OfType(MonterArmyType::eArmyShooter_2)).find(models->ModelName(1, false, 44, false)),
              0u);
}

TEST_F(MonsterSpawnTest, RaidAndStrikeRequestsAreAnnouncedAndTheCameraLaunchesTheirGroups) {
    ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    ASSERT_NE(hud, nullptr);
    // The HUD starts battles sped up; the times here are of an unhurried battle.
    engine::Time::SetTimeScale(1.0f);
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    CameraAnimatior* camera = CameraAnimatior::Instance();
    ASSERT_NE(camera, nullptr);
    Battle().InitQiXi();
    Battle().isGaming = true;
    // Stops ordinary purchases, so the monsters counted below come from the raid and the attack
    // row alone.
    Mode().IsInstansEnmy = false;
    // Both requests are raised together to show the order: one call serves the raid and leaves the
    // other request standing.
    director->IsRaid = true;
    director->IsRaidInterdict = true;
    Mode().MonsterQiXiCreatArmy();
    EXPECT_FALSE(director->IsRaid);
    EXPECT_TRUE(director->IsRaidInterdict) << "one request a frame, the raid first";
    // The strike request waits until the raid is in (the battle tick would announce it next frame).
    director->IsRaidInterdict = false;
    EXPECT_EQ(std::count(hud->hints.begin(), hud->hints.end(), GameHint::eAttackTowerTips), 1);
    EXPECT_FALSE(camera->IsMainCamreaMove);
    EXPECT_FALSE(Battle().Is_StartQixi);

    // 1.5 s later the camera swings back, resumes the battle and launches 2 or 3 raiders; their draws
    // are the seeded generator's.
    Random::SetSource(nullptr);
    // Stops just before the 1.5 seconds are over, so a launch that comes too early is caught. The
    // next step runs well past it.
    RunSeconds(1.45);
    EXPECT_FALSE(Battle().Is_StartQixi);
    EXPECT_TRUE(Monsters().empty());
    RunSeconds(2.5);
    EXPECT_TRUE(Battle().Is_StartQixi);
    // The number of raiders is remembered because the attack row joins the same list and is
    // counted as the difference.
    const size_t raiders = Monsters().size();
    EXPECT_GE(raiders, 2u);
    EXPECT_LE(raiders, 3u);
    const ArmyInfo& row = Row(MonterArmyType::eArmySword_1);
    for (const auto& m : Monsters()) {
        EXPECT_TRUE(m->Is_qixi);
        EXPECT_FALSE(m->Is_tuxi);
        EXPECT_EQ(m->id, 0);
        EXPECT_FLOAT_EQ(m->mAttack, row.mCurMonsterAttack(Mode().MonsterLevel))
            << "raiders keep their attack";
    }

    // Raised again now that the raid is in. This time the running battle picks the request up by
    // itself, without a direct call.
    director->IsRaidInterdict = true;
    RunSeconds(0.05);
    EXPECT_FALSE(director->IsRaidInterdict) << "the battle tick announced it";
    EXPECT_FALSE(Battle().Is_AttackRow);
    RunSeconds(1.6);
    EXPECT_TRUE(Battle().Is_AttackRow);
    EXPECT_EQ(std::count(hud->hints.begin(), hud->hints.end(), GameHint::eAttackBackTips), 1);
    const size_t row2 = Monsters().size() - raiders;
    EXPECT_GE(row2, 4u);
    EXPECT_LE(row2, 8u);
    size_t flagged = 0;
    for (const auto& m : Monsters())
        flagged += m->Is_qixi ? 1 : 0;
    EXPECT_EQ(flagged, raiders) << "the attack row carries no raid flag";
    // The slot numbers must run on without gaps across the two groups.
    for (size_t i = 0; i < Monsters().size(); ++i)
        EXPECT_EQ(Monsters()[i]->SetIdex, static_cast<int32_t>(i));

    // Without a request nothing is announced.
    Mode().MonsterQiXiCreatArmy();
    EXPECT_EQ(std::count(hud->hints.begin(), hud->hints.end(), GameHint::eAttackTowerTips), 1);
}

TEST_F(MonsterSpawnTest, RaidAndAssaultSwordsStartAtTheirTemplatesPlaceEvenOnAReusedCopy) {
    // Grade 7 is the whole part of the 7.6 from the set-up, so this is the template the raiders
    // are copied from.
    const GameObject* model = GameModeManager::m_Instance()->GetObj(0, false, 7, false);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetTransform()->Position(), kBehindTheLines);
    // A copy left elsewhere by its last use goes back to the pool there.
    GameObject* used = PoolManager::Instance()->Spawn(model);
    used->GetTransform()->SetPosition({3.0f, 0.0f, 30.0f});
    PoolManager::Instance()->Unspawn(used);

    // Two raiders plus the draw: 2 + 0 here. The tower assault below follows the same rule with 2
    // + 1 = 3, which brings the list to five.
    Script({RawFor(0, 2)});
    Mode().LaunchRaid();
    ASSERT_EQ(Monsters().size(), 2u);
    Script({RawFor(1, 2)});
    Mode().LaunchAttackTower();
    ASSERT_EQ(Monsters().size(), 5u);
    int32_t tuxi = 0;
    for (const auto& m : Monsters()) {
        EXPECT_EQ(m->GetPos(), kBehindTheLines);
        // For two bools this means exactly one is set, so a monster belongs either to the raid or
        // to the assault.
        EXPECT_NE(m->Is_qixi, m->Is_tuxi);
        tuxi += m->Is_tuxi ? 1 : 0;
    }
    EXPECT_EQ(tuxi, 3);
    // The raiders are still alive, so the raid must not be reported as dead.
    EXPECT_FALSE(Mode().IsQixiDeath());
}

TEST_F(MonsterSpawnTest, LeadersAndBossesStandBehindTheLinesWithTheirStats) {
    const Vector3 leaderEnd{0.0f, 0.0f, 85.0f};
    PlayerDate::mPlayLevel = 3;
    Script({});
    Mode().MonterLingTouCreatArmy(MonterArmyType::eArmySword_1, leaderEnd);
    EXPECT_TRUE(Monsters().empty()) << "no leader below level 4";

    PlayerDate::mPlayLevel = 4;
    // The miner has a higher type number than the mage, so sorting would move the leader to the
    // front. That makes the check for the last place meaningful.
    AddMonster(MonterArmyType::eArmyMill_4);
    Mode().modeLogicPlayId = 12;
    Mode().MonterLingTouCreatArmy(MonterArmyType::eArmyMaster_3, leaderEnd);
    ASSERT_EQ(Monsters().size(), 2u);
    const std::shared_ptr<MonterBase> leader = Monsters().back();
    EXPECT_EQ(leader->type, MonterArmyType::eArmyMaster_3) << "the leader stays last: no sort";
    EXPECT_EQ(leader->GetPos(), kBehindTheLines);
    EXPECT_EQ(leader->mEndPos, leaderEnd);
    EXPECT_EQ(leader->id, 12);
    EXPECT_TRUE(leader->Is_big && leader->Is_jingying);
    EXPECT_FLOAT_EQ(Scale(*leader), 1.8f);
    ASSERT_EQ(Mode().jinyingList.size(), 1u);
    EXPECT_EQ(Mode().jinyingList[0].lock(), leader);
    // A leader doubles the computed attack and has 2.5 times the HP. The mode's fields still hold
    // the unmultiplied values of this last spawn.
    EXPECT_FLOAT_EQ(leader->mAttack, 2.0f * Mode().MonsterAttackNum);
    EXPECT_FLOAT_EQ(leader->mMaxHp, 2.5f * Mode().MonsterHp);
    // The miner added by hand does not appear in the counter, so the leader's own share is all
    // that is expected.
    EXPECT_EQ(Mode().MnterCreatHaveCount, Row(MonterArmyType::eArmyMaster_3).CreatHaveCount);

    PlayerDate::mPlayLevel = 30;
    const Vector3 bossEnd{0.0f, 0.0f, 60.0f};
    for (int32_t kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        Monsters().clear();
        Mode().MnterCreatHaveCount = 0;
        // The empty script from the start of the test is still in force, so a boss must not draw
        // either.
        Mode().InstansBoss(static_cast<BossType>(kind), bossEnd);
        ASSERT_EQ(Monsters().size(), 1u);
        const MonterBase& boss = *Monsters()[0];
        const BossInfo& row = *ArmyManager::m_Instance()->GetBossInfo(kind);
        // The three boss kinds follow the leader type in the monster numbering, from 5 to 7.
        EXPECT_EQ(static_cast<int32_t>(boss.type), 5 + kind);
        EXPECT_EQ(boss.GetPos(), kBehindTheLines);
        EXPECT_EQ(boss.mEndPos, bossEnd);
        EXPECT_FLOAT_EQ(Scale(boss), 1.0f);
        EXPECT_FALSE(boss.Is_big);
        // Boss stats come from the boss table at the campaign level itself, 30, and not from the
        // computed monster level.
        EXPECT_FLOAT_EQ(boss.mAttack, row.mCurAttack(30));
        EXPECT_FLOAT_EQ(boss.mMaxHp, row.mCurHp(30));
        EXPECT_FLOAT_EQ(boss.mAttackSpeed, row.mCurAttackSpeed(30));
        EXPECT_FLOAT_EQ(boss.mMoveSpeed, row.BossMoveSpeed);
        EXPECT_FLOAT_EQ(boss.mAttackRang, static_cast<float>(row.BossAttackRange));
        EXPECT_EQ(boss.CreatHaveCount, row.mCurEveryCount(30));
        EXPECT_EQ(Mode().MnterCreatHaveCount, 0) << "a boss adds no population";
    }
}

TEST_F(MonsterSpawnTest, ADeadMonsterLeavesTheListCountsAsAKillBeyondZNineAndReturnsBehindTheLines) {
    struct Case {
        const char* name;
        float z;
        bool rewardsClosed;
        bool counted;
    };
    // A kill counts while the rewards are open and the body lies beyond z 9. The second row stands
    // exactly on 9 and shows that the limit itself is excluded.
    const Case cases[] = {{"in the field", 40.0f, false, true},
                          {"at z 9", 9.0f, false, false},
                          {"after the rewards closed", 40.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monsters().clear();
        Mode().MnterCreatHaveCount = 0;
        Mode().monterDeadNum = 0;
        Battle().Is_rewardEnd = c.rewardsClosed;
        // One script per spawn, because each of the two monsters makes the full set of draws.
        Script(SpawnDraws());
        Mode().MoterCreateArmy(MonterArmyType::eArmySword_1);
        Script(SpawnDraws());
        Mode().MoterCreateArmy(MonterArmyType::eArmyShooter_2);
        Random::SetSource(nullptr);
        ASSERT_EQ(Monsters().size(), 2u);
        const std::shared_ptr<MonterBase> dead = Monsters()[0];
        // The object is remembered before the death, since it outlives the monster's place in the
        // list and is followed until it is back in the pool.
        GameObject* body = dead->GetObj();
        body->GetTransform()->SetPosition({1.0f, 0.0f, c.z});
        dead->MonterDead();
        // The second call must change nothing. Otherwise the kill would count twice and the
        // population would be lowered twice for one monster.
        dead->MonterDead();
        ASSERT_EQ(Monsters().size(), 1u);
        // The archer moves up from slot 1 to slot 0 and gets that slot's position, so the
        // formation has no gap after a death.
        EXPECT_EQ(Monsters()[0]->SetIdex, 0);
        EXPECT_EQ(Monsters()[0]->mEndPos, GameManager::m_Instance()->monterPosList[0]);
        EXPECT_EQ(Mode().MnterCreatHaveCount, Row(MonterArmyType::eArmyShooter_2).CreatHaveCount);
        EXPECT_EQ(Mode().monterDeadNum, c.counted ? 1 : 0);
        // 5.9 seconds fall just short of the two waits of 3, and the 0.2 below pass them.
        RunSeconds(5.9);
        EXPECT_TRUE(body->ActiveSelf());
        RunSeconds(0.2);
        EXPECT_FALSE(body->ActiveSelf()) << "back in the pool after 3 s and 3 s";
        EXPECT_EQ(body->GetTransform()->Position(), kBehindTheLines);
    }
}

// A bound monster on the field in front of the headquarters, and a player unit farther back.
class MonsterBehaviourTest : public MonsterSpawnTest {
protected:
    // Builds on the spawn set-up and leaves one sword ready to fight.
    void SetUp() override {
        MonsterSpawnTest::SetUp();
        Battle().IsRelive = true;
        // The battle ticks (the clip events act only then), but the enemy buys nothing.
        Battle().isGaming = true;
        Mode().IsInstansEnmy = false;
        // The headquarters must be in place before the spawn, because the spawner links the
        // monster to the one the mode holds at that time.
        Mode().playTower =
            PlayGuardTower::Create(GameObject::Create("hq"), 1000.0f, 10.0f, Vector3{0.0f, 0.0f, 15.8f});
        Script(SpawnDraws());
        Mode().MoterCreateArmy(MonterArmyType::eArmySword_1);
        Random::SetSource(nullptr);
        monster_ = Monsters()[0];
        // The monster's behaviour object is attached during these first frames. The assertion
        // below stops the test if it is not, since the tests reach the clip events through it.
        RunSeconds(0.2);
        ASSERT_EQ(monster_->GetMonterType()->GetMonterBase(), monster_.get()) << "bound";
        // Fixed after the spawn, which would overwrite them with computed stats. An attack of 25
        // against 1000 HP keeps the sums below easy to follow.
        monster_->mAttackSpeed = 2.0f;
        monster_->mAttack = 25.0f;
        // 0.7 in front of the headquarters at z 15.8, which is close enough to strike.
        monster_->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 16.5f});
    }

    // The monster's frames as the battle tick runs them.
    void Tick(int32_t frames, float secTime = 0.125f) {
        // Calls the monster alone and does not advance the world, so the clips stand still and a
        // test fires their events itself. Four frames of 0.125 make exactly the 0.5 seconds of one
        // target search.
        for (int32_t i = 0; i < frames; ++i)
            monster_->Run(secTime);
    }

    // A shared pointer, so the monster can still be inspected after the mode has taken it out of
    // its list.
    std::shared_ptr<MonterBase> monster_;
};

TEST_F(MonsterBehaviourTest,
       UnderGuardASwordWalksToItsSlotAndUnderAttackStrikesTheHeadquartersOnItsHitFrame) {
    auto* sword = dynamic_cast<MonterType1*>(monster_->GetMonterType());
    ASSERT_NE(sword, nullptr);
    Battle().monterStateType = MonterStateType::eGuard;
    // Five seconds of frames within reach of the headquarters, which gives a wrong strike under
    // guard ample time to show.
    Tick(40);
    EXPECT_FLOAT_EQ(Mode().playTower->SetGetHp(), 1000.0f) << "a guarding monster strikes nothing";
    EXPECT_EQ(monster_->GetNavMeshAgent()->Destination(), monster_->mEndPos);

    // In reach of the headquarters (no unit, barricade or tower about): the strike starts, and the clip's
    // hit frame deals the attack.
    Battle().monterStateType = MonterStateType::eAttack;
    Tick(2);
    EXPECT_EQ(monster_->stateType, PlayStateType::attack);
    // The attack type that goes with the headquarters as target.
    EXPECT_EQ(sword->attackType, 3);
    EXPECT_FLOAT_EQ(Mode().playTower->SetGetHp(), 1000.0f) << "nothing before the hit frame";
    // Stands in for the clip's hit frame and takes the attack off the headquarters: 1000 - 25 =
    // 975.
    sword->EventGamePlay();
    EXPECT_FLOAT_EQ(Mode().playTower->SetGetHp(), 975.0f);
    // The next strike waits for the clip's end.
    Tick(4);
    EXPECT_FALSE(sword->Is_Attack);
    // Ends the running strike, after which one frame is enough to start the next. Without it the
    // hits below would not be dealt.
    sword->EventEnd();
    Tick(1);
    sword->EventGamePlay();
    EXPECT_FLOAT_EQ(Mode().playTower->SetGetHp(), 950.0f);

    // A harasser keeps fighting under guard.
    Battle().monterStateType = MonterStateType::eGuard;
    // Under guard the sword would otherwise stop striking, as the first part of the test has
    // shown; with this flag the HP drop again, from 950 to 925.
    monster_->IsSaoRao = true;
    sword->EventEnd();
    Tick(1);
    sword->EventGamePlay();
    EXPECT_FLOAT_EQ(Mode().playTower->SetGetHp(), 925.0f);
}

TEST_F(MonsterBehaviourTest, AnAttackingSwordWalksAtItsUnitTargetAndATowerAssaultAtTheHeadquarters) {
    Battle().monterStateType = MonterStateType::eAttack;
    Battle().armyStateType = ArmyStateType::eAttack;
    const std::shared_ptr<PlayBase> unit = AddPlayer(ArmyType::eArmySword_1, 30.0f);
    // The unit needs HP to be accepted as a target. Setting them to 0 further down is what makes
    // the search drop it.
    unit->mHP = 100.0f;
    auto* sword = dynamic_cast<MonterType1*>(monster_->GetMonterType());
    // The monster is moved to z 40 and the unit stands at 30, so their distance in depth is 10 and
    // well inside this range.
    sword->startRayDis = 20.0f;
    monster_->GetObj()->GetTransform()->SetPosition({0.0f, 0.0f, 40.0f});
    Tick(4);
    EXPECT_EQ(monster_->mPlayBase.lock(), unit) << "taken at the 0.5 s search";
    EXPECT_EQ(monster_->GetNavMeshAgent()->Destination(), unit->GetPos());

    // The unit is still the current target, so heading for the headquarters shows that the assault
    // flag takes precedence over it.
    monster_->Is_tuxi = true;
    monster_->stateType = PlayStateType::charge;
    Tick(1);
    EXPECT_EQ(monster_->GetNavMeshAgent()->Destination(), Mode().playTower->GetPos());

    // A dead unit is dropped at the next search.
    monster_->Is_tuxi = false;
    unit->mHP = 0.0f;
    Tick(4);
    // The test itself still owns the unit, so the empty link means the search has cleared it.
    EXPECT_EQ(monster_->mPlayBase.lock(), nullptr);
}

TEST_F(MonsterBehaviourTest, AMonsterAtZeroHpPlaysItsDeathAndItsClipRemovesIt) {
    monster_->Hp = 0.0f;
    // One frame starts the death and leaves the monster in the list. The removal belongs to the
    // clip's event.
    Tick(1);
    EXPECT_EQ(monster_->stateType, PlayStateType::death);
    EXPECT_EQ(Monsters().size(), 1u);
    // Here the world has to run instead of the monster alone, because the clip must advance to
    // reach its event.
    RunSeconds(1.0);
    EXPECT_TRUE(Monsters().empty()) << "the death clip's event took it out";
}

}  // namespace

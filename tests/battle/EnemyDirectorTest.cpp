/*
 * Tests the director that decides when the enemy gathers, attacks, harasses, retreats, calls for
 * help, buys miners and ends a level. The fixture runs the main scene with a mode that records its
 * spawns; tests set the battle state, script the random draws, call the director's update methods
 * directly and then run frames for the delayed routines. Results are read from the battle
 * controller's stances, the mode's lists, the routines' latches and the calls recorded by the
 * battle panel. The director is shared by all tests, so each one relies on the resets in SetUp.
 */
#include "battle/EnemyAttacked.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CameraAnimatior.h"
#include "battle/CoroutinesManager.h"
#include "battle/GameManager.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayGuardTower.h"
#include "data/ArmyInfo.h"
#include "data/ArmyManager.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"
#include "support/ScriptedRandom.h"

using namespace engine;

namespace {

// One scripted draw: the value that Random::Range(min, max) is to return.
struct Draw {
    int32_t value;
    int32_t min;
    int32_t max;
};

// Gives the smallest raw number whose product with the span, read above its lowest 64 bits, is the
// wanted offset. For 2 out of [1, 3) the span is 2 and the offset 1, which gives 2 to the power
// 63. The value must be at least min and below max: a value equal to max would need 2 to the power
// 64 and wrap to 0, which draws min instead.
uint64_t RawFor(const Draw& d) {
    const uint64_t span = static_cast<uint64_t>(d.max - d.min);
    const uint64_t offset = static_cast<uint64_t>(d.value - d.min);
    // The shifted offset needs more than 64 bits; the prefix keeps pedantic builds quiet about the
    // non-standard type.
    __extension__ using Wide = unsigned __int128;
    if (offset == 0) return 0;
    return static_cast<uint64_t>(((static_cast<Wide>(offset) << 64) + span - 1) / span);
}

// Draws that give the highest value of their range, for stretches where the running scene draws too.
class HighSource final : public RandomSource {
public:
    uint64_t Next() override { return ~0ULL; }
};

// The scripted draws first, in order, then the highest values: the script is for the call that follows
// at once, the fallback for the frames after it.
class ScriptThenHigh final : public RandomSource {
public:
    explicit ScriptThenHigh(std::vector<uint64_t> raws) : raws_(std::move(raws)) {}
    uint64_t Next() override { return next_ < raws_.size() ? raws_[next_++] : ~0ULL; }

private:
    std::vector<uint64_t> raws_;
    size_t next_ = 0;
};

// Replaces the whole source, so draws left over from an earlier script are dropped. The order of
// the list must match the order in which the code draws, as a raw number made for one range gives
// another value in a different one.
void Script(std::initializer_list<Draw> draws) {
    std::vector<uint64_t> raws;
    for (const Draw& d : draws)
        raws.push_back(RawFor(d));
    Random::SetSource(std::make_unique<ScriptThenHigh>(std::move(raws)));
}

// A battle mode whose monster spawner records the type and puts a plain monster on the field.
class SpawningMode : public ModeLogicBase {
public:
    void MoterCreateArmy(MonterArmyType type) override {
        // The type is recorded before anything else, so tests can check what was ordered even
        // after the monster list has been emptied.
        spawned.push_back(type);
        GameObject* obj = GameObject::Create("monster");
        obj->GetTransform()->SetPosition({0.0f, 0.0f, 68.0f});
        auto monter = std::make_shared<Monter>(0, type, obj, std::make_shared<MonterType1>(), 1.0f, false);
        // Each monster takes one place, which lets sixty of them make up the population limit in
        // the dispatcher test.
        monter->CreatHaveCount = 1;
        monter->Hp = 100.0f;
        // The type object is built before its monster exists, so the link back to it has to be set
        // afterwards.
        monter->monterType->monterBase = monter;
        monterBaseList.push_back(monter);
    }
    std::vector<MonterArmyType> spawned;
};

// The main scene running (so CoroutinesManager and the camera exist), the battle HUD open, a spawning
// mode current with both bases, the tutorial over and the fight on.
class EnemyDirectorTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        mode_ = std::make_shared<SpawningMode>();
        // The map entry and the current mode are replaced together, so a lookup by type and the
        // running battle see the same object.
        Battle().mModeMap[ModeType::nomalType] = mode_;
        Battle().mCurMode = mode_;
        // The tests step the director themselves with chosen time steps, while RunSeconds and
        // RunFrames drive the routines and the camera.
        Battle().isGaming = false;
        TutorialManager::m_Instance()->isTutorial = false;
        TutorialManager::m_Instance()->mCurtTutorialStep = 12;
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        hud_ = KUI_GamePanel::Current();
        ASSERT_NE(hud_, nullptr);
        hqObj_ = GameObject::Create("hq");
        baseObj_ = GameObject::Create("enemy_base");
        GameObject::Create("eff_hudun")->GetTransform()->SetParent(baseObj_->GetTransform());
        mode_->playTower = PlayGuardTower::Create(hqObj_, 1000.0f, 10.0f, {0.0f, 0.0f, 15.8f});
        mode_->monsterTower = MonterGuardTower::Create(baseObj_, 1000.0f, 10.0f);
        // Three barricades keep the weak-defence attack away: with two and a single player unit
        // the dispatcher would attack on its own.
        mode_->zhaLanNum = 3;
        Level(5, LevelAttackType::LevelAttack);
        Director().ClearInfo();
        // Set after ClearInfo. True means that the fight is on; the director sets it to false when
        // a level is won or lost.
        Battle().IsEnd = true;
        Battle().monterStateType = MonterStateType::eGuard;
        Battle().armyStateType = ArmyStateType::eGuard;
        Battle().Is_monerReliveAttack = false;
        Battle().IsRelive = true;
        ModeLogicManager::IsBreak = false;
        GameManager::m_Instance()->formationType = FormationType::FormationThree;
        // Fields the director carries from one battle to the next.
        Director().IsHarassType = false;
        Director().CurrentHarassNumber = 0;
        Director().absenNum = 0;
        Time::SetTimeScale(1.0f);
    }
    void TearDown() override {
        // The source and the time scale are global, so a script or a slow motion left here would
        // reach the next test.
        Random::SetSource(nullptr);
        Time::SetTimeScale(1.0f);
        BattleFixture::TearDown();
    }

    static EnemyAttacked& Director() { return *EnemyAttacked::m_Instance(); }
    static CoroutinesManager& Routines() { return *CoroutinesManager::Instance(); }
    static void Level(int32_t level, LevelAttackType type) {
        PlayerDate::mPlayLevel = level;
        LevelMessage::m_Instance()->mAttacktype = type;
    }
    void Players(int32_t n, ArmyType type = ArmyType::eArmySword_1) {
        for (int32_t i = 0; i < n; ++i)
            AddPlayer(type);
    }
    // Compares the whole recorded text including its arguments, so "ShowHint(2)" and "ShowHint(3)"
    // are counted apart.
    int32_t Calls(const std::string& call) const {
        return static_cast<int32_t>(std::count(hud_->calls.begin(), hud_->calls.end(), call));
    }
    // Defence waves of the given sizes, all swords.
    static void Waves(std::initializer_list<int32_t> sizes) {
        // Writes to the shared level data, so the old waves must be cleared first or the new ones
        // would be added behind them.
        LevelMessage* levels = LevelMessage::m_Instance();
        levels->mDefemdTypeList.clear();
        for (int32_t size : sizes) {
            auto wave = std::make_shared<WavesMonster>();
            for (int32_t i = 0; i < size; ++i) {
                auto entry = std::make_shared<MonsterLV>();
                entry->monsterType = MonsterType::TypeZero;
                wave->monsterInfoList.push_back(entry);
            }
            levels->mDefemdTypeList.push_back(wave);
        }
    }
    // Takes the monsters off the mode's list without playing any death, which is enough for the
    // director to find the field empty.
    void KillMonsters() { mode_->monterBaseList.clear(); }

    std::shared_ptr<SpawningMode> mode_;
    KUI_GamePanel* hud_ = nullptr;
    GameObject* hqObj_ = nullptr;
    GameObject* baseObj_ = nullptr;
};

// ---- Random choices and group sizes

TEST_F(EnemyDirectorTest, TheMinerTargetTakesTheWeightsOfTheLevelBand) {
    struct Case {
        int32_t level;
        int32_t r;
        int32_t absen;
    };
    const Case cases[] = {
        {25, 25, 4}, {25, 26, 5},  {25, 75, 5},  {25, 76, 6}, {26, 20, 4}, {26, 21, 5},
        {26, 61, 6}, {100, 10, 4}, {100, 51, 6}, {150, 0, 4}, {150, 1, 5}, {150, 41, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.r));
        Director().CurrentLevel = c.level;
        Script({{c.r, 0, 100}});
        Director().GetOreNumByLevel();
        EXPECT_EQ(Director().absenNum, c.absen);
    }
}

// The first draw moves weight between the choices, the second is compared with the running totals,
// inclusively. With a first draw of 0 the totals are 20, 40, 75, 90 and 100, so 20 picks choice 0,
// 21 and 40 pick 1, 41 picks 2, 90 picks 3 and 91 picks 4.
TEST_F(EnemyDirectorTest, TheFiveWayChoiceShiftsItsWeightsByTheFirstDraw) {
    struct Case {
        int32_t a;
        int32_t r;
        int32_t result;
    };
    // (15, 25, 30, 20, 10) becomes (20, 20, 35, 15, 10), (10, 30, 25, 25, 10) or (15, 30, 30, 20, 5).
    const Case cases[] = {
        {0, 20, 0}, {0, 21, 1}, {0, 40, 1}, {0, 41, 2}, {0, 90, 3}, {0, 91, 4},
        {1, 10, 0}, {1, 11, 1}, {1, 65, 2}, {2, 45, 1}, {2, 95, 3}, {2, 99, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.r));
        Script({{c.a, 0, 3}, {c.r, 0, 100}});
        EXPECT_EQ(EnemyAttacked::productionTypeRandom(15, 25, 30, 20, 10), c.result);
    }
}

// Level 26 with grade 3.7 gives a group of 6, which stands against no players and is raised to 9
// against nine. Even the 40 of level 990 yields to a player with 45 units.
TEST_F(EnemyDirectorTest, ARegularGroupIsTheLevelSizeOrThePlayersArmyWhicheverIsLarger) {
    struct Case {
        int32_t level;
        float grade;
        int32_t players;
        int32_t size;
    };
    const Case cases[] = {
        {5, 0.0f, 0, 2}, {26, 3.7f, 0, 6}, {26, 3.7f, 9, 9}, {990, 50.0f, 0, 40}, {990, 50.0f, 45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        mode_->playBaseList.clear();
        Players(c.players);
        PlayerDate::mPlayLevel = c.level;
        LevelIncreNumManager::m_Instance()->MonsterGrade = c.grade;
        Director().GetNumberAttack();
        EXPECT_EQ(Director().CurrentHarassNumber, c.size);
    }
    // The grade is shared level data, so it is put back for the tests that expect the plain size
    // of 2 at level 5.
    LevelIncreNumManager::m_Instance()->MonsterGrade = 0.0f;
}

// GeneralOffensive holds the launches so far and selects the rule. On the second launch a draw of
// 51 chooses the small group and 50 does not; on the fourth a further draw of 20 gives the larger
// group and 21 the regular one. The count goes back to 0 on the fifth, and a group of 60 is cut to
// 50.
TEST_F(EnemyDirectorTest, HarassmentSizesFollowTheLaunchCountAndStayWithinFifty) {
    struct Case {
        const char* name;
        int32_t offensive;
        int32_t level;
        int32_t players;
        std::vector<Draw> draws;
        int32_t size;
        int32_t offensiveAfter;
    };
    const std::vector<Case> cases = {
        {"first, level 1", 0, 1, 0, {{0, 0, 100}, {2, 1, 3}}, 2, 0},
        {"first, level 3", 0, 3, 0, {{0, 0, 100}, {1, 1, 3}}, 5, 0},
        {"first, level 7", 0, 7, 0, {{0, 0, 100}, {10, 1, 11}}, 10, 0},
        {"second, small", 1, 7, 0, {{51, 0, 100}, {10, 6, 11}}, 14, 1},
        {"second, general", 1, 7, 0, {{50, 0, 100}}, 2, 1},
        {"fourth, general", 3, 7, 0, {{0, 0, 100}, {20, 0, 100}, {13, 8, 14}}, 19, 3},
        {"fourth, regular", 3, 7, 0, {{0, 0, 100}, {21, 0, 100}}, 2, 3},
        {"fifth wraps", 4, 7, 0, {{0, 0, 100}, {0, 0, 100}, {3, 1, 11}}, 3, 0},
        {"third, capped", 2, 7, 60, {{0, 0, 100}}, 50, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode_->playBaseList.clear();
        Players(c.players);
        PlayerDate::mPlayLevel = c.level;
        Director().GeneralOffensive = c.offensive;
        // This source gets exactly the draws of the row, without the fallback of the other script,
        // as nothing but the one call draws from it.
        std::vector<uint64_t> raws;
        for (const Draw& d : c.draws)
            raws.push_back(RawFor(d));
        Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
        Director().GetCurrentHarassNum();
        EXPECT_EQ(Director().CurrentHarassNumber, c.size);
        EXPECT_EQ(Director().GeneralOffensive, c.offensiveAfter);
    }
}

// The raw numbers 0 and all ones give the two ends of whatever range is asked for, so each level
// needs two calls to pin its range. Between 50 and 51 the lower end drops from 7 to 6 while the
// upper one rises from 8 to 9.
TEST_F(EnemyDirectorTest, RetreatThresholdsGrowWithTheLevel) {
    struct Case {
        int32_t level;
        int32_t lowest;
        int32_t highest;
    };
    const Case cases[] = {{5, 2, 3}, {10, 3, 4}, {50, 7, 8}, {51, 6, 9}, {100, 6, 9}, {101, 7, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        PlayerDate::mPlayLevel = c.level;
        Random::SetSource(std::make_unique<StrictScriptedSource>(std::vector<uint64_t>{0, ~0ULL}));
        EXPECT_EQ(Director().GetBackEnemyNum(), c.lowest);
        EXPECT_EQ(Director().GetBackEnemyNum(), c.highest);
    }
}

// ---- The attack cycle

TEST_F(EnemyDirectorTest, TheCycleGathersLaunchesAfterFourSecondsRetreatsAndComesBack) {
    // EnemyInto: the miner target, no harassment (51), no late call (26).
    Script({{1, 0, 100}, {51, 0, 100}, {26, 0, 100}});
    Director().EnemyInto(true);
    EXPECT_TRUE(Director().IsStartAttack);
    EXPECT_FALSE(Director().IsHarassType);
    EXPECT_FALSE(Director().IsConvene);
    EXPECT_EQ(Calls("StartShowAttack"), 1);

    // Gathering: level 5 waits for 2 non-miners; a miner does not count.
    mode_->MoterCreateArmy(MonterArmyType::eArmySword_1);
    mode_->MoterCreateArmy(MonterArmyType::eArmyMill_4);
    Director().UpdateLevelAttack(0.02f);
    EXPECT_EQ(Director().CurrentHarassNumber, 2);
    EXPECT_FALSE(Director().IsEnemyTwoAttack);
    mode_->MoterCreateArmy(MonterArmyType::eArmyShooter_2);
    Director().UpdateLevelAttack(0.02f);
    EXPECT_TRUE(Director().IsEnemyTwoAttack);
    EXPECT_TRUE(Routines().IsThreeStart);
    EXPECT_EQ(Director().GeneralOffensive, 1);
    // The launch itself only starts a wait of 4 s, during which the stance stays on guard. The two
    // runs of 3.9 and 0.2 s put the change between them.
    RunSeconds(3.9);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eGuard);
    RunSeconds(0.2);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eAttack);
    EXPECT_FALSE(Routines().IsThreeStart);

    // Attacking, engaged and outnumbered (3 places against 2): the threshold 2 reaches the 2 monsters.
    Players(3);
    ModeLogicManager::IsBreak = true;
    // The first draw is the retreat threshold, the second the wait before the next cycle. Two
    // fighters are left and the threshold is 2, so the retreat comes in the same call.
    Script({{2, 2, 4}, {8, 8, 12}});
    Director().UpdateLevelAttack(0.02f);
    EXPECT_EQ(Director().EnemyBack, 2);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eGuard);
    EXPECT_TRUE(Routines().IsNomalAttack);
    EXPECT_FALSE(Director().IsEnemyTwoAttack) << "the next guard phase computes a new group";

    // The next cycle 8 s later; a second retreat meanwhile starts no second routine.
    Battle().monterStateType = MonterStateType::eAttack;
    Director().UpdateLevelAttack(0.02f);
    RunSeconds(7.9);
    EXPECT_TRUE(Routines().IsNomalAttack);
    // Cleared by hand late in the wait, so that finding it true again proves that the next cycle
    // was started by the routine. The wait still ends at 8 s although a second retreat came in
    // between.
    Director().IsStartAttack = false;
    RunSeconds(0.2);
    EXPECT_FALSE(Routines().IsNomalAttack);
    EXPECT_TRUE(Director().IsStartAttack);
}

// With four monsters above the threshold of 2, time is what ends this attack. The limit is drawn
// anew in each frame while the threshold is drawn once, which is why the script has one draw for
// the threshold and two for the limit.
TEST_F(EnemyDirectorTest, ATimedRetreatComesWithinFifteenToNineteenSecondsWhenAboveTheThreshold) {
    for (int32_t i = 0; i < 4; ++i)
        mode_->MoterCreateArmy(MonterArmyType::eArmySword_1);
    Players(6);
    ModeLogicManager::IsBreak = true;
    Battle().monterStateType = MonterStateType::eAttack;
    // One second before the lowest possible limit of 15 s, so that two steps of half a second
    // reach it exactly.
    Director().AttavkTime = 14.0f;
    // Threshold 2 of 4 monsters; then the frame's limit 15 against 14.5 s, and 15 against 15 s.
    Script({{2, 2, 4}, {15, 15, 20}, {15, 15, 20}, {3, 2, 5}, {8, 8, 12}});
    Director().UpdateLevelAttack(0.5f);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eAttack);
    Director().UpdateLevelAttack(0.5f);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eGuard);
    EXPECT_EQ(Director().AttavkTime, 0.0f);
    // The next cycle after 8 + 3 s.
    Random::SetSource(std::make_unique<HighSource>());
    RunSeconds(10.9);
    EXPECT_TRUE(Routines().IsNomalAttack);
    RunSeconds(0.2);
    EXPECT_FALSE(Routines().IsNomalAttack);
}

// Four monsters against a group of 3 show that the marks go to the first ones in the list and
// leave the fourth alone. Marking hands the group over to IsEnemyDeath and resets the group size
// to 0.
TEST_F(EnemyDirectorTest, AHarassmentMarksItsGroupOnceSettledAndFollowsUpAfterTheyFall) {
    for (int32_t i = 0; i < 4; ++i)
        mode_->MoterCreateArmy(MonterArmyType::eArmySword_1);
    Director().IsHarassType = true;
    Director().CurrentHarassNumber = 3;
    Battle().IsGraud = false;
    Director().UpdateLevelAttack(0.02f);
    EXPECT_FALSE(mode_->monterBaseList[0]->IsSaoRao) << "not before the army has settled";
    Battle().IsGraud = true;
    Director().UpdateLevelAttack(0.02f);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(mode_->monterBaseList[i]->IsSaoRao, i < 3) << i;
    EXPECT_TRUE(Director().IsEnemyDeath);
    EXPECT_EQ(Director().CurrentHarassNumber, 0);
    EXPECT_EQ(Calls("ShowHint(2)"), 1) << "the start-of-attack warning";

    // The harassers fall: the follow-up 9 to 11 s later starts the next cycle.
    mode_->monterBaseList.resize(1);
    mode_->monterBaseList[0]->IsSaoRao = false;
    Script({{9, 9, 12}});
    Director().UpdateLevelAttack(0.02f);
    EXPECT_FALSE(Director().IsEnemyDeath);
    EXPECT_TRUE(Routines().IsShaoRaoAttack);
    RunSeconds(9.1);
    EXPECT_FALSE(Routines().IsShaoRaoAttack);
    EXPECT_TRUE(Director().IsStartAttack);

    // Any attack stance ends a harassment on the next frame.
    Director().IsHarassType = true;
    Battle().monterStateType = MonterStateType::eAttack;
    Director().UpdateLevelAttack(0.02f);
    EXPECT_FALSE(Director().IsHarassType);
}

// The draws 50 and 25 would pass both chances. The late call is accepted, so it is the player's
// attack stance that rules out the harassment.
TEST_F(EnemyDirectorTest, NoHarassmentAgainstAnAttackingPlayer) {
    Battle().armyStateType = ArmyStateType::eAttack;
    Script({{1, 0, 100}, {50, 0, 100}, {25, 0, 100}});
    Director().EnemyInto(true);
    EXPECT_FALSE(Director().IsHarassType);
    EXPECT_TRUE(Director().IsConvene);
}

// ---- The dispatcher

TEST_F(EnemyDirectorTest, TheDispatcherForcesAttacksOnPopulationWeakDefenceAndAnEmptyArmy) {
    struct Case {
        const char* name;
        int32_t monsters;
        int32_t players;
        int32_t barricades;
        bool started;
        bool hold;
        bool attack;
    };
    const Case cases[] = {
        {"population 60", 60, 5, 3, true, false, true},
        {"population 59", 59, 5, 3, true, false, false},
        {"held after a revive", 60, 5, 3, true, true, false},
        {"weak defence", 0, 1, 2, false, false, true},
        {"three barricades", 0, 1, 3, false, false, false},
        {"empty army", 0, 0, 3, true, false, true},
        {"empty army, not started", 0, 0, 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KillMonsters();
        mode_->playBaseList.clear();
        // Miners are used because they take places in the population, which shows that this limit
        // counts them although the gathering of a group does not.
        for (int32_t i = 0; i < c.monsters; ++i)
            mode_->MoterCreateArmy(MonterArmyType::eArmyMill_4);
        Players(c.players);
        mode_->zhaLanNum = c.barricades;
        // The clear comes before the flags of the row, so they are not reset by it. With
        // IsThreeBefore off the call timer stays out of the way, and the attack can come only from
        // the rule under test.
        Director().ClearInfo();
        Director().IsThreeBefore = false;
        Director().IsStartAttack = c.started;
        Director().absenNum = 0;
        Battle().Is_monerReliveAttack = c.hold;
        Battle().monterStateType = MonterStateType::eGuard;
        Battle().IsGraud = false;
        Random::SetSource(std::make_unique<HighSource>());
        Director().TimeCallMethond(0.02f);
        EXPECT_EQ(Battle().monterStateType == MonterStateType::eAttack, c.attack);
    }
}

// With no barricades left, the weak-defence rule would attack if it ran. The stance staying on
// guard and the call timer at 0 show that the tutorial branch leaves the rest out, until the
// player's own attack stance is copied.
TEST_F(EnemyDirectorTest, WhileTheTutorialRunsTheEnemyFollowsThePlayerAndNothingElseRuns) {
    Level(1, LevelAttackType::LevelAttack);
    TutorialManager::m_Instance()->isTutorial = true;
    TutorialManager::m_Instance()->mCurtTutorialStep = 3;
    Director().IsStartAttack = true;
    mode_->zhaLanNum = 0;
    Director().TimeCallMethond(0.5f);
    EXPECT_FALSE(mode_->IsInstansEnmy);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eGuard) << "no weak-defence attack either";
    EXPECT_EQ(Director().CallTime, 0.0f);
    Battle().armyStateType = ArmyStateType::eAttack;
    Director().TimeCallMethond(0.5f);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eAttack);
    EXPECT_EQ(Calls("StartShowAttack"), 1);
}

// Twenty units switch the formation and use up IsChangeFormaFiveType. The later request for a
// change must then leave formation five in place.
TEST_F(EnemyDirectorTest, ALargeArmyTakesFormationFiveOnceAndKeepsIt) {
    Players(20);
    Director().IsThreeBefore = false;
    Director().TimeCallMethond(0.02f);
    EXPECT_EQ(GameManager::m_Instance()->formationType, FormationType::FormationFive);
    EXPECT_FALSE(Director().IsChangeFormaFiveType);
    Director().ChangeFormationType();
    EXPECT_EQ(GameManager::m_Instance()->formationType, FormationType::FormationFive);
}

// ---- Calls for help

TEST_F(EnemyDirectorTest, ACallForHelpBringsTheArmySizeGiveOrTakeOneOrTwo) {
    struct Case {
        int32_t a, b, count;
    };
    const Case cases[] = {{1, 1, 7}, {1, 2, 8}, {2, 1, 5}, {2, 2, 4}};
    Level(16, LevelAttackType::LevelAttack);
    Players(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        KillMonsters();
        mode_->spawned.clear();
        Director().ClearInfo();
        // A single point of damage out of 1000 is enough for the early call.
        mode_->monsterTower->Hp = 999.0f;
        std::vector<uint64_t> raws{RawFor({c.a, 1, 3}), RawFor({c.b, 1, 3})};
        for (int32_t i = 0; i < c.count; ++i)
            raws.push_back(0);  // each reinforcement a sword
        Random::SetSource(std::make_unique<StrictScriptedSource>(std::move(raws)));
        Director().AcallEnemyStart();
        EXPECT_EQ(static_cast<int32_t>(mode_->spawned.size()), c.count);
        EXPECT_FALSE(Director().IsThreeBefore) << "the early call ends the call timer";
        EXPECT_FALSE(Director().EnemyAttackInfo);
        EXPECT_FALSE(Director().IsCallChangePost);
        EXPECT_TRUE(Director().IsOpenShield);
    }
    // The panel's calls add up over the table, so four rows make one hint each.
    EXPECT_EQ(Calls("ShowHint(3)"), 4);
}

TEST_F(EnemyDirectorTest, NoCallForHelpBelowLevelSixteenOrWithAnUntouchedBase) {
    Players(6);
    // Two conditions are broken one at a time: a damaged base at level 15, then an untouched base
    // at level 16.
    Level(15, LevelAttackType::LevelAttack);
    mode_->monsterTower->Hp = 500.0f;
    Director().AcallEnemyStart();
    Level(16, LevelAttackType::LevelAttack);
    mode_->monsterTower->Hp = 1000.0f;
    Director().AcallEnemyStart();
    EXPECT_TRUE(mode_->spawned.empty());
    EXPECT_FALSE(Director().IsOpenShield);
    // The late call wants the 26 % draw and the base at 95 % or less.
    mode_->monsterTower->Hp = 951.0f;
    Director().IsConvene = true;
    Director().AcallEnemy();
    EXPECT_TRUE(mode_->spawned.empty());
}

// The nine draws are the direction, the amount of 1 and one for each of the 7 units that arrive.
// With the shield up, damage of 100 leaves the base at 900; once it is down the same blow takes it
// to 800.
TEST_F(EnemyDirectorTest, TheShieldHoldsForTenSecondsOfScaledTimeAndTheBaseTakesNoDamage) {
    Level(16, LevelAttackType::LevelAttack);
    Players(6);
    mode_->monsterTower->Hp = 900.0f;
    Director().IsConvene = true;
    Script({{1, 1, 3},
            {1, 1, 3},
            {0, 0, 100},
            {0, 0, 100},
            {0, 0, 100},
            {0, 0, 100},
            {0, 0, 100},
            {0, 0, 100},
            {0, 0, 100}});
    Director().AcallEnemy();
    EXPECT_EQ(mode_->spawned.size(), 7u);
    EXPECT_FALSE(Director().IsEnemyConvene);
    ASSERT_NE(mode_->monsterTower->mEffDef.Get(), nullptr);
    EXPECT_TRUE(mode_->monsterTower->mEffDef->ActiveSelf());
    mode_->monsterTower->Blool(100.0f);
    EXPECT_EQ(mode_->monsterTower->Hp, 900.0f);
    // At half speed 19.8 s of running time are 9.9 s of the shield's time and 20.2 s are 10.1 s,
    // so a shield timed on the real clock would already be gone at the first check.
    Time::SetTimeScale(0.5f);
    RunSeconds(19.8);
    EXPECT_TRUE(Director().IsOpenShield) << "9.9 s of game time";
    RunSeconds(0.4);
    EXPECT_FALSE(Director().IsOpenShield);
    EXPECT_FALSE(mode_->monsterTower->mEffDef->ActiveSelf());
    mode_->monsterTower->Blool(100.0f);
    EXPECT_EQ(mode_->monsterTower->Hp, 800.0f);
}

// ---- Miners

TEST_F(EnemyDirectorTest, AMinerIsBoughtTwoSecondsAfterTheRequestOneAtATime) {
    const int32_t price = ArmyManager::m_Instance()->GetMonterArmyInfo(3)->Price;
    // Ten more than the price, so after one purchase the rest is too small for another and the
    // same setup serves the refusal below.
    Battle().monterGoldNum = price + 10;
    Director().absenNum = 4;
    Director().ProductaBsenNum();
    Director().ProductaBsenNum();
    EXPECT_TRUE(Routines().IsProductAbsemFather);
    RunSeconds(1.9);
    EXPECT_TRUE(mode_->spawned.empty());
    RunSeconds(0.2);
    ASSERT_EQ(mode_->spawned.size(), 1u);
    EXPECT_EQ(mode_->spawned[0], MonterArmyType::eArmyMill_4);
    EXPECT_EQ(Battle().monterGoldNum, 10);
    EXPECT_FALSE(Routines().IsProductAbsemFather);

    // Too little budget: no purchase and the latch released at once.
    Director().ProductaBsenNum();
    EXPECT_FALSE(Routines().IsProductAbsemFather);

    // A purchase that finds the base destroyed spends nothing.
    Battle().monterGoldNum = price;
    Director().ProductaBsenNum();
    mode_->monsterTower->Hp = 0.0f;
    RunSeconds(2.1);
    EXPECT_EQ(mode_->spawned.size(), 1u);
    EXPECT_EQ(Battle().monterGoldNum, price);
    EXPECT_FALSE(Routines().IsProductAbsemFather);
}

// ---- Tips and level flags

TEST_F(EnemyDirectorTest, TipsAndLevelFlagsAreWrittenOncePerInstallation) {
    PlayerPrefs::DeleteKey("eArmyShooter");
    PlayerPrefs::DeleteKey("eNomalLevel");
    Level(2, LevelAttackType::LevelAttack);
    for (int32_t battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        Director().ClearInfo();
        // 190 steps of 0.01 s stop at 1.9 s and the next 20 reach 2.1 s, on either side of the 2 s
        // for the tip, with room for the rounding of the added steps.
        for (int32_t i = 0; i < 190; ++i) {
            Director().ShowNewSoliderInfo(0.01f);
            Director().SetGameContent(0.01f);
        }
        EXPECT_EQ(PlayerPrefs::HasKey("eArmyShooter"), battle == 1);
        for (int32_t i = 0; i < 20; ++i) {
            Director().ShowNewSoliderInfo(0.01f);
            Director().SetGameContent(0.01f);
        }
        EXPECT_TRUE(PlayerPrefs::HasKey("eArmyShooter"));
        RunFrames(2);
        EXPECT_EQ(Calls("ShowNewTipsMonster(1)"), 1);
        // The level flag: 7 s on a first archer level, 2 s afterwards.
        EXPECT_EQ(PlayerPrefs::HasKey("eNomalLevel"), battle == 1);
        // Five more seconds bring the total to 7.1 s, past the 7 s that the level flag takes in
        // the first battle.
        for (int32_t i = 0; i < 500; ++i)
            Director().SetGameContent(0.01f);
        EXPECT_TRUE(PlayerPrefs::HasKey("eNomalLevel"));
    }
}

// ---- Routines and latches

TEST_F(EnemyDirectorTest, ALatchedRoutineIgnoresASecondRequestAndKeepsItsWait) {
    Routines().DelayThreeSecEvent(4.0f, MonterStateType::eAttack);
    RunSeconds(2.0);
    Routines().DelayThreeSecEvent(4.0f, MonterStateType::eAttack);
    RunSeconds(2.1);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eAttack);
    EXPECT_FALSE(Routines().IsThreeStart);
}

TEST_F(EnemyDirectorTest, LeavingOrRestartingEndsThePendingRoutinesAsIfTheBattleWereOver) {
    Level(5, LevelAttackType::LevelDefemd);
    Waves({2, 2, 2});
    // A wave scheduled with a delay of 0.3 × 20 × 0.7 s.
    Director().DefenseIndex = 1.0f;
    Director().defenseTime = 0.0f;
    // The two draws lead to the factor 0.3 in the delay, about 4.2 s in all, so the wave is still
    // waiting when the battle is cleared.
    Script({{0, 0, 3}, {0, 0, 100}});
    Director().DefenseType();
    ASSERT_TRUE(Routines().IsDefenseStart);
    // The battle is restarted before it fires: nothing spawns and the latches are free.
    Director().ClearInfo();
    EXPECT_FALSE(Routines().IsDefenseStart);
    EXPECT_FALSE(Director().IsDefenseAtt);
    RunSeconds(1.0);
    EXPECT_TRUE(mode_->spawned.empty());
    EXPECT_EQ(Director().DefenseIndex, 1.0f);

    // A pending next attack does not start a cycle on the home screen.
    Random::SetSource(std::make_unique<HighSource>());
    // The source with the highest draws makes this wait as long as it can get, 11 s, and the 12 s
    // below outlast it.
    Routines().DelayNomalAttack(0.0f);
    Director().ClearCallMethond();
    EXPECT_FALSE(Routines().IsNomalAttack);
    RunSeconds(12.0);
    EXPECT_FALSE(Director().IsStartAttack);
}

// Two routines are in flight at once. The one from the old battle is due at 1.0 s and compares the
// battle number it started with; the new one is due at 0.5 s and spawns its two monsters. A count
// still at 2 after 1.6 s shows that the old one ended without spawning.
TEST_F(EnemyDirectorTest, AStaleWaveRoutineFindsAnotherBattleAndSpawnsNothing) {
    Level(5, LevelAttackType::LevelDefemd);
    Waves({2, 2, 2});
    Routines().DelayDefenseSecEvent(1.0f);
    // A restart that the routines were not told of: the battle number has moved on.
    Routines().IsDefenseStart = true;
    const uint32_t before = Director().BattleGeneration();
    Director().ClearCallMethond();
    EXPECT_NE(Director().BattleGeneration(), before);
    // The latch is freed by hand so that the second routine can start while the first is still
    // waiting.
    Routines().IsDefenseStart = false;
    Routines().DelayDefenseSecEvent(0.5f);
    RunSeconds(0.6);
    EXPECT_EQ(mode_->spawned.size(), 2u) << "the new battle's own wave";
    RunSeconds(1.0);
    EXPECT_EQ(mode_->spawned.size(), 2u);
}

// ---- Defence levels

TEST_F(EnemyDirectorTest, DefenceWavesComeByTheirDelaysWithProgressAndTheLevelIsWonAfterTheLast) {
    Level(5, LevelAttackType::LevelDefemd);
    Waves({2, 3, 1});
    Director().DefenseAttack();
    EXPECT_EQ(mode_->spawned.size(), 2u);
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eAttack);
    EXPECT_EQ(Calls("LoadProgress(1)"), 1);
    EXPECT_EQ(GameManager::m_Instance()->formationType, FormationType::FormationSix);

    // Wave 1 has 3 monsters against 1 player unit on guard: 0.35 × wait × 0.7.
    Players(1);
    KillMonsters();
    // Read before the update, so that the expected delay uses the waiting time of the wave about
    // to be scheduled.
    const float wait = LevelMessage::m_Instance()->GetCurrentWaiteTime();
    Script({{2, 0, 3}, {50, 0, 100}});
    Director().UpdateDefense();
    EXPECT_EQ(Battle().monterStateType, MonterStateType::eGuard);
    EXPECT_TRUE(Director().IsDefenseAtt);
    EXPECT_FLOAT_EQ(Director().temporaryTime, 0.35f * wait * 0.7f);
    EXPECT_EQ(Calls("ShowHint(4)"), 0);
    RunSeconds(Director().temporaryTime + 0.1);
    EXPECT_EQ(mode_->spawned.size(), 5u);
    EXPECT_EQ(Director().DefenseIndex, 2.0f);
    EXPECT_EQ(Calls("LoadProgress(2)"), 1);
    EXPECT_FALSE(Director().IsDefenseAtt);

    // The last wave is announced when it is scheduled; with enough units it comes on the next frame.
    KillMonsters();
    // The last wave has one monster against one player unit, so the same draws as before now give
    // no delay at all.
    Script({{2, 0, 3}, {50, 0, 100}});
    Director().UpdateDefense();
    EXPECT_EQ(Calls("ShowHint(4)"), 1);
    EXPECT_EQ(Director().temporaryTime, 0.0f);
    RunFrames(2);
    EXPECT_EQ(mode_->spawned.size(), 6u);
    EXPECT_EQ(Director().DefenseIndex, 3.0f);

    KillMonsters();
    Director().UpdateDefense();
    EXPECT_FALSE(Battle().IsEnd);
    EXPECT_TRUE(Director().IsOver);
    EXPECT_EQ(Director().DefenseIndex, 0.0f);
    EXPECT_EQ(Calls("RoleIconExitAmin"), 1);
    // The field is still empty, so the win condition still holds; it is IsOver that keeps the
    // sequence from starting again.
    Director().UpdateDefense();
    EXPECT_EQ(Calls("RoleIconExitAmin"), 1) << "the win sequence runs once";
}

// The tip waits for several conditions, and the first two are remembered in flags of their own. A
// unit at 69 is not far enough and one at 70 is; the last update shows that the tip is given once.
TEST_F(EnemyDirectorTest, TheDefenceTipNeedsARangedMonsterAnAdvancedUnitAndTheEngagement) {
    Level(5, LevelAttackType::LevelDefemd);
    Battle().monterStateType = MonterStateType::eAttack;
    Battle().armyStateType = ArmyStateType::eAttack;
    mode_->MoterCreateArmy(MonterArmyType::eArmyMaster_3);
    AddPlayer(ArmyType::eArmySword_1, 69.0f);
    Director().UpdateDefense();
    EXPECT_TRUE(Director().IsShoter);
    EXPECT_FALSE(Director().IsDistance);
    AddPlayer(ArmyType::eArmySword_1, 70.0f);
    ModeLogicManager::IsBreak = true;
    Director().UpdateDefense();
    EXPECT_TRUE(Director().IsDistance);
    EXPECT_EQ(Calls("StartShowGuard"), 1);
    EXPECT_EQ(Calls("ShowHint(5)"), 1);
    Director().UpdateDefense();
    EXPECT_EQ(Calls("ShowHint(5)"), 1);
}

// ---- Wave and boss wins

TEST_F(EnemyDirectorTest, WaveAndBossLevelsAreWonWhenTheFieldIsClearTheBossOneSecondLater) {
    struct Case {
        LevelAttackType type;
        double results;
    };
    const Case cases[] = {{LevelAttackType::LevelAwave, 1.05}, {LevelAttackType::LevelBoss, 2.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.type));
        Level(10, c.type);
        // Each row follows a finished or fresh battle, so the clear comes first and the fight is
        // then switched on again. The recorded calls are emptied too, which lets each row expect
        // exactly one result.
        Director().ClearInfo();
        Battle().IsEnd = true;
        hud_->calls.clear();
        mode_->playBaseList.clear();
        auto unit = AddPlayer(ArmyType::eArmySword_1);
        KillMonsters();
        mode_->MoterCreateArmy(MonterArmyType::eArmyMill_4);
        Director().TimeCallMethond(0.02f);
        EXPECT_FALSE(Battle().IsEnd) << "a miner does not hold the field";
        EXPECT_EQ(unit->stateType, PlayStateType::win);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.55f);
        // Game seconds at 0.55: the guard pose at 0.95 s, the results at c.results.
        RunSeconds(0.9 / 0.55);
        EXPECT_EQ(unit->stateType, PlayStateType::win);
        RunSeconds(0.1 / 0.55);
        EXPECT_EQ(unit->stateType, PlayStateType::graud);
        RunSeconds((c.results - 1.0 - 0.05) / 0.55);
        EXPECT_EQ(Calls("GameOver(true)"), 0);
        RunSeconds(0.1 / 0.55);
        EXPECT_EQ(Calls("GameOver(true)"), 1);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    }
}

// ---- The time limit

TEST_F(EnemyDirectorTest, TheTimeLimitEndsWithTheMissileOnItsTimeline) {
    LevelMessage* levels = LevelMessage::m_Instance();
    levels->limitTime = 0.05f;
    CameraAnimatior* camera = CameraAnimatior::Instance();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->MainCameraObj);
    // The camera stands at its start point, so the swing takes 0.5 s.
    camera->MainCameraObj->GetTransform()->SetLocalPosition(camera->startPoint);
    Players(6);
    Director().IsThreeBefore = false;
    // The first call only starts the count and its step is not added. The second brings it to 0.04
    // s, below the limit of 0.05 s, and the third to 0.08 s, which ends it.
    Director().TimeCallMethond(0.04f);
    EXPECT_TRUE(Director().IsCountDownTime);
    Director().TimeCallMethond(0.04f);
    EXPECT_TRUE(Director().IsCountDownTime);
    Director().TimeCallMethond(0.04f);
    EXPECT_FALSE(Director().IsCountDownTime);
    EXPECT_TRUE(Director().Is_LimtTime);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
    EXPECT_FALSE(Director().IsOver);

    const TemplatePool* missiles = nullptr;
    auto activeMissiles = [&] {
        // Looked up on every call, because the pool need not exist before the first missile has
        // been taken from it. The result is kept outside the lambda for the position check that
        // follows.
        missiles = PoolManager::Instance()->FindPool("eff_daodanbaozha");
        if (missiles == nullptr) return 0;
        return static_cast<int32_t>(
            std::count_if(missiles->m_objecs.begin(), missiles->m_objecs.end(),
                          [](const auto& copy) { return copy && copy->ActiveSelf(); }));
    };
    // The slow motion lasts 0.2 s of game time, which takes 0.4 s at half speed. From its end the
    // missile is due after the swing of 0.5 s, the hit 1 s later and the removal 3 s after the
    // missile appeared; the waits below bracket each of these.
    RunSeconds(0.21 / 0.5);
    EXPECT_TRUE(Director().IsOver);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    RunSeconds(0.45);
    EXPECT_EQ(activeMissiles(), 0);
    RunSeconds(0.1);
    EXPECT_EQ(activeMissiles(), 1);
    ASSERT_NE(missiles, nullptr);
    EXPECT_EQ(missiles->m_objecs[0]->GetTransform()->Position().z, 15.8f) << "it strikes the headquarters";
    RunSeconds(0.9);
    EXPECT_GT(mode_->playTower->Hp, 0.0f);
    RunSeconds(0.1);
    EXPECT_LE(mode_->playTower->Hp, 0.0f);
    EXPECT_FALSE(Battle().IsEnd);
    RunSeconds(1.9);
    EXPECT_EQ(activeMissiles(), 1);
    RunSeconds(0.1);
    EXPECT_EQ(activeMissiles(), 0);

    // The next battle's unit deaths take their own styles again.
    Director().ClearInfo();
    EXPECT_FALSE(Director().Is_LimtTime);
}

// The win is set while the count is running. Three seconds would cover the slow motion, the swing
// and the hit, about 1.7 s together, so a standing headquarters shows that the missile was not
// sent.
TEST_F(EnemyDirectorTest, ATimeLimitAfterAWinOnlyStopsTheCountDown) {
    LevelMessage::m_Instance()->limitTime = 0.01f;
    Director().IsThreeBefore = false;
    Players(6);
    Director().TimeCallMethond(0.02f);
    Director().IsOver = true;
    Director().TimeCallMethond(0.02f);
    EXPECT_FALSE(Director().IsCountDownTime);
    RunSeconds(3.0);
    EXPECT_GT(mode_->playTower->Hp, 0.0f);
}

// ---- The enemy base

TEST_F(EnemyDirectorTest, TheEnemyBaseFallsIntoTheVictorySequence) {
    MonterGuardTower& base = *mode_->monsterTower;
    CameraAnimatior* camera = CameraAnimatior::Instance();
    ASSERT_TRUE(camera != nullptr && camera->MainCameraObj);
    // The camera is placed at the depth of the victory view, so the swing has no distance to cover
    // and takes its shortest time. The waits below are built on that.
    camera->MainCameraObj->GetTransform()->SetLocalPosition({0.0f, 12.0f, camera->OurVictoryPoint.z});
    EXPECT_EQ(base.GetObj()->GetTransform()->Position().z,
              GameManager::m_Instance()->monterGuDingNum + 82.0f);
    auto unit = AddPlayer(ArmyType::eArmySword_1);
    mode_->MoterCreateArmy(MonterArmyType::eArmySword_1);
    Battle().harmEnd = 0;
    // The damage is taken in full from the base but recorded without its fraction, 400 for 400.5.
    // The base keeps 599.5, so the 700 of the next blow destroys it.
    base.Blool(400.5f);
    EXPECT_EQ(Battle().harmEnd, 400);
    EXPECT_TRUE(Battle().IsEnd);
    base.Blool(700.0f);
    EXPECT_FALSE(Battle().IsEnd);
    EXPECT_FALSE(base.IsJiDiBaoZha);
    // The swing of 0.5 s (the camera stands at the victory view's depth), then the explosion: every
    // monster dead, the army `failed`.
    RunSeconds(0.6);
    EXPECT_EQ(mode_->monterBaseList[0]->stateType, PlayStateType::death);
    EXPECT_EQ(unit->stateType, PlayStateType::failed);
    // The cheer 2.3 s into the explosion, the results 1.05 s of game time at 0.55 after it.
    RunSeconds(2.1);
    EXPECT_FALSE(base.IsJiDiBaoZha);
    RunSeconds(0.2);
    EXPECT_TRUE(base.IsJiDiBaoZha);
    EXPECT_EQ(unit->stateType, PlayStateType::win);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.55f);
    RunSeconds(1.7);
    EXPECT_EQ(Calls("EndGame(true, true)"), 0);
    RunSeconds(0.2);
    EXPECT_EQ(Calls("EndGame(true, true)"), 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    // Another blow on the destroyed base must not start the sequence again; 5 s are longer than
    // the whole of it.
    base.Blool(10.0f);
    RunSeconds(5.0);
    EXPECT_EQ(Calls("EndGame(true, true)"), 1) << "the sequence runs once";
}

TEST_F(EnemyDirectorTest, TheEnemyBasePaysTheEnemysBudget) {
    Battle().monterGoldNum = 100;
    mode_->monsterTower->AddGoid(24);
    EXPECT_EQ(Battle().monterGoldNum, 124);
}

}  // namespace

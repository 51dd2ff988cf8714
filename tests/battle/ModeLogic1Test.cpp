/*
 * Drives the battle mode through whole battles in a started headless game: opening, ticks, pause,
 * revive, restart and exit. A recording subclass takes the mode's place and writes each spawner
 * call into one ordered trace, which the traced units share. Player soldiers are still created,
 * while monster spawns are only noted. A test edits the level row, starts the battle, then either
 * calls Update by hand for exact steps or lets game time run. The row has to be edited before the
 * start, because the opening is built from it.
 */
#include "battle/ModeLogic_1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CoroutinesManager.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/SceneModeManager.h"
#include "battle/StartCreateOre.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/FieldBase.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

// What the battle asked of the mode's spawners and the units' frames, in order.
using Trace = std::vector<std::string>;

// The battle mode with its spawners recorded. The player's soldiers are still made; the monster spawners
// only record, and a purchase can be scripted.
class RecordingMode : public ModeLogic_1 {
public:
    explicit RecordingMode(Trace& trace) : trace_(trace) {}

    // Notes the call and then really creates the soldier. The number in the text is the army type;
    // the tests rely on 3 being the miners.
    void CreateArmy(ArmyType type, bool isStart) override {
        trace_.push_back("CreateArmy(" + std::to_string(static_cast<int32_t>(type)) + ")");
        ModeLogic_1::CreateArmy(type, isStart);
    }
    void CreateOurBigArmy(ArmyType type, bool isTouch) override {
        trace_.push_back("CreateOurBigArmy(" + std::to_string(static_cast<int32_t>(type)) + ")");
        ModeLogic_1::CreateOurBigArmy(type, isTouch);
    }
    // Does not call the base class, so monterBaseList holds just what a test puts there.
    void MoterCreateArmy(MonterArmyType type) override {
        trace_.push_back("MoterCreateArmy(" + std::to_string(static_cast<int32_t>(type)) + ")");
    }
    // With `buys` set it leaves behind what a purchase leaves: IsMonter marks it as pending,
    // randomNum is the type that will come and InstansTime the seconds until then.
    void MonterInstans() override {
        trace_.push_back("MonterInstans");
        if (!buys) return;
        IsMonter = true;
        randomNum = 2;
        InstansTime = 1.0f;
    }

    bool buys = false;

private:
    Trace& trace_;
};

class TracedUnit : public PlayBase {
public:
    TracedUnit(GameObject* obj, Trace& trace, std::string name)
        : PlayBase(obj), trace_(trace), name_(std::move(name)) {}
    // Replaces the unit's whole frame with one trace entry, so the tick's order can be read
    // without movement or combat getting in the way.
    void Run(float /*SecTime*/) override { trace_.push_back(name_); }

private:
    Trace& trace_;
    std::string name_;
};

class TracedMonster : public MonterBase {
public:
    TracedMonster(GameObject* obj, Trace& trace, std::string name)
        : MonterBase(obj), trace_(trace), name_(std::move(name)) {}
    void Run(float /*SecTime*/) override { trace_.push_back(name_); }

private:
    Trace& trace_;
    std::string name_;
};

class CountingBehaviour : public PlayType {
public:
    void PauseTypeCut() override { ++pauseTypeCuts; }
    int32_t pauseTypeCuts = 0;
};

// Matches the whole text, so the type number in the brackets has to agree as well.
int32_t Count(const Trace& trace, const std::string& call) {
    return static_cast<int32_t>(std::count(trace.begin(), trace.end(), call));
}

// The started game on scene set 0 with the battle mode recorded, the tutorial over and level 5 an
// attack level.
class ModeLogic1Test : public BattleFixture {
protected:
    // The game is started first and the recording mode put in afterwards, so the mode that
    // StartGame may have set is replaced. Both the map entry and mCurMode must point to the same
    // object, or a lookup by type and the running battle would use different modes.
    void SetUp() override {
        BattleFixture::SetUp();
        StartGame();
        // The scene root is created only when missing, so a second one with the same name never
        // competes with it.
        if (GameObject::Find(SceneModeManager::kRootName) == nullptr)
            GameObject::Create(SceneModeManager::kRootName);
        SceneModeManager* scenes = SceneModeManager::m_Instance();
        scenes->LoadOnceMode(0);
        scenes->ChangeGameScene(0);
        mode_ = std::make_shared<RecordingMode>(trace_);
        Battle().mModeMap[ModeType::nomalType] = mode_;
        Battle().mCurMode = mode_;
        TutorialManager::m_Instance()->isTutorial = false;
        PlayerDate::mIsShowInfo = false;
        UseLevel(5, LevelAttackType::LevelAttack);
    }

    // Makes the table row of `level` a level of `type` without waiting time and limits, and plays it.
    void UseLevel(int32_t level, LevelAttackType type, float bossLimit = 0.0f, float wait = 0.0f) {
        // The level must be set before GetCurLevel is asked, because that call turns the played
        // level into the row id the loop looks for.
        PlayerDate::mPlayLevel = level;
        const int32_t id = PlayerDate::GetCurLevel();
        for (const auto& row : LevelMessage::m_Instance()->mLevelCountList) {
            if (row->LevelID != id) continue;
            // The row is changed in place through its shared pointer, so every reader of the level
            // table sees the new type and times. limitTime is always cleared here, while the boss
            // limit and the wait come from the caller.
            row->type = type;
            row->attackWaiteTime = wait;
            row->limitTime = 0.0f;
            row->bossLimitTime = bossLimit;
        }
    }

    void Start() {
        Battle().StartGame(ModeType::nomalType);
        // Drops what the opening itself spawned, so tests count only later calls. A test about the
        // opening spawns calls StartGame directly instead.
        trace_.clear();
    }

    KUI_GamePanel* OpenHud() {
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        return KUI_GamePanel::Current();
    }

    int32_t Units(ArmyType type) const {
        return static_cast<int32_t>(std::count_if(mode_->playBaseList.begin(), mode_->playBaseList.end(),
                                                  [type](const auto& u) { return u->type == type; }));
    }

    // A marker that was never created counts as hidden, the same as an inactive one.
    static bool Shown(const Ref<GameObject>& obj) { return obj && obj->ActiveSelf(); }

    RecordingMode& M() { return *mode_; }

    // The mode and the traced units write into this list by reference, which is how calls of
    // different objects end up in one order.
    Trace trace_;
    std::shared_ptr<RecordingMode> mode_;
};

TEST_F(ModeLogic1Test, EachLevelTypeSetsUpItsMarkersFieldsMinersAndEnemyTowers) {
    struct Case {
        const char* name;
        LevelAttackType type;
        int32_t level;
        bool portal, secondPortal, redLine;
        // Opening miners; 0 for the player means "2 or 3", -1 for the enemy "unchanged".
        int32_t playerMiners;
        // The number planned for the enemy. It is kept apart from enemyMinersSpawned because a
        // level can plan miners that never come: the defence row plans 5 and spawns 0.
        int32_t enemyMiners;
        size_t fields;
        bool enemyFieldsShown;
        bool enemyRowShown;
        size_t enemyTowers;
        // Enemy miners actually spawned in the first seconds.
        int32_t enemyMinersSpawned;
    };
    const Case cases[] = {
        {"attack", LevelAttackType::LevelAttack, 5, false, false, false, 2, 5, 4, true, true, 2, 5},
        {"attack, level 1", LevelAttackType::LevelAttack, 1, false, false, false, 2, 1, 4, true, true, 0, 1},
        {"defence", LevelAttackType::LevelDefemd, 5, true, false, true, 2, 5, 4, false, false, 0, 0},
        {"wave", LevelAttackType::LevelAwave, 7, false, true, false, 0, -1, 4, false, false, 0, 0},
        {"boss", LevelAttackType::LevelBoss, 10, true, false, false, 0, -1, 4, false, false, 0, 0},
        {"elite", LevelAttackType::LevelElite, 5, false, false, false, 2, 5, 4, true, true, 2, 5},
        {"strike", LevelAttackType::LevelStrike, 5, false, false, false, 2, 5, 4, true, true, 2, 5},
        {"snatch", LevelAttackType::LevelSnatch, 5, false, false, false, 18, 18, 14, true, true, 0, 18},
        {"domination", LevelAttackType::LevelDomination, 5, false, false, false, 2, 5, 4, true, true, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The enemy director holds still: no attack cycle buys miners within the waiting time, and with
        // the end sequence marked as begun no level is won by its empty field.
        UseLevel(c.level, c.type, 0.0f, 100.0f);
        // Markers made by an earlier battle are kept and only shown or hidden.
        M().BlackHolePanrt = Ref<GameObject>(GameObject::Create("heidong"));
        M().HeiDong1 = Ref<GameObject>(GameObject::Create("heidong_2"));
        M().TipHongxin = Ref<GameObject>(GameObject::Create("eff_xiantiao"));
        // A value that no level sets. The wave and boss levels leave the enemy's miner number
        // alone, so 77 must still be there after the start.
        M().InstansMonterKuangbingNum = 77;
        Start();
        EnemyAttacked::m_Instance()->IsOver = true;
        EXPECT_EQ(Shown(M().BlackHolePanrt), c.portal);
        EXPECT_EQ(Shown(M().HeiDong1), c.secondPortal);
        EXPECT_EQ(Shown(M().TipHongxin), c.redLine);
        if (c.playerMiners == 0) {
            // The number on wave and boss levels varies between two values, so later checks
            // compare with the field and not with the table.
            EXPECT_TRUE(M().InstansKuanBingNum == 2 || M().InstansKuanBingNum == 3) << M().InstansKuanBingNum;
        } else {
            EXPECT_EQ(M().InstansKuanBingNum, c.playerMiners);
        }
        EXPECT_EQ(M().InstansMonterKuangbingNum, c.enemyMiners < 0 ? 77 : c.enemyMiners);
        ASSERT_EQ(M().fieldList.size(), c.fields);
        EXPECT_EQ(M().oilFieldPos.size(), c.fields);
        for (const auto& field : M().fieldList) {
            EXPECT_EQ(field->GetMfieldNum(), ModeLogic_1::kFieldOre);
            // The field's side is read from its position: anything beyond z 50 belongs to the
            // enemy. The player's fields must show on each level type, the enemy's just where the
            // row says so.
            const bool enemySide = field->GetPos().z > 50.0f;
            EXPECT_EQ(field->GetObj()->ActiveSelf(), !enemySide || c.enemyFieldsShown) << field->GetPos().z;
        }
        // The last expected position depends on the layout: four fields normally, fourteen on the
        // snatch level, where index 13 is the last.
        if (c.fields == 4) {
            EXPECT_EQ(M().fieldList[2]->GetPos(), (Vector3{-2.379f, -0.1f, 66.0f}));
        } else {
            EXPECT_EQ(M().fieldList[13]->GetPos(), (Vector3{1.5f, -0.1f, 65.0f}));
        }
        ASSERT_TRUE(M().jidiPanrt1);
        EXPECT_EQ(M().jidiPanrt1->ActiveSelf(), c.enemyRowShown);
        EXPECT_EQ(Battle().monterjian.size(), c.enemyTowers);
        EXPECT_EQ(Battle().playjian.size(), 2u);
        EXPECT_EQ(GameManager::m_Instance()->formationType, LevelMessage::FormationOf(c.type));
        EXPECT_EQ(GameManager::m_Instance()->monterFormationType, FormationType::FormationTwo);
        EXPECT_TRUE(Battle().IsEnd);
        EXPECT_EQ(Battle().monterStateType, MonterStateType::eGuard);

        // The opening miners: the first after 0.5 s, then one a second.
        RunSeconds(0.45);
        EXPECT_EQ(Count(trace_, "CreateArmy(3)"), 0);
        // The two waits add up to 0.55 s, just past the first miner's time at 0.5 s.
        RunSeconds(0.1);
        EXPECT_EQ(Count(trace_, "CreateArmy(3)"), 1);
        // The longest row has 18 miners; the last one comes at 0.5 + 17 = 17.5 s, well inside the
        // 20.55 s that have passed by then.
        RunSeconds(20.0);
        EXPECT_EQ(Count(trace_, "CreateArmy(3)"), M().InstansKuanBingNum);
        EXPECT_EQ(Count(trace_, "MoterCreateArmy(3)"), c.enemyMinersSpawned);
        // The flag falls by itself once the last opening miner has come, so the spawner is idle
        // before the battle ends.
        EXPECT_FALSE(StartCreateOre::m_Instance()->IsOreSoldier);
        Battle().EndGame();
    }
}

TEST_F(ModeLogic1Test, TheTutorialOpeningOfLevelOneBringsFiveMagesAndHoldsTheMiners) {
    UseLevel(1, LevelAttackType::LevelAttack);
    TutorialManager* tutorial = TutorialManager::m_Instance();
    tutorial->isTutorial = true;
    tutorial->mCurtTutorialStep = 5;
    // Started directly and not through Start(), which would clear the trace and with it the five
    // mages of the opening.
    Battle().StartGame(ModeType::nomalType);
    EXPECT_EQ(Count(trace_, "MoterCreateArmy(2)"), 5);
    EXPECT_TRUE(Battle().IsGuideGoballistic);
    EXPECT_EQ(LevelMessage::m_Instance()->mAttackWaiteTime, 0.0f);
    EXPECT_EQ(GameManager::m_Instance()->formationType, FormationType::FormationSix);
    // Three seconds would be enough for two or three miners at the usual pace, so a count of 0
    // shows that the tutorial step holds them back.
    RunSeconds(3.0);
    EXPECT_EQ(Count(trace_, "CreateArmy(3)"), 0) << "no opening miner before tutorial step 6";
    tutorial->mCurtTutorialStep = 6;
    RunSeconds(3.0);
    // Once step 6 is reached the held miners come at their normal pace, and both fit into the next
    // three seconds.
    EXPECT_EQ(Count(trace_, "CreateArmy(3)"), 2);

    // Past step 5 the level opens like any attack level.
    Battle().IsGuideGoballistic = false;
    trace_.clear();
    Battle().StartGame(ModeType::nomalType);
    EXPECT_EQ(Count(trace_, "MoterCreateArmy(2)"), 0);
    // The flag was lowered by hand before this start, so it stays false only if the opening does
    // not raise it again.
    EXPECT_FALSE(Battle().IsGuideGoballistic);
}

// Each bonus value buys a number of units: 1 gives 5 and 2 gives 10 for the single types, 3 and 6
// for the big units. A SuperBuff of 3 gives none, but its key is still used up.
TEST_F(ModeLogic1Test, NextBattleBonusKeysAreReadOnceAndSetToZero) {
    struct Case {
        const char* key;
        int32_t value;
        const char* call;
        int32_t count;
        bool delayed;
    };
    const Case cases[] = {
        {"SuperBuff", 1, "CreateOurBigArmy", 3, true},  {"SuperBuff", 2, "CreateOurBigArmy", 6, true},
        {"SuperBuff", 3, "CreateOurBigArmy", 0, true},  {"SoldierBuff", 1, "CreateArmy(0)", 5, false},
        {"SoldierBuff", 2, "CreateArmy(0)", 10, false}, {"ArcherBuff", 1, "CreateArmy(1)", 5, false},
        {"MageBuff", 2, "CreateArmy(2)", 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        trace_.clear();
        PlayerPrefs::SetInt(c.key, c.value);
        Battle().StartGame(ModeType::nomalType);
        // The default of -1 tells a key that was set to 0 from one that was deleted.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0);
        // Compares the beginning of each entry, because the big units carry changing type numbers
        // in the brackets. The opening miners are CreateArmy(3) and so match none of the prefixes.
        auto made = [&] {
            return static_cast<int32_t>(std::count_if(
                trace_.begin(), trace_.end(), [&](const std::string& s) { return s.rfind(c.call, 0) == 0; }));
        };
        // The big units come through a short delay: none right after the start, all of them 0.2 s
        // later. The single types are there at once.
        EXPECT_EQ(made(), c.delayed ? 0 : c.count);
        RunSeconds(0.2);
        EXPECT_EQ(made(), c.count);
        // The next battle finds the key consumed.
        trace_.clear();
        Battle().StartGame(ModeType::nomalType);
        RunSeconds(0.2);
        EXPECT_EQ(made(), 0);
        Battle().EndGame();
    }
}

TEST_F(ModeLogic1Test, OneTickRunsUnitsMonstersMinersRaidAndPacingInOrder) {
    Start();
    // Ending the battle empties the unit lists. The two flags are then set again by hand, so the
    // tick runs on nothing but the traced objects added below.
    Battle().EndGame();
    Battle().isGaming = true;
    Battle().IsEnd = true;
    M().playBaseList.push_back(std::make_shared<TracedUnit>(GameObject::Create("p1"), trace_, "player 1"));
    M().playBaseList.push_back(std::make_shared<TracedUnit>(GameObject::Create("p2"), trace_, "player 2"));
    M().monterBaseList.push_back(
        std::make_shared<TracedMonster>(GameObject::Create("m1"), trace_, "monster 1"));
    StartCreateOre* ore = StartCreateOre::m_Instance();
    ore->IntiCreateOre();
    // Both miner clocks stand just under one second, so the step of 0.02 takes them past it and
    // exactly one miner per side falls due, although 2 and 5 are still planned.
    ore->solidProdoctTime = 0.99f;
    ore->enemyProdoctTime = 0.99f;
    M().InstansKuanBingNum = 2;
    M().InstansMonterKuangbingNum = 5;
    // With the start 10 s in the past and no purchase pending, the pacing step gets as far as
    // asking for a new monster in this same tick.
    M().startTime = Time::Elapsed() - 10.0f;
    M().IsMonter = false;
    M().Update(0.02f);
    EXPECT_EQ(trace_, (Trace{"player 1", "player 2", "monster 1", "CreateArmy(3)", "MoterCreateArmy(3)",
                             "MonterInstans"}));
}

// Two steps of 0.6 s take the wait of 1 s to 1.2 s, so the second one completes it. When the fight
// is over the purchase is dropped without a spawn, but the attack list still moves on. A relive
// wait lets the clock run and holds the spawn back. On a boss level the clock does not run at all.
TEST_F(ModeLogic1Test, ABoughtMonsterComesWhenItsWaitEndsAndIsDroppedOnceTheFightIsOver) {
    struct Case {
        const char* name;
        LevelAttackType type;
        bool fightOn;
        bool reliveWait;
        bool spawned;
        bool waitRuns;
    };
    const Case cases[] = {
        {"fight on", LevelAttackType::LevelAttack, true, false, true, true},
        {"fight over", LevelAttackType::LevelAttack, false, false, false, true},
        {"relive wait", LevelAttackType::LevelAttack, true, true, false, true},
        {"boss level", LevelAttackType::LevelBoss, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(c.type == LevelAttackType::LevelBoss ? 10 : 5, c.type);
        Start();
        M().IsMonter = true;
        M().randomNum = 1;
        M().InstansTime = 1.0f;
        M().addTime = 0.0f;
        const int32_t entries = static_cast<int32_t>(LevelMessage::m_Instance()->mAttackTypeList.size());
        // Starts at the last entry of the attack list, so the next step has to wrap round to 0.
        // max keeps the index at 0 when the list is empty.
        M().leveTypeNext = std::max(entries - 1, 0);
        // IsEnd reads the other way round: it is true while the fight is on, and EndGame sets it
        // to false.
        Battle().IsEnd = c.fightOn;
        M().isReliveWait = c.reliveWait;
        M().Update(0.6f);
        M().Update(0.6f);
        EXPECT_EQ(Count(trace_, "MoterCreateArmy(1)"), c.spawned ? 1 : 0);
        if (c.waitRuns && !c.reliveWait) {
            EXPECT_FALSE(M().IsMonter);
            EXPECT_EQ(M().addTime, 0.0f);
            EXPECT_EQ(M().leveTypeNext, 0) << "past the last entry of the attack list";
        } else {
            EXPECT_TRUE(M().IsMonter);
            // The clock keeps its 1.2 s during a relive wait, which is why a tick of 0.01 s is
            // enough to spawn once the wait is lifted.
            EXPECT_FLOAT_EQ(M().addTime, c.waitRuns ? 1.2f : 0.0f);
        }
        if (c.reliveWait) {
            // The first tick after the wait spawns it.
            M().isReliveWait = false;
            M().Update(0.01f);
            EXPECT_EQ(Count(trace_, "MoterCreateArmy(1)"), 1);
        }
        Battle().EndGame();
    }
}

TEST_F(ModeLogic1Test, PauseStopsTheUnitsAndResumeWakesThemAndTheirBehaviours) {
    Start();
    auto unit = AddPlayer(ArmyType::eArmySword_1, 20.0f);
    auto behaviour = std::make_shared<CountingBehaviour>();
    unit->playtype = behaviour;
    unit->GetObj()->AddComponent<NavMeshAgent>();
    auto monter = AddMonster(MonterArmyType::eArmySword_1, 60.0f);
    // The agent and the monster's own mMoveSpeed get the same 2.5. The pause overwrites the
    // agent's speed with 0, and the resume has to bring the old value back.
    monter->mMoveSpeed = 2.5f;
    NavMeshAgent* monsterAgent = monter->GetObj()->AddComponent<NavMeshAgent>();
    monsterAgent->SetSpeed(2.5f);

    Battle().PauseGame();
    EXPECT_FALSE(Battle().isGaming);
    EXPECT_EQ(monsterAgent->Speed(), 0.0f);
    // The behaviour is called when the battle resumes and not when it pauses, so the count is
    // still 0 here and 1 at the end.
    EXPECT_EQ(behaviour->pauseTypeCuts, 0);

    Battle().ResumeGame();
    EXPECT_TRUE(Battle().isGaming);
    EXPECT_EQ(monsterAgent->Speed(), 2.5f);
    EXPECT_EQ(behaviour->pauseTypeCuts, 1);
}

TEST_F(ModeLogic1Test, SpecialArmiesComeOnTheirSecondAndWaitOutTheReliveWait) {
    // The special armies are written into the level's row before the start, because the first
    // entry is expected to be picked up as soon as the battle begins.
    for (const auto& row : LevelMessage::m_Instance()->mLevelCountList) {
        if (row->LevelID != PlayerDate::GetCurLevel()) continue;
        row->speArmyList = {std::make_shared<SpeArmy>(SpeArmy{0, 0, 2.0f}),
                            std::make_shared<SpeArmy>(SpeArmy{1, 0, 3.0f})};
    }
    Start();
    ASSERT_NE(M().mCurCreateSpeArmy, nullptr);
    RunSeconds(1.9);
    EXPECT_EQ(M().mCurCreateSpeIndex, 0);
    // Takes the clock from 1.9 s to 2.1 s, across the first army's time at 2 s.
    RunSeconds(0.2);
    EXPECT_EQ(M().mCurCreateSpeIndex, 1);
    EXPECT_EQ(M().mCurCreateSpeArmy->mModeId, 1);
    // The second row falls due during a relive wait and comes on the first tick after it.
    M().isReliveWait = true;
    // The clock now stands at 5.6 s, so the second army is overdue whether its 3 s count from the
    // start or from the first army at 2 s. It still has to wait.
    RunSeconds(3.5);
    EXPECT_EQ(M().mCurCreateSpeIndex, 1);
    M().isReliveWait = false;
    RunFrames(1);
    EXPECT_EQ(M().mCurCreateSpeIndex, 2);
    EXPECT_EQ(M().mCurCreateSpeArmy, nullptr) << "past the list's end";
}

TEST_F(ModeLogic1Test, FirstBloodRaisesEachSidesTowersOnceUnderTheGuard) {
    Start();
    // The enemy director's forced attacks on a weak or empty army are held, so the stance stays as set.
    Battle().Is_monerReliveAttack = true;
    // The sizes are asserted because the check for all towers being up is also true for an empty
    // list, which would make the later results meaningless.
    ASSERT_EQ(Battle().monterjian.size(), 2u);
    ASSERT_EQ(Battle().playjian.size(), 2u);
    auto hide = [](const auto& towers) {
        for (const auto& tower : towers)
            tower->GetObj()->SetActive(false);
    };
    auto up = [](const auto& towers) {
        return std::all_of(towers.begin(), towers.end(),
                           [](const auto& t) { return t->GetObj()->ActiveSelf(); });
    };
    // The towers are put down by hand, so the only thing that can show them again is the tick
    // under test.
    hide(Battle().monterjian);
    hide(Battle().playjian);
    // The mode's own flags ask for the towers to be raised. The flags of the same name on the
    // battle are the record that it happened, and they keep the last tick from doing it again.
    M().Ismonter_blood = true;
    M().Isplay_bloofd = true;
    Battle().monterStateType = MonterStateType::eAttack;
    Battle().armyStateType = ArmyStateType::eAttack;
    M().Update(0.01f);
    EXPECT_FALSE(up(Battle().monterjian) || up(Battle().playjian)) << "not under the attack stance or order";
    Battle().monterStateType = MonterStateType::eGuard;
    Battle().armyStateType = ArmyStateType::eGuard;
    M().Update(0.01f);
    EXPECT_TRUE(up(Battle().monterjian) && up(Battle().playjian));
    EXPECT_TRUE(Battle().Ismonter_blood && Battle().Isplay_bloofd);
    hide(Battle().monterjian);
    hide(Battle().playjian);
    M().Update(0.01f);
    EXPECT_FALSE(up(Battle().monterjian) || up(Battle().playjian)) << "once per battle";
}

class ModeLogic1Relive : public ModeLogic1Test {
protected:
    // ReliveGame expects a lost fight, so IsEnd is set to false first, which is what a defeat
    // leaves behind.
    void Relive() {
        Battle().IsEnd = false;
        Battle().ReliveGame();
    }
};

TEST_F(ModeLogic1Relive, AReviveClearsTheTimeLimitsDefeatAndTheEndSequence) {
    Start();
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    // Both flags are set after the start, so they stand as a lost battle would leave them when the
    // revive comes.
    director->Is_LimtTime = true;
    director->IsOver = true;
    Relive();
    EXPECT_FALSE(director->Is_LimtTime) << "later deaths fall in their own styles";
    EXPECT_FALSE(director->IsOver);
}

TEST_F(ModeLogic1Test, LeavingABattleEndsTheDirectorsRoutinesAndTheOpeningMiners) {
    Start();
    CoroutinesManager* routines = CoroutinesManager::Instance();
    ASSERT_NE(routines, nullptr);
    // Starts the delayed attack routine, which sets IsNomalAttack. That gives the exit below
    // something running to stop.
    routines->DelayNomalAttack(0.0f);
    EnemyAttacked::m_Instance()->IsStartAttack = false;
    // The opening miners must still be under way here; otherwise the false flag after the exit
    // could simply mean that they had finished.
    ASSERT_TRUE(StartCreateOre::m_Instance()->IsOreSoldier);
    // The way home: the results stop the tick, then the battle is left.
    Battle().EndGame();
    Battle().ExitGame();
    EXPECT_FALSE(routines->IsNomalAttack);
    EXPECT_FALSE(StartCreateOre::m_Instance()->IsOreSoldier);
    EXPECT_FALSE(StartCreateOre::m_Instance()->IsEnemySoldier);
    // The attack flag was lowered before the exit, so a routine that lived on would raise it
    // during these 12 s.
    RunSeconds(12.0);
    EXPECT_FALSE(EnemyAttacked::m_Instance()->IsStartAttack) << "no attack cycle on the home screen";
}

TEST_F(ModeLogic1Relive, TheHeadquartersComesBackBehindATenSecondShieldThatCountsTicksOnly) {
    Start();
    PlayGuardTower* headquarters = M().GetPlayGuardTower();
    ASSERT_NE(headquarters, nullptr);
    headquarters->Hp = 1.0f;
    Relive();
    EXPECT_EQ(headquarters->Hp, headquarters->mMaxHP);
    EXPECT_TRUE(M().IsRelive);
    // The two flags of this name run opposite to each other: the mode's is true while the shield
    // is up, the battle's is false then and true again afterwards. Changing one without the other
    // would break the damage rule.
    EXPECT_FALSE(Battle().IsRelive) << "the headquarters ignores damage";
    EXPECT_TRUE(Battle().Isfuhuo);
    EXPECT_TRUE(Battle().IsEnd && Battle().isGaming);
    EXPECT_TRUE(M().isReliveWait);
    EXPECT_TRUE(Battle().Is_Relive && Battle().Is_monerReliveAttack);

    RunSeconds(5.0);
    Battle().PauseGame();
    RunSeconds(20.0);
    EXPECT_TRUE(M().IsRelive) << "a paused battle stands the shield's clock still";
    Battle().ResumeGame();
    // The shield counts 5.0 + 4.8 = 9.8 s of running battle here and 10.2 s after the next step.
    // The 20 s of pause are not part of it.
    RunSeconds(4.8);
    EXPECT_TRUE(M().IsRelive);
    RunSeconds(0.4);
    EXPECT_FALSE(M().IsRelive);
    EXPECT_TRUE(Battle().IsRelive);
    // The relive wait counts game time, paused or not: 15 s have long passed.
    EXPECT_FALSE(M().isReliveWait);
}

TEST_F(ModeLogic1Relive, TheReliveArmyIsSoldiersOnBossLevelsAndWithoutABossLimitElseBombers) {
    struct Case {
        const char* name;
        LevelAttackType type;
        float bossLimit;
        bool soldiers;
    };
    const Case cases[] = {
        {"boss level", LevelAttackType::LevelBoss, 60.0f, true},
        {"boss limit 3, start limit 0", LevelAttackType::LevelAttack, 3.0f, true},
        {"no boss limit, start limit -3", LevelAttackType::LevelAttack, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(c.type == LevelAttackType::LevelBoss ? 10 : 5, c.type, c.bossLimit);
        Start();
        StartCreateOre::m_Instance()->ClearCreateOre();
        Relive();
        // Counts before any game time has run, so the relive army has to be created inside
        // ReliveGame itself. The five fighters may be any mix of the types 0 to 2; miners are left
        // out.
        const int32_t fighters =
            static_cast<int32_t>(std::count_if(trace_.begin(), trace_.end(), [](auto& s) {
                return s == "CreateArmy(0)" || s == "CreateArmy(1)" || s == "CreateArmy(2)";
            }));
        EXPECT_EQ(fighters, c.soldiers ? 5 : 0);
        Battle().EndGame();
    }
}

// Each letter of `stances` is the monsters' stance at one mark. The marks lie 0.1 s either side of
// 5, 20 and 25 s, so "aggaaa" means falling back at 5 s and striking at 20 s, and "agggga" means
// striking only at 25 s.
TEST_F(ModeLogic1Relive, TheCounterAttackFallsBackAtFiveSecondsAndStrikesAtTwentyOrTwentyFive) {
    struct Case {
        const char* name;
        LevelAttackType type;
        bool unitsLeft;
        // The stance at 4.9, 5.1, 19.9, 20.1, 24.9 and 25.1 s, and whether the attack flag is clear at the
        // end.
        const char* stances;
        // The attack prompts: the director's new cycle shows one, the 25 s strike another.
        int32_t prompts;
    };
    // a = attack, g = guard. On the attack level the director's weak-defence rule strikes, with its
    // prompt, once the post-revive hold ends.
    const Case cases[] = {
        {"wave, no units", LevelAttackType::LevelAwave, false, "aggaaa", 1},
        {"wave, units", LevelAttackType::LevelAwave, true, "agggga", 2},
        // Past the tutorial (a step above 7) the boss level's wave also sends the monsters in, with its
        // prompt.
        {"boss, units", LevelAttackType::LevelBoss, true, "agggga", 3},
        {"attack level", LevelAttackType::LevelAttack, false, "aggaaa", 2},
        // On the defence level the schedule only logs; the battle's own rules (its waves) hold the guard.
        {"defence level", LevelAttackType::LevelDefemd, false, "gggggg", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseLevel(c.type == LevelAttackType::LevelBoss ? 10 : 7, c.type);
        Start();
        KUI_GamePanel* hud = OpenHud();
        ASSERT_NE(hud, nullptr);
        Relive();
        // Cleared after the revive, so the prompts counted at the end belong to the counter-attack
        // and not to the opening.
        hud->calls.clear();
        if (c.unitsLeft) AddPlayer(ArmyType::eArmySword_1);
        // The branch without units depends on an empty list at the time the schedule looks, so the
        // list is emptied here and again at each mark, in case soldiers have been created in
        // between.
        if (!c.unitsLeft) M().playBaseList.clear();
        // The enemy army holds the field: an empty one would win a wave or boss level at once and end a
        // defence wave.
        if (c.type != LevelAttackType::LevelAttack) AddMonster(MonterArmyType::eArmySword_1);
        // The monsters are put into the attack stance by hand; without it the falling back at 5 s
        // could not be seen.
        Battle().monterStateType = MonterStateType::eAttack;
        // The schedule runs on delayed calls in game time: the marks count game seconds since the revive
        // (a pause along the way, such as a raid's camera swing, stops that clock).
        const double reliveAt = engine::Time::ElapsedPrecise();
        const double marks[] = {4.9, 5.1, 19.9, 20.1, 24.9, 25.1};
        std::string seen;
        for (double mark : marks) {
            // The frame limit ends the loop if the game clock stops for good, so the test fails
            // with a wrong stance and does not hang.
            for (int32_t guard = 0; engine::Time::ElapsedPrecise() - reliveAt < mark && guard < 100000;
                 ++guard)
                RunFrames(1);
            if (!c.unitsLeft) M().playBaseList.clear();
            seen += Battle().monterStateType == MonterStateType::eAttack ? 'a' : 'g';
        }
        EXPECT_EQ(seen, c.stances);
        // The strike releases the hold on the director's attacks. On the defence level no strike
        // comes, so the hold remains.
        EXPECT_EQ(Battle().Is_monerReliveAttack, c.type == LevelAttackType::LevelDefemd);
        EXPECT_EQ(std::count(hud->calls.begin(), hud->calls.end(), "StartShowAttack"), c.prompts);
        Battle().EndGame();
        // Drops the delayed calls this case has left, which could otherwise change the stance
        // during the next case.
        CoroutineHelper::Instance()->Stop();
    }
}

TEST_F(ModeLogic1Test, ARestartStopsTheOldBattlesDelayedCallsAndKeepsTheMarkers) {
    UseLevel(7, LevelAttackType::LevelAwave);
    Start();
    M().BlackHolePanrt = Ref<GameObject>(GameObject::Create("heidong"));
    M().HeiDong1 = Ref<GameObject>(GameObject::Create("heidong_2"));
    M().TipHongxin = Ref<GameObject>(GameObject::Create("eff_xiantiao"));
    // The addresses are kept because the restart has to leave these very objects in place; new
    // ones with the same names would not do.
    const GameObject* markers[] = {M().BlackHolePanrt.Get(), M().HeiDong1.Get(), M().TipHongxin.Get()};
    Battle().IsEnd = false;
    Battle().ReliveGame();
    RunSeconds(6.0);  // the counter-attack's later steps are scheduled now
    bool late = false;
    // A stand-alone delayed call, set for 1 s, that would set `late` unless the restart cancels
    // everything pending.
    CoroutineHelper::Instance()->DelayRunByTime(1.0f, [&late] { late = true; });
    const std::unique_ptr<GameObject> model = GameObject::CreateDetached("pooled_unit");
    // The copies come from the pool and not from Create, since returning them to the pool is part
    // of what the restart has to do.
    auto unit = std::make_shared<PlayBase>(PoolManager::Instance()->Spawn(model.get()));
    M().playBaseList.push_back(unit);
    auto monter =
        std::make_shared<Monter>(0, MonterArmyType::eArmySword_1, PoolManager::Instance()->Spawn(model.get()),
                                 std::make_shared<MonterType1>(), 1.0f, false);
    M().monterBaseList.push_back(monter);
    Battle().ResetGame();
    EXPECT_TRUE(M().playBaseList.empty());
    EXPECT_TRUE(M().monterBaseList.empty());
    EXPECT_FALSE(unit->GetObj()->ActiveSelf());
    // A restart parks units at z 10 and monsters at z 70 when it returns them. Ending a battle
    // uses the same place for units but z 100 for monsters.
    EXPECT_EQ(unit->GetPos(), (Vector3{0.0f, 0.0f, 10.0f}));
    EXPECT_FALSE(monter->GetObj()->ActiveSelf());
    EXPECT_EQ(monter->GetPos(), (Vector3{0.0f, 0.0f, 70.0f}));
    EXPECT_EQ(Battle().goldNum, Battle().mBaseGoldCount);
    EXPECT_TRUE(Battle().isGaming && Battle().IsEnd);
    EXPECT_TRUE(StartCreateOre::m_Instance()->IsOreSoldier);
    // The old schedule stood at 6 s, so these 25 s take it past both of its strike times at 20 and
    // 25 s.
    RunSeconds(25.0);
    EXPECT_FALSE(late);
    // A strike from the old schedule would have cleared this flag, so true means that it never
    // ran.
    EXPECT_TRUE(Battle().Is_monerReliveAttack) << "the old counter-attack did not land in the new battle";
    EXPECT_EQ(M().BlackHolePanrt.Get(), markers[0]);
    EXPECT_EQ(M().HeiDong1.Get(), markers[1]);
    EXPECT_EQ(M().TipHongxin.Get(), markers[2]);
    EXPECT_TRUE(Log().Has("重新开始"));
}

TEST_F(ModeLogic1Test, ARestartDuringAPendingFormationReChoiceLetsTheNextOrderReChooseAgain) {
    Start();
    Battle().ChangeArmyState(ArmyStateType::eAttack);
    // The flag is false while a re-choice is waiting, and a delayed call about 2 s later sets it
    // back to true. A restart cancels delayed calls, so it must raise the flag itself or no later
    // order could choose a formation again.
    ASSERT_FALSE(Battle().Is_zhuanHuan) << "a re-choice is pending";
    Battle().ResetGame();
    EXPECT_TRUE(Battle().Is_zhuanHuan);
    Battle().ChangeArmyState(ArmyStateType::eAttack);
    EXPECT_FALSE(Battle().Is_zhuanHuan);
    // Runs just past the two-second delay, this time without a restart in between.
    RunSeconds(2.1);
    EXPECT_TRUE(Battle().Is_zhuanHuan) << "the new re-choice has run";
}

TEST_F(ModeLogic1Test, EndAndExitLeaveEmptyListsAndEveryPooledObjectReturned) {
    const std::unique_ptr<GameObject> model = GameObject::CreateDetached("pooled_unit");
    // Units and monsters on pooled copies, as the spawners make them.
    auto populate = [&] {
        for (int32_t i = 0; i < 3; ++i) {
            M().playBaseList.push_back(
                std::make_shared<PlayBase>(PoolManager::Instance()->Spawn(model.get())));
            M().monterBaseList.push_back(std::make_shared<Monter>(
                0, MonterArmyType::eArmySword_1, PoolManager::Instance()->Spawn(model.get()),
                std::make_shared<MonterType1>(), 1.0f, false));
        }
    };
    Start();
    populate();
    // The lists are copied because EndGame empties the originals; the shared pointers keep the
    // units alive, so their state can still be read.
    const std::vector<std::shared_ptr<PlayBase>> units = M().playBaseList;
    const std::vector<std::shared_ptr<MonterBase>> monsters = M().monterBaseList;
    Battle().EndGame();
    EXPECT_FALSE(Battle().isGaming);
    EXPECT_FALSE(Battle().IsEnd);
    EXPECT_TRUE(M().playBaseList.empty() && M().monterBaseList.empty());
    for (const auto& unit : units) {
        EXPECT_FALSE(unit->GetObj()->ActiveSelf());
        EXPECT_EQ(unit->GetPos(), (Vector3{0.0f, 0.0f, 10.0f}));
    }
    for (const auto& monter : monsters)
        EXPECT_EQ(monter->GetPos(), (Vector3{0.0f, 0.0f, 100.0f}));

    Start();
    populate();
    RunSeconds(1.0);
    // Leaves from a running battle without EndGame before it, so the exit alone has to return the
    // objects and empty the lists.
    Battle().ExitGame();
    EXPECT_TRUE(M().playBaseList.empty() && M().monterBaseList.empty() && M().oilFieldPos.empty());
    PoolManager* pools = PoolManager::Instance();
    for (const std::string& name : pools->PoolNames()) {
        const TemplatePool* pool = pools->FindPool(name);
        // A pool keeps its copies in two lists, and an active one in either would stay visible
        // after the battle. Empty references are passed over.
        for (const auto& copy : pool->m_objecs)
            EXPECT_FALSE(copy && copy->ActiveSelf()) << name;
        for (const auto& copy : pool->m_newObj)
            EXPECT_FALSE(copy && copy->ActiveSelf()) << name;
    }
    for (const auto& field : M().oilFieldEnemy)
        EXPECT_FALSE(field && field->ActiveSelf());
    EXPECT_FALSE(M().GetPlayGuardTower()->GetObj()->ActiveSelf());
    EXPECT_FALSE(M().GetMonterGuard()->GetObj()->ActiveSelf());
    EXPECT_FALSE(M().jidiPanrt && M().jidiPanrt->ActiveSelf());
    // The camera's place is checked only if the scene has one with that tag; z comes from the
    // battle, so it follows the start position in use.
    if (GameObject* camera = GameObject::FindWithTag("MainCamera")) {
        EXPECT_EQ(camera->GetTransform()->Position(), (Vector3{0.0f, 12.0f, Battle().camera_StartPosZ()}));
    }
    bool late = false;
    CoroutineHelper::Instance()->DelayRunByTime(1.0f, [&late] { late = true; });
    // A second exit, with the battle already left, must still cancel the pending call; the 1.5 s
    // below go past its time of 1 s.
    Battle().ExitGame();
    RunSeconds(1.5);
    EXPECT_FALSE(late);
}

// K adds 1000 gold and speeds the game up to 3, Q sets the speed back to 1 and G moves on the
// monsters' formation number. Without permission none of the three may change anything.
TEST_F(ModeLogic1Test, TheTestKeysActOnlyWhileShortcutsAreAllowed) {
    struct Case {
        bool allowed;
        int32_t goldGain;
        float speedAfterK;
    };
    const Case cases[] = {{false, 0, 1.0f}, {true, 1000, 3.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowed ? "allowed" : "not allowed");
        PlayerDate::mIsShowInfo = c.allowed;
        Start();
        // Stops the opening miners, so the gold difference below comes from the key and the small
        // running income.
        StartCreateOre::m_Instance()->ClearCreateOre();
        Time::SetTimeScale(1.0f);
        const int32_t before = Battle().goldNum;
        PressKey(KeyCode::K);
        EXPECT_GE(Battle().goldNum - before, c.goldGain);
        // The gain is checked as a range from goldGain up to less than 100 more, because income
        // keeps arriving while the key press is processed.
        EXPECT_LT(Battle().goldNum - before, c.goldGain + 100) << "gold ticks add a little";
        EXPECT_EQ(Time::TimeScale(), c.speedAfterK);
        PressKey(KeyCode::Q);
        EXPECT_EQ(Time::TimeScale(), 1.0f);
        const FormationType formation = GameManager::m_Instance()->monterFormationType;
        PressKey(KeyCode::G);
        EXPECT_EQ(M().typeNUm, c.allowed ? 1 : 0);
        if (!c.allowed) {
            EXPECT_EQ(GameManager::m_Instance()->monterFormationType, formation);
        }
        Battle().EndGame();
    }
}

}  // namespace

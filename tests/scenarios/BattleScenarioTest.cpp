// Whole battles in the started game with the shipped content: an attack level won when the enemy base
// falls, a defence level through its five waves, a boss level won (and the way home onto the next scene
// set), a time-limited level lost to the missile and revived; and the win and loss sessions, played in
// the game's own process and twice through the executable with one seed, which must agree on the
// result, the state hash (a golden value) and every picture.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogicManager.h"
#include "battle/SceneModeManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/GreySetManager.h"
#include "battle/interface/KUI_EndPanel.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/GameObject.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/PoolManager.h"
#include "services/SDKManager.h"
#include "support/AttackLevel.h"
#include "support/HeadlessWorld.h"
#include "support/SessionPlay.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr const char* kEndPanel = "Canvas/UI/KUI_EndPanel/";
// The state hash that battle-win.txt ends with under seed 1. A change to what a battle does (the
// monsters, the director, the units, the timing) changes it: play the session, look at its pictures
// and take the new value from its "battle: victory" line.
constexpr const char* kWinHash = "b3f9d509a87ddb90";

bool Open(const char* panel) {
    return ABUIManagerDepend::m_Instance()->CheckIsActive(panel);
}

// The scene set whose scene shows, or -1.
int32_t ShownSceneSet() {
    const SceneModeManager* scenes = SceneModeManager::m_Instance();
    for (size_t id = 0; id < scenes->mSceneNameList.size(); ++id) {
        const GameObject* scene = scenes->Instance(scenes->mSceneNameList[id][SceneModeManager::kScene]);
        if (scene != nullptr && scene->ActiveInHierarchy()) return static_cast<int32_t>(id);
    }
    return -1;
}

// The game started past the tutorial, its home screen settled.
class BattleScenario : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        StartGame();
        TutorialManager::m_Instance()->isTutorial = false;
        battle_ = ModeLogicManager::m_Instance();
        RunSeconds(0.5);
    }

    // The home's start button on `level`; runs until the camera's intro has started the battle.
    void StartBattle(int32_t level) {
        PlayerDate::mPlayLevel = level;
        StartBattleFromHome();
        ASSERT_TRUE(RunUntil([this] { return battle_->isGaming && battle_->IsEnd; }, 10.0));
        ASSERT_TRUE(Open("KUI_GamePanel"));
    }
    // Runs frames until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int32_t frame = 0; frame < static_cast<int32_t>(seconds * 60.0); ++frame) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }
    ModeLogicBase& Mode() { return *battle_->mCurMode; }
    KUI_GamePanel& Hud() { return *KUI_GamePanel::Current(); }
    int32_t Calls(const std::string& call) {
        const std::vector<std::string>& calls = Hud().calls;
        return static_cast<int32_t>(std::count(calls.begin(), calls.end(), call));
    }
    // Every live monster takes a blow beyond its HP; their deaths play out over the next frames.
    void StrikeMonsters() {
        const std::vector<std::shared_ptr<MonterBase>> monsters = Mode().monterBaseList;
        for (const std::shared_ptr<MonterBase>& monster : monsters)
            if (monster && monster->Hp > 0.0f) monster->ZhaDanBlood(monster->Hp + 1.0e6f);
    }
    // The battle's result lines so far.
    std::vector<std::string> EndLines() {
        std::vector<std::string> lines;
        for (const LogRecord& record : Log().Records())
            if (record.text.rfind("battle: ", 0) == 0 && record.text.find("state hash") != std::string::npos)
                lines.push_back(record.text);
        return lines;
    }
    // The results screen after a closed battle: the result shown and the HUD closed, kept.
    void ExpectResults(bool won) {
        ASSERT_TRUE(RunUntil([] { return Open("KUI_EndPanel"); }, 5.0));
        RunFrames(2);
        EXPECT_FALSE(Open("KUI_GamePanel"));
        EXPECT_NE(KUI_GamePanel::Current(), nullptr);
        EXPECT_TRUE(Hud().IsEnding());
        EXPECT_FALSE(battle_->isGaming || battle_->IsEnd);
        EXPECT_EQ(KUI_EndPanel::Current()->isSucceed, won);
        EXPECT_EQ(Find(std::string(kEndPanel) + "SucceedBox") != nullptr, won);
        EXPECT_EQ(Find(std::string(kEndPanel) + "Failed") != nullptr, !won);
        EXPECT_FALSE(GreySetManager::m_Instance()->IsGreyScreen);
        ASSERT_EQ(EndLines().size(), 1u);
        EXPECT_EQ(EndLines()[0].rfind(won ? "battle: victory; " : "battle: defeat; ", 0), 0u)
            << EndLines()[0];
    }

    // Leaves the results the way a player does once their buttons have grown in: the defeat's collect
    // button, the common reward's collect button, or three chests opened and collected plainly.
    void LeaveResults() {
        RunSeconds(1.3);
        const std::string end = kEndPanel;
        if (!KUI_EndPanel::Current()->isSucceed) {
            Tap(end + "Failed/Btn_Normal");
            return;
        }
        if (Find(end + "SucceedBox/RewardCommon") != nullptr) {
            Tap(end + "SucceedBox/RewardCommon/BtnCloseCommon");
            return;
        }
        for (int32_t chest = 0; chest < 3; ++chest) {
            Tap(end + "SucceedBox/BoxList/EndBoxItem" + std::to_string(chest));
            RunSeconds(0.3);
        }
        RunSeconds(1.3);
        Tap(end + "SucceedBox/Btn_Normal");
        RunSeconds(1.3);
        Tap(end + "DoubleAward/Btn_Close");
    }

    ModeLogicManager* battle_ = nullptr;
};

TEST_F(BattleScenario, AnAttackLevelIsWonWhenTheEnemyBaseFallsAndTheResultsLeadHome) {
    StartBattle(1);
    RunSeconds(3.0);
    MonterGuardTower* enemyBase = Mode().GetMonterGuard();
    ASSERT_NE(enemyBase, nullptr);
    const std::vector<std::shared_ptr<PlayBase>> army = Mode().playBaseList;
    ASSERT_FALSE(army.empty()) << "the opening miners";
    enemyBase->Blool(enemyBase->SetGetHp() + 1.0f);
    EXPECT_FALSE(battle_->IsEnd) << "the fight is decided";
    EXPECT_TRUE(battle_->isGaming) << "while the base's fall plays out";
    ASSERT_TRUE(RunUntil([&] { return enemyBase->IsJiDiBaoZha; }, 8.0));
    EXPECT_EQ(army.front()->stateType, PlayStateType::win) << "the army cheers";
    EXPECT_EQ(Calls("EndGame(true, true)"), 0) << "not before the cheer";
    ExpectResults(true);
    EXPECT_EQ(Calls("EndGame(true, true)"), 1);
    EXPECT_EQ(Calls("GameOver(true)"), 1);
    EXPECT_EQ(battle_->gameResult, ModeLogicManager::GameResult::Success);
    EXPECT_EQ(PlayerDate::mPlayLevel, 2);
    EXPECT_EQ(PlayerPrefs::GetString("playLevelData"), R"({"playLevel": 2})");
    // A second close of the same battle changes nothing.
    Hud().GameOver(false);
    EXPECT_EQ(PlayerDate::mPlayLevel, 2);
    EXPECT_EQ(EndLines().size(), 1u);

    LeaveResults();
    ASSERT_TRUE(RunUntil([] { return !Open("KUI_EndPanel"); }, 2.0)) << "the results close";
    EXPECT_TRUE(Open("KUI_CompoundPanel"));
    EXPECT_FALSE(Open("KUI_EndPanel") || Open("KUI_GamePanel"));
    EXPECT_TRUE(Mode().playBaseList.empty() && Mode().monterBaseList.empty());
    EXPECT_FALSE(enemyBase->GetObj()->ActiveSelf()) << "the field is cleaned up";
    EXPECT_EQ(ShownSceneSet(), SceneModeManager::m_Instance()->GetSceneId(2));
    // The next battle opens the kept HUD anew and closes once again.
    Log().Clear();
    StartBattle(2);
    EXPECT_FALSE(Hud().IsEnding());
    RunSeconds(1.0);
    // Its first loss offers the revive; a second loss closes the battle at once.
    Hud().EndGame(false, true);
    EXPECT_TRUE(RunUntil([] { return Open("KUI_RelivePanel"); }, 1.0));
    Hud().EndGame(false, true);
    ExpectResults(false);
    EXPECT_FALSE(Open("KUI_RelivePanel"));
}

TEST_F(BattleScenario, ADefenceLevelSendsItsFiveWavesInTurnAndIsWonAfterTheLast) {
    StartBattle(5);
    ASSERT_EQ(LevelMessage::m_Instance()->mAttacktype, LevelAttackType::LevelDefemd);
    const EnemyAttacked* director = EnemyAttacked::m_Instance();
    for (int32_t wave = 1; wave <= 5; ++wave) {
        SCOPED_TRACE(wave);
        const std::string progress = "LoadProgress(" + std::to_string(wave) + ")";
        ASSERT_TRUE(RunUntil([&] { return Calls(progress) == 1; }, 60.0)) << "the wave comes";
        EXPECT_EQ(Calls("LoadProgress(" + std::to_string(wave + 1) + ")"), 0) << "one wave at a time";
        EXPECT_EQ(battle_->monterStateType, MonterStateType::eAttack);
        EXPECT_FALSE(Mode().monterBaseList.empty());
        EXPECT_TRUE(battle_->IsEnd) << "the level goes on while a wave is out";
        // The wave is beaten.
        ASSERT_TRUE(RunUntil(
            [&] {
                StrikeMonsters();
                return Mode().MonterAttackNum() == 0;
            },
            10.0));
    }
    ASSERT_TRUE(RunUntil([&] { return director->IsOver; }, 5.0)) << "won after the fifth wave";
    EXPECT_FALSE(battle_->IsEnd);
    EXPECT_EQ(Calls("GameOver(true)"), 0) << "the cheer comes first";
    ExpectResults(true);
    EXPECT_EQ(PlayerDate::mPlayLevel, 6);
}

TEST_F(BattleScenario, ABossLevelIsWonWhenTheBossFallsAndTheWayHomeLoadsTheNextSceneSet) {
    SceneModeManager* scenes = SceneModeManager::m_Instance();
    ASSERT_NE(scenes->GetSceneId(10), scenes->GetSceneId(11)) << "level 11 starts the next set";
    StartBattle(10);
    ASSERT_EQ(LevelMessage::m_Instance()->mAttacktype, LevelAttackType::LevelBoss);
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto& monsters = Mode().monterBaseList;
            return std::any_of(monsters.begin(), monsters.end(), [](const auto& m) {
                return m && m->type >= MonterArmyType::eArmyBoss_xingxing_6 &&
                       m->type <= MonterArmyType::eArmyBoss_penghuo_8;
            });
        },
        10.0))
        << "the boss is on the field";
    ASSERT_TRUE(RunUntil(
        [&] {
            StrikeMonsters();
            return Mode().MonterAttackNum() == 0;
        },
        10.0));
    ASSERT_TRUE(RunUntil([] { return EnemyAttacked::m_Instance()->IsOver; }, 3.0)) << "won";
    EXPECT_FALSE(battle_->IsEnd);
    // The boss's results come a second of game time after the other levels' (0.55 time scale).
    RunSeconds(1.6 / 0.55);
    EXPECT_EQ(Calls("GameOver(true)"), 0);
    ExpectResults(true);
    EXPECT_EQ(PlayerDate::mPlayLevel, 11);

    LeaveResults();
    ASSERT_TRUE(RunUntil([] { return !Open("KUI_EndPanel"); }, 2.0)) << "the results close";
    EXPECT_TRUE(Open("KUI_CompoundPanel"));
    EXPECT_EQ(PlayerPrefs::GetInt(SceneModeManager::kCurModeIdKey, -1), scenes->GetSceneId(11));
    EXPECT_EQ(ShownSceneSet(), scenes->GetSceneId(11)) << "the new set's scene is loaded and shown";
}

// Without the HUD, as the battle core runs under the relive panel: the time limit runs out, the missile
// brings the headquarters down and the revive puts the battle back on with the limit restored.
TEST_F(BattleScenario, ATimeLimitedLevelIsLostToTheMissileAndRevived) {
    PrepareAttackLevel();
    PlayerDate::mPlayLevel = 9;
    LevelMessage* levels = LevelMessage::m_Instance();
    levels->loadLevel(PlayerDate::GetCurLevel());
    ASSERT_GT(levels->StartLimit, 0.0f) << "level 9 has a time limit";
    battle_->StartGame(ModeType::nomalType);
    ASSERT_TRUE(battle_->isGaming && battle_->IsEnd);
    EnemyAttacked* director = EnemyAttacked::m_Instance();
    PlayGuardTower* headquarters = Mode().GetPlayGuardTower();
    ASSERT_NE(headquarters, nullptr);
    RunSeconds(1.0);
    EXPECT_TRUE(director->IsCountDownTime);
    const float left = levels->limitTime;
    RunSeconds(1.0);
    EXPECT_LT(levels->limitTime, left) << "the limit counts down";

    // The last second of the limit.
    levels->limitTime = 1.0f;
    ASSERT_TRUE(RunUntil([&] { return director->Is_LimtTime; }, 3.0));
    EXPECT_FALSE(director->IsCountDownTime);
    ASSERT_TRUE(RunUntil([&] { return headquarters->SetGetHp() <= 0.0f; }, 10.0)) << "the missile strikes";
    EXPECT_TRUE(headquarters->Is_lime);
    EXPECT_FALSE(battle_->IsEnd);
    const TemplatePool* missile = PoolManager::Instance()->FindPool("eff_daodanbaozha");
    EXPECT_NE(missile, nullptr) << "the missile's effect was shown";
    // The fall plays out to the report the HUD would take.
    ASSERT_TRUE(RunUntil(
        [&] { return Log().Has(LogLevel::Warning, "no battle HUD to report the lost battle"); }, 10.0));
    EXPECT_TRUE(GreySetManager::m_Instance()->IsGreyScreen);

    // The revive and what the relive panel restores.
    const size_t army = Mode().playBaseList.size();
    GreySetManager::m_Instance()->IsGreyScreen = false;
    battle_->ReliveGame();
    levels->limitTime = levels->StartLimit;
    director->IsCountDownTime = true;
    EXPECT_TRUE(battle_->isGaming && battle_->IsEnd);
    EXPECT_FALSE(director->Is_LimtTime) << "later deaths fall in their own styles again";
    EXPECT_FALSE(director->IsOver);
    EXPECT_FLOAT_EQ(headquarters->SetGetHp(), headquarters->GetMaxHP());
    EXPECT_EQ(Mode().playBaseList.size(), army + 5) << "the revive's five fighters";
    RunSeconds(2.0);
    EXPECT_TRUE(battle_->IsEnd) << "the battle goes on";
    EXPECT_LT(levels->limitTime, levels->StartLimit);
    EXPECT_GT(levels->limitTime, levels->StartLimit - 3.0f);
}

// The sessions played in this process the way the executable plays them (seed 1, fixed step, the
// session's save): each screenshot shows what its name promises.
class BattleEndSessionTest : public HeadlessWorld {
protected:
    void Play(const std::string& file, const std::function<void(const std::string&)>& expect) {
        taken_ = PlaySession(file, 1, expect);
    }
    static ModeLogicBase& Mode() { return *ModeLogicManager::m_Instance()->mCurMode; }
    static bool AllIn(PlayStateType state, bool players) {
        if (players) {
            const auto& units = Mode().playBaseList;
            return !units.empty() && std::all_of(units.begin(), units.end(),
                                                 [state](const auto& u) { return u->stateType == state; });
        }
        const auto& monsters = Mode().monterBaseList;
        return !monsters.empty() && std::all_of(monsters.begin(), monsters.end(),
                                                [state](const auto& m) { return m->stateType == state; });
    }

    std::vector<std::string> taken_;
};

TEST_F(BattleEndSessionTest, BattleWinShowsTheFallenEnemyBaseTheResultsAndTheHomeOnLevelTwo) {
    // As the executable runs it: the device clock is the network time, so the daily tasks draw their
    // set at start as they do there.
    SDKManager::deviceClockWithoutServer = true;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    Play("battle-win.txt", [&](const std::string& shot) {
        if (shot == "battle-victory.png") {
            const MonterGuardTower* enemyBase = Mode().GetMonterGuard();
            ASSERT_NE(enemyBase, nullptr);
            EXPECT_LE(enemyBase->SetGetHp(), 0.0f);
            EXPECT_TRUE(enemyBase->IsJiDiBaoZha) << "the base's destruction has played out";
            EXPECT_TRUE(AllIn(PlayStateType::win, true)) << "the army in its win pose";
            EXPECT_TRUE(Open("KUI_GamePanel"));
        } else if (shot == "battle-results.png") {
            ASSERT_TRUE(Open("KUI_EndPanel"));
            EXPECT_TRUE(KUI_EndPanel::Current()->isSucceed);
        } else if (shot == "battle-home-after.png") {
            EXPECT_TRUE(Open("KUI_CompoundPanel"));
            EXPECT_FALSE(Open("KUI_EndPanel") || Open("KUI_GamePanel"));
            EXPECT_FALSE(battle->isGaming);
            EXPECT_EQ(PlayerPrefs::GetString("playLevelData"), R"({"playLevel": 2})");
        }
    });
    EXPECT_EQ(taken_, (std::vector<std::string>{"battle-victory.png", "battle-results.png",
                                                "battle-home-after.png"}));
    EXPECT_TRUE(Log().Has(LogLevel::Info, std::string("state hash ") + kWinHash));
}

TEST_F(BattleEndSessionTest, BattleLossShowsTheFallenHeadquartersGreyAndTheDefeat) {
    Play("battle-loss.txt", [&](const std::string& shot) {
        if (shot == "battle-defeat.png") {
            const PlayGuardTower* headquarters = Mode().GetPlayGuardTower();
            ASSERT_NE(headquarters, nullptr);
            EXPECT_LE(headquarters->SetGetHp(), 0.0f);
            EXPECT_TRUE(GreySetManager::m_Instance()->IsGreyScreen);
            EXPECT_GT(GreySetManager::m_Instance()->amoutFloat, 0.5f) << "grey";
            EXPECT_GT(GreySetManager::m_Instance()->BgFloat, 1.3f) << "darkened";
            EXPECT_TRUE(AllIn(PlayStateType::win, false)) << "the monsters cheer";
            EXPECT_FALSE(Open("KUI_EndPanel"));
        } else if (shot == "battle-defeat-results.png") {
            ASSERT_TRUE(Open("KUI_EndPanel"));
            EXPECT_FALSE(KUI_EndPanel::Current()->isSucceed);
        }
    });
    EXPECT_EQ(taken_, (std::vector<std::string>{"battle-defeat.png", "battle-defeat-results.png"}));
    // The fall offered the revive, which ran out and ended the battle: two ends, one close.
    const std::vector<std::string>& calls = KUI_GamePanel::Current()->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "EndGame(false, true)"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GameOver(false)"), 1);
    EXPECT_TRUE(Open("KUI_CompoundPanel")) << "the results' button led home";
    EXPECT_EQ(PlayerDate::mPlayLevel, 11);
}

// battle-win.txt through the executable, twice with one seed.
class BattleWinRunsTest : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        std::string output;
        TempFolder dir{"battle-win"};
    };

    static void Play(Run& run) {
        const char* content = std::getenv("LANEKEEP_CONTENT");
        ASSERT_NE(content, nullptr) << "LANEKEEP_CONTENT names the content folder";
        const std::string command = std::string("'") + LANEKEEP_EXE + "' --headless --seed 1 --input '" +
                                    content + "/sessions/battle-win.txt' --screenshot '" +
                                    (run.dir.Path() / "last.png").string() + "' --data-dir '" +
                                    (run.dir.Path() / "data").string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, read);
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::string Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The battle's result line: the result and the hash.
    static std::vector<std::string> EndLines(const std::string& output) {
        std::vector<std::string> lines;
        const std::regex line(R"(\[info\] battle: (\w[\w ]*); .*; state hash ([0-9a-f]{16}))");
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
             ++it)
            lines.push_back((*it)[1].str() + " " + (*it)[2].str());
        return lines;
    }
};

TEST_F(BattleWinRunsTest, TwoRunsWithOneSeedEndInTheSameVictoryHashAndPictures) {
    Run first;
    Run second;
    Play(first);
    Play(second);
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(EndLines(first.output), (std::vector<std::string>{std::string("victory ") + kWinHash}))
        << first.output;
    EXPECT_EQ(EndLines(second.output), EndLines(first.output)) << second.output;
    for (const char* shot : {"battle-victory.png", "battle-results.png", "battle-home-after.png"}) {
        SCOPED_TRACE(shot);
        const std::string a = Bytes(first.dir.Path() / shot);
        EXPECT_GT(a.size(), 1000u);
        EXPECT_TRUE(a == Bytes(second.dir.Path() / shot)) << "the pictures differ";
    }
    const std::unique_ptr<PrefsStore> store =
        PrefsStore::OpenFile((first.dir.Path() / "data/prefs.db").string());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("playLevelData"), R"({"playLevel": 2})") << "the save holds level 2";
}

}  // namespace

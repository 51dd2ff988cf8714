/*
 * Checks the battle controller from its stored start values to its running rules. Init is tested
 * against the preference store, plain lookups and constants against fixed numbers, and the running
 * rules on a started game. Those later tests share one controller, one mode and one set of unit
 * lists through Battle() and Mode(): they write fields by hand, call one controller method and
 * read back flags, units or HUD state. Tests with several cases reset these shared fields and
 * lists at the top of the loop, so a new field that a case depends on needs its reset there too.
 */
#include "battle/ModeLogicManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/CameraMove.h"
#include "battle/GameManager.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/JianTaBase.h"
#include "data/LevelMessage.h"
#include "engine/core/Random.h"
#include "framework/ABUIManagerDepend.h"
#include "support/ScriptedRandom.h"

#include "engine/prefs/PlayerPrefs.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// A preference key together with the value Init has to give it when the store does not hold it
// yet.
struct StoredKey {
    const char* key;
    int32_t initial;
};

// The first-launch test walks this table, so a key that Init starts to create is covered once it
// is added here with its initial value.
constexpr StoredKey kKeys[] = {
    {"SetDoubleTime", 180}, {"SetBianQiang1", 0}, {"SetBianQiang2", 0},
    {"SetBianQiang3", 0},   {"SetBianQiang4", 0},
};

class ModeLogicManagerInit : public ::testing::Test {
protected:
    // Runs before the test body, since both tests count on a store that does not yet hold the keys
    // they expect Init to create.
    void SetUp() override { PlayerPrefs::Use(nullptr); }
};

TEST_F(ModeLogicManagerInit, CreatesTheBoostAndTheTiersOnAFirstLaunch) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    EXPECT_TRUE(battle->Init({}));
    EXPECT_TRUE(battle->CheckIsInit());
    for (const StoredKey& k : kKeys) {
        SCOPED_TRACE(k.key);
        // ASSERT leaves the test at the first missing key, and the trace names it. The value check
        // below would otherwise fail with a plain -1.
        ASSERT_TRUE(PlayerPrefs::HasKey(k.key));
        // The fallback -1 differs from every initial value in the table, so a key that was not
        // written cannot pass for a stored 0.
        EXPECT_EQ(PlayerPrefs::GetInt(k.key, -1), k.initial);
    }
    // There is one boost countdown and no task counter.
    EXPECT_FALSE(PlayerPrefs::HasKey("SetNewDoubleTime"));
    // Init must not create these keys: the table above is the complete set this test accepts from
    // a first launch, apart from keys it does not name.
    EXPECT_FALSE(PlayerPrefs::HasKey("SetRenWuNum"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SetDoubleTimeOn"));
}

TEST_F(ModeLogicManagerInit, KeepsValuesThatAreAlreadyStored) {
    // A countdown that ran down to 0 must not be refilled by the next start; keys nothing reads any
    // more are left as they are.
    PlayerPrefs::SetInt("SetDoubleTime", 0);
    PlayerPrefs::SetInt("SetNewDoubleTime", 42);
    PlayerPrefs::SetInt("SetRenWuNum", 3);
    PlayerPrefs::SetInt("SetBianQiang3", 7);
    // Init has to decide key by key. Here two of its keys are stored, with 0 and 7, while
    // SetBianQiang4 is absent, so a single check for a first launch would give a wrong result for
    // one or the other.
    ModeLogicManager::m_Instance()->Init({});
    EXPECT_EQ(PlayerPrefs::GetInt("SetDoubleTime", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("SetNewDoubleTime", -1), 42);
    EXPECT_EQ(PlayerPrefs::GetInt("SetRenWuNum", -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("SetBianQiang3", -1), 7);
    // The absent key is still created with 0 although its neighbour SetBianQiang3 keeps 7.
    EXPECT_EQ(PlayerPrefs::GetInt("SetBianQiang4", -1), 0);
}

TEST(ModeLogicManager, StartsInTheCampaignWithNoBattleRunning) {
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    EXPECT_EQ(battle->CurModeType, ModeType::nomalType);
    EXPECT_EQ(static_cast<int32_t>(ModeLogicManager::GameResult::BackHome), 2);
    EXPECT_FALSE(battle->isGaming);
    EXPECT_FALSE(battle->Is_CompoundPanel);
}

// The raw draw that makes Random::Range(min, max) return `value`.
uint64_t RawForRange(int32_t value, int32_t min, int32_t max) {
    // The shift by 64 bits below needs a type wider than 64 bits. __extension__ keeps pedantic
    // builds from warning about the non-standard __int128.
    __extension__ using Wide = unsigned __int128;
    // max is exclusive and must be greater than min, or the division below has no valid divisor.
    // value must lie in min to max - 1: with value equal to max the quotient is 2^64, which the
    // cast cuts to 0.
    const Wide span = static_cast<Wide>(max - min);
    // Rounds (value - min) * 2^64 / span up, giving the smallest draw whose product with span has
    // value - min in its upper 64 bits. For 71 in 0 to 100, multiplying the result by 100 gives 71
    // * 2^64 plus at most 99, so the upper half is 71. Rounding down could land on 70.
    return static_cast<uint64_t>(((static_cast<Wide>(value - min) << 64) + span - 1) / span);
}

// Pins the numbers behind selected enumerators, because code and tables convert between enum and
// integer. Inserting an enumerator ahead of a pinned one shifts it and fails here. Where a unit or
// monster name ends in a number, that number is one more than the value: eArmyBoss_ZhaDanRen_9 is
// 8.
TEST(BattleEnumerations, KeepTheirFixedNumbers) {
    struct Case {
        int32_t value;
        int32_t expected;
    };
    const Case cases[] = {
        {static_cast<int32_t>(ModeType::nomalType), 0},
        {static_cast<int32_t>(ArmyType::eArmyMaster_3), 2},
        {static_cast<int32_t>(ArmyType::eArmyMill_5), 4},
        {static_cast<int32_t>(MonterArmyType::eArmyLingTou_5), 4},
        {static_cast<int32_t>(MonterArmyType::eArmyBoss_xingxing_6), 5},
        {static_cast<int32_t>(MonterArmyType::eArmyBoss_ZhaDanRen_9), 8},
        {static_cast<int32_t>(ArmyStateType::eBack), 2},
        {static_cast<int32_t>(MonterStateType::eGuard), 1},
        {static_cast<int32_t>(PlayStateType::charge), 4},
        {static_cast<int32_t>(PlayStateType::vertigo), 12},
        {static_cast<int32_t>(PlayStateType::silent), 13},
        {static_cast<int32_t>(FormationType::FormationSix), 5},
        {static_cast<int32_t>(BossType::None), 4},
        {static_cast<int32_t>(ModeLogicManager::GameResult::BackHome), 2},
        {static_cast<int32_t>(PlayDeath::DeadUp), 3},
        {static_cast<int32_t>(FlyTxtType::eAddHp), 2},
        {static_cast<int32_t>(GameHint::eAttackTowerTips), 7},
        {static_cast<int32_t>(GameHint::eBossBaoZou), 8},
        {static_cast<int32_t>(SoloChatType::Click), 5},
    };
    // The cases carry no name, so the index in the message is what leads back to the failing row.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].value, cases[i].expected) << "case " << i;
}

TEST(ModeLogicManagerCamera, TakesTheTallScreenViewFromTheScreensShape) {
    struct Case {
        int32_t width;
        int32_t height;
        float fieldOfView;
        float failZ;
    };
    // The first two rows sit on both sides of the limit: 2160 / 1080 is exactly 2 and already
    // counts as tall, while one pixel less falls back to the values of the 1920 screen.
    const Case cases[] = {{1080, 2160, 28.0f, -9.0f}, {1080, 2159, 26.0f, -7.0f}, {1080, 1920, 26.0f, -7.0f}};
    const ModeLogicManager* battle = ModeLogicManager::m_Instance();
    for (const Case& c : cases) {
        // IsX is static and is read by the getters when they are called, so it has to be set
        // before them in each round.
        CameraMove::IsX = CameraMove::TallScreen(c.width, c.height);
        EXPECT_EQ(battle->GetFiledOfView(), c.fieldOfView) << c.width << " x " << c.height;
        EXPECT_EQ(battle->camera_StartFailPosZ(), c.failZ) << c.width << " x " << c.height;
    }
    // Read with the flag of the last case, 1080 x 1920, still set.
    EXPECT_EQ(battle->camera_StartPosZ(), -4.3f);
    EXPECT_EQ(battle->GetEndlessFiledOfView(), 27.0f);
}

TEST(BattleEnumerations, MapBoardSlotsLevelTypesAndBossLevels) {
    // Board slots do not follow the enum order: slot 0 is the miner type, and the other three
    // types move up by one.
    const ArmyType slots[] = {ArmyType::eArmyMill_4, ArmyType::eArmySword_1, ArmyType::eArmyShooter_2,
                              ArmyType::eArmyMaster_3};
    for (int32_t slot = 0; slot < 4; ++slot) {
        // The lookup returns a pointer, so the null check must stop the test before the next line
        // dereferences it.
        ASSERT_NE(BattleTables::ArmyOfBoardSlot(slot), nullptr);
        EXPECT_EQ(*BattleTables::ArmyOfBoardSlot(slot), slots[slot]) << "slot " << slot;
    }
    // Four slots exist, 0 to 3. Both neighbours of that range have to give null instead of reading
    // outside the table.
    EXPECT_EQ(BattleTables::ArmyOfBoardSlot(4), nullptr);
    EXPECT_EQ(BattleTables::ArmyOfBoardSlot(-1), nullptr);

    // The position in this array is the number of the LevelAttackType, and the loop bound 9 must
    // match its length.
    const FormationType formations[] = {
        FormationType::FormationOne,  FormationType::FormationTwo,  FormationType::FormationThree,
        FormationType::FormationTwo,  FormationType::FormationFour, FormationType::FormationOne,
        FormationType::FormationFour, FormationType::FormationFour, FormationType::FormationFour};
    for (int32_t t = 0; t < 9; ++t)
        EXPECT_EQ(BattleTables::StartFormation(static_cast<LevelAttackType>(t)), formations[t])
            << "type " << t;

    // The expected bosses repeat after thirty levels and fit (level / 10 - 1) % 3 in integer
    // arithmetic: level 40 gives 3 % 3 = 0, the boss of level 10, and level 55 gives 5 - 1 = 4, 4
    // % 3 = 1, the boss of level 20. The 55 also covers a level that is no multiple of ten.
    const struct {
        int32_t level;
        BossType boss;
    } bosses[] = {{10, BossType::boss_yuanren},
                  {20, BossType::boss_jianshi},
                  {30, BossType::boss_penhuoguai},
                  {40, BossType::boss_yuanren},
                  {55, BossType::boss_jianshi}};
    for (const auto& c : bosses)
        EXPECT_EQ(BattleTables::BossOfLevel(c.level, 3), c.boss) << "level " << c.level;
}

class ModeLogicManagerLifecycle : public HeadlessWorld {};

TEST_F(ModeLogicManagerLifecycle, CallsBeforeTheFirstBattleChangeNothing) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    battle->Init({});
    // Precondition of the whole test: with a current mode the calls below would have something to
    // act on and the checks would say nothing about the null case.
    ASSERT_EQ(battle->mCurMode, nullptr);
    battle->PauseGame();
    battle->ResumeGame();
    battle->ReliveGame();
    battle->ResetGame();
    battle->EndGame();
    battle->ExitGame();
    battle->ChangeArmyState(ArmyStateType::eAttack);
    battle->CreateArmy(0);
    EXPECT_FALSE(battle->isGaming);
    EXPECT_FALSE(battle->IsEnd);
    EXPECT_EQ(battle->mMaxBuffTime, 60.0f);
    EXPECT_EQ(battle->CreateListHaveCount(), 0);
    // Init has registered one mode without making it current, which is the state the calls above
    // had to cope with.
    EXPECT_EQ(battle->mModeMap.size(), 1u);
}

// Tests on a started battle. OpenHud is kept apart from the set-up because some tests need the HUD
// to be closed.
class ModeLogicManagerTest : public BattleFixture {
protected:
    // Starts the game and opens the HUD; null (with a failure) when it does not open.
    KUI_GamePanel* OpenHud() {
        // The game is started before the panel is opened, so the HUD opens on a running battle.
        StartGame();
        ABUIManagerDepend::m_Instance()->OpenUI("KUI_GamePanel", true, nullptr, 1.0f, true, {});
        KUI_GamePanel* hud = KUI_GamePanel::Current();
        // An ASSERT cannot be used in a function that returns a value, so this records the failure
        // and returns null. Callers therefore assert on the result before using it.
        EXPECT_NE(hud, nullptr);
        return hud;
    }
};

TEST_F(ModeLogicManagerTest, PauseAndResumeActOnTheOneModeOnceItIsCurrent) {
    // Set by hand so that the false below must come from PauseGame and not from the state the
    // start left behind.
    Battle().isGaming = true;
    Battle().PauseGame();
    EXPECT_FALSE(Battle().isGaming);
    Battle().ResumeGame();
    EXPECT_TRUE(Battle().isGaming);
}

TEST_F(ModeLogicManagerTest,
       AnOrderWithAReChoicePendingSchedulesNoSecondOneAndThePendingOneReadsTheOrderThen) {
    LevelMessage::m_Instance()->mAttacktype = LevelAttackType::LevelAttack;
    for (int i = 0; i < 13; ++i)
        AddMonster(MonterArmyType::eArmySword_1);
    for (int i = 0; i < 14; ++i)
        AddPlayer(ArmyType::eArmySword_1);
    // True means that no re-choice is pending and a new one may be scheduled. The first call below
    // clears it, and the second finds it false and must schedule nothing.
    Battle().Is_zhuanHuan = true;
    Battle().startFormation = FormationType::FormationTwo;
    Battle().MonterFormationTransformation();
    EXPECT_FALSE(Battle().Is_zhuanHuan);
    Battle().MonterFormationTransformation();
    // The order in force when the re-choice runs: attack, 13 monsters against 14 fighters.
    Battle().armyStateType = ArmyStateType::eAttack;
    int32_t choices = 0;
    GameManager* game = GameManager::m_Instance();
    game->monterFormationType = FormationType::FormationOne;
    // Long enough for the delayed re-choice to run, after which the flag is true again and the
    // next one may be scheduled.
    RunSeconds(2.1);
    EXPECT_TRUE(Battle().Is_zhuanHuan);
    // MonterFormation lays the monsters out, which leaves FormationSix; the choice shows in the slots.
    EXPECT_EQ(game->monterPosList.size(), 13u);
    // Being laid out puts a monster into the charge state, so counting that state shows whether
    // the choice reached all 13.
    for (const auto& m : Mode().monterBaseList)
        choices += m->stateType == PlayStateType::charge ? 1 : 0;
    EXPECT_EQ(choices, 13);
}

TEST_F(ModeLogicManagerTest, TheEnemyReChoosesByCountsOnlyOnAttackLevels) {
    struct Case {
        LevelAttackType level;
        int32_t monsters;
        int32_t fighters;
        bool chooses;
    };
    // On attack levels the enemy re-chooses with equal numbers and with one monster fewer. The
    // elite row uses the same 13 against 14 as the second attack row, so the level type alone
    // makes the difference.
    const Case cases[] = {{LevelAttackType::LevelAttack, 14, 14, true},
                          {LevelAttackType::LevelAttack, 13, 14, true},
                          {LevelAttackType::LevelElite, 13, 14, false},
                          {LevelAttackType::LevelDefemd, 3, 3, false}};
    for (const Case& c : cases) {
        // Units of the previous case would change the counts the choice compares, so both lists
        // start empty.
        Mode().monterBaseList.clear();
        Mode().playBaseList.clear();
        LevelMessage::m_Instance()->mAttacktype = c.level;
        for (int i = 0; i < c.monsters; ++i)
            AddMonster(MonterArmyType::eArmySword_1);
        for (int i = 0; i < c.fighters; ++i)
            AddPlayer(ArmyType::eArmyShooter_2);
        Battle().Is_zhuanHuan = true;
        Battle().armyStateType = ArmyStateType::eAttack;
        Battle().MonterFormationTransformation();
        // The flag is the inverse of a pending choice: a call that schedules one leaves it false,
        // a call that refuses leaves it true.
        EXPECT_EQ(Battle().Is_zhuanHuan, !c.chooses);
        // Lets a pending choice finish inside its own case. Otherwise it would run during the next
        // one, after the lists had been replaced.
        RunSeconds(2.1);
        EXPECT_TRUE(Battle().Is_zhuanHuan);
    }
}

TEST_F(ModeLogicManagerTest, AStanceIsAppliedOnlyWhenItDiffersFromTheLastApplied) {
    auto monter = AddMonster(MonterArmyType::eArmySword_1);
    auto unit = AddPlayer(ArmyType::eArmySword_1);
    Battle().lastMonterStateType = MonterStateType::eAttack;
    // Flipped and flipped back between two ticks: not applied at all.
    Battle().monterStateType = MonterStateType::eGuard;
    Battle().monterStateType = MonterStateType::eAttack;
    // Serves as a marker: applying a stance turns it into charge, so an unchanged attack state
    // proves that nothing was applied.
    monter->stateType = PlayStateType::attack;
    Battle().ChangeMonterArmyState();
    EXPECT_EQ(monter->stateType, PlayStateType::attack);
    // A change to guard: slots, charge, targets cleared, relive turned into the bombers' return.
    monter->mPlayBase = unit;
    monter->IsRunAway = true;
    unit->mMonterBase = monter;
    Battle().Is_Relive = true;
    Battle().Is_Surround = true;
    Battle().monterStateType = MonterStateType::eGuard;
    Battle().ChangeMonterArmyState();
    EXPECT_EQ(monter->stateType, PlayStateType::charge);
    // The test still holds both shared pointers, so an expired link here means it was reset, not
    // that its unit was destroyed.
    EXPECT_TRUE(monter->mPlayBase.expired());
    EXPECT_TRUE(unit->mMonterBase.expired());
    EXPECT_FALSE(monter->IsRunAway);
    EXPECT_FALSE(Battle().Is_Surround);
    EXPECT_FALSE(Battle().Is_Relive);
    EXPECT_TRUE(Battle().Is_playZhaDanBeak);
    EXPECT_EQ(monter->mEndPos.z, 63.0f);
    // The applied stance is remembered, which is what makes the repeated call below a no-op.
    EXPECT_EQ(Battle().lastMonterStateType, MonterStateType::eGuard);
    // The same stance again changes nothing.
    monter->stateType = PlayStateType::attack;
    Battle().ChangeMonterArmyState();
    EXPECT_EQ(monter->stateType, PlayStateType::attack);
}

TEST_F(ModeLogicManagerTest, AddGoldNeverGoesBelowZeroAndReportsOnlyGains) {
    KUI_GamePanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    struct Case {
        int32_t held;
        int32_t num;
        bool flyTxt;
        int32_t gold;
        size_t flyTxts;
    };
    // The rows trace the rule: 200 - 300 would be -100 and is held at 0, and 0 - 1 likewise. A
    // text flies up for a positive amount with the argument set, so neither the loss nor the 0
    // produces one although they ask for it.
    const Case cases[] = {{200, -300, true, 0, 0},
                          {200, 0, true, 200, 0},
                          {200, 50, false, 250, 0},
                          {200, 50, true, 250, 1},
                          {0, -1, false, 0, 0}};
    for (const Case& c : cases) {
        // The HUD keeps its texts from case to case, so the list is emptied before the count is
        // compared.
        hud->flyTxts.clear();
        Battle().goldNum = c.held;
        Battle().AddGold(c.num, c.flyTxt);
        EXPECT_EQ(Battle().goldNum, c.gold) << c.held << " + " << c.num;
        EXPECT_EQ(hud->flyTxts.size(), c.flyTxts) << c.held << " + " << c.num;
        EXPECT_EQ(hud->shownGold, c.gold) << "the HUD refreshes in every case";
        // The counter counts up to the new gold.
        hud->UpdateCoinAnim(hud->animTimer);
        EXPECT_EQ(TextAt("Canvas/UI/KUI_GamePanel/Root_Top/Top/Gold/Txt_GoldCount"), std::to_string(c.gold));
        // Reached by the gain of 50 with the text requested. The text carries the amount gained,
        // 50, and not the new total of 250.
        if (!hud->flyTxts.empty()) {
            EXPECT_EQ(hud->flyTxts[0].type, FlyTxtType::eAddGold);
            EXPECT_EQ(hud->flyTxts[0].num, c.num);
        }
    }
}

TEST_F(ModeLogicManagerTest, HudCallsDoNothingWithoutTheHud) {
    // Makes sure the HUD really is absent, as the calls below are meant to meet a null panel.
    ASSERT_EQ(KUI_GamePanel::Current(), nullptr);
    Battle().goldNum = 10;
    Battle().AddGold(5, true);
    Battle().StartBuff();
    Battle().monterAttackHpSpeed(MonterArmyType::eArmyShooter_2, 1, 2, 3.0f, 4.0f);
    // Without the HUD just the display part is skipped: the gold still goes from 10 to 15 and the
    // buff still starts.
    EXPECT_EQ(Battle().goldNum, 15);
    EXPECT_TRUE(Battle().isBuff);
}

TEST_F(ModeLogicManagerTest, StartBuffAddsSixtySecondsToWhatIsLeft) {
    struct Case {
        float maxTime;
        float runTime;
        float expected;
    };
    // Run out with a frame's overrun, 20 s left, and a fresh start.
    const Case cases[] = {{60.0f, 60.01f, 59.99f}, {60.0f, 40.0f, 80.0f}, {0.0f, 0.0f, 60.0f}};
    for (const Case& c : cases) {
        Battle().mMaxBuffTime = c.maxTime;
        Battle().mBuffTime = c.runTime;
        Battle().StartBuff();
        // The subtraction is done in floats, so 59.99 is compared with a tolerance.
        EXPECT_NEAR(Battle().mMaxBuffTime, c.expected, 1e-4f);
        // The elapsed time restarts at 0 because the remainder has already moved into the maximum.
        EXPECT_EQ(Battle().mBuffTime, 0.0f);
        EXPECT_TRUE(Battle().isBuff);
    }
}

TEST_F(ModeLogicManagerTest, TheTowerShieldRunsTenSecondsAlsoWhileThePlayIsPaused) {
    GameObject* towerObj = GameObject::Create("tower");
    // The shield is found as a child by this name, so the effect object must hang under the tower
    // before the shield is started.
    GameObject::Create("eff_hudun")->GetTransform()->SetParent(towerObj->GetTransform());
    Battle().playjian.push_back(
        std::make_shared<JianTaBase>(towerObj, 0, 100.0f, 100.0f, 0.8f, 10.0f, engine::Vector3{0, 0, 26}, 0));
    GameObject* shield = towerObj->GetTransform()->Find("eff_hudun")->GetGameObject();
    Battle().mPrepareTower = true;
    // The play is paused on purpose: the countdown in Update has to go on regardless.
    Battle().isGaming = false;
    Battle().StartPrepareTower();
    EXPECT_TRUE(shield->ActiveSelf());
    // 9.9 seconds stop just short of the ten, and the 0.2 below bring the sum to 10.1.
    Battle().Update(9.9f, 9.9f);
    EXPECT_TRUE(Battle().mPrepareTower);
    Battle().Update(0.2f, 0.2f);
    EXPECT_FALSE(Battle().mPrepareTower);
    EXPECT_TRUE(Battle().mStartPrepareTower);
    EXPECT_FALSE(shield->ActiveSelf());
}

TEST_F(ModeLogicManagerTest, SurroundContactFollowsFormationsStancesAndDepths) {
    struct Case {
        bool surround;
        FormationType player;
        FormationType enemy;
        ArmyStateType order;
        MonterStateType stance;
        float playerZ;
        float monsterZ;
        bool expected;
    };
    // In the first four rows one side stands in FormationFive. Contact needs that side on guard,
    // the other attacking and the depths close enough: row 1 fails by 0.1 in depth, row 3 because
    // the FormationFive side attacks. The last two rows start with the flag set and no
    // FormationFive: it drops when both sides guard and stays while the player attacks.
    const Case cases[] = {
        {false, FormationType::FormationFive, FormationType::FormationOne, ArmyStateType::eGuard,
         MonterStateType::eAttack, 20.0f, 50.0f, true},
        {false, FormationType::FormationFive, FormationType::FormationOne, ArmyStateType::eGuard,
         MonterStateType::eAttack, 20.0f, 50.1f, false},
        {false, FormationType::FormationOne, FormationType::FormationFive, ArmyStateType::eAttack,
         MonterStateType::eGuard, 69.0f, 68.0f, true},
        {false, FormationType::FormationOne, FormationType::FormationFive, ArmyStateType::eAttack,
         MonterStateType::eAttack, 69.0f, 68.0f, false},
        {true, FormationType::FormationOne, FormationType::FormationOne, ArmyStateType::eGuard,
         MonterStateType::eGuard, 51.0f, 68.0f, false},
        {true, FormationType::FormationOne, FormationType::FormationOne, ArmyStateType::eAttack,
         MonterStateType::eGuard, 51.0f, 68.0f, true},
    };
    GameManager* game = GameManager::m_Instance();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Mode().playBaseList.clear();
        Mode().monterBaseList.clear();
        AddPlayer(ArmyType::eArmySword_1, c.playerZ);
        AddMonster(MonterArmyType::eArmySword_1, c.monsterZ);
        // Formations, stances and the flag are written after the units are added, so nothing done
        // while adding a unit can replace the values of the case.
        game->formationType = c.player;
        game->monterFormationType = c.enemy;
        Battle().armyStateType = c.order;
        Battle().monterStateType = c.stance;
        Battle().Is_Surround = c.surround;
        Battle().SurroundAttack();
        EXPECT_EQ(Battle().Is_Surround, c.expected) << "case " << i;
    }
}

TEST_F(ModeLogicManagerTest, TheChatRollNeedsThreeUnitsAndADrawFrom71To89) {
    struct Case {
        int32_t units;
        int32_t draw;
        size_t bubbles;
    };
    // The limits are tested from both sides: 71 and 89 talk, 70 and 90 do not. The last row has a
    // winning draw of 80 but one unit too few.
    const Case cases[] = {{3, 71, 2}, {3, 89, 2}, {3, 70, 0}, {3, 90, 0}, {2, 80, 0}};
    for (const Case& c : cases) {
        Mode().playBaseList.clear();
        for (int32_t i = 0; i < c.units; ++i)
            AddPlayer(ArmyType::eArmySword_1);
        GameChatManager::m_Instance()->soloChatRequests.clear();
        std::vector<uint64_t> raws = {RawForRange(c.draw, 0, 100)};
        // A successful roll goes on to make two more draws, one script entry for each. A failed
        // roll gets none, so the script ends with the roll itself.
        if (c.bubbles > 0) raws.insert(raws.end(), {0, 0});
        engine::Random::SetSource(std::make_unique<StrictScriptedSource>(raws));
        Battle().ArmyPlayStateType(ArmyStateType::eAttack);
        EXPECT_EQ(GameChatManager::m_Instance()->soloChatRequests.size(), c.bubbles) << "draw " << c.draw;
        engine::Random::InitState(1);
    }
}

TEST_F(ModeLogicManagerTest, MonsterStatsGoToTheHudSlotOfTheirType) {
    KUI_GamePanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    struct Case {
        MonterArmyType type;
        int32_t slot;
    };
    // Sword and miner share slot 0, so the second row overwrites the first. A slot of -1 stands
    // for types that must leave all three slots alone.
    const Case cases[] = {{MonterArmyType::eArmySword_1, 0},         {MonterArmyType::eArmyMill_4, 0},
                          {MonterArmyType::eArmyShooter_2, 1},       {MonterArmyType::eArmyMaster_3, 2},
                          {MonterArmyType::eArmyBoss_jianshi_7, -1}, {MonterArmyType::eArmyLingTou_5, -1}};
    int32_t attack = 10;
    for (const Case& c : cases) {
        // A copy taken before the call, so the slots that are not addressed can be compared with
        // their old values.
        const auto before = hud->mMonsterAttack;
        // The attack is raised for each call, 11 for the sword up to 16 for the last type, so a
        // write into a wrong slot shows up as a wrong number.
        Battle().monterAttackHpSpeed(c.type, ++attack, 500, 1.5f, 3.0f);
        for (int32_t slot = 0; slot < 3; ++slot) {
            const int32_t expected = slot == c.slot ? attack : before[static_cast<size_t>(slot)];
            EXPECT_EQ(hud->mMonsterAttack[static_cast<size_t>(slot)], expected)
                << "type " << static_cast<int32_t>(c.type) << " slot " << slot;
        }
    }
    // Left over from the mage and the archer: the later boss and leader calls did not touch these
    // slots.
    EXPECT_EQ(hud->mMonsterHp[2], 500);
    EXPECT_EQ(hud->mMonsterMoveSpeed[1], 3.0f);
}

TEST_F(ModeLogicManagerTest, TheHudStoresTheOrderOnlyAfterTheControllerHasAppliedIt) {
    KUI_GamePanel* hud = OpenHud();
    ASSERT_NE(hud, nullptr);
    for (int i = 0; i < 5; ++i)
        AddPlayer(ArmyType::eArmySword_1);
    // The previous order must be attack, because the break move triggered through the HUD depends
    // on the order still stored at that moment. Storing the new order first would leave the units'
    // flags unset.
    Battle().armyStateType = ArmyStateType::eAttack;
    // The break move sees the previous order (attack) and leaves every unit's flag set.
    hud->ChangeArmyState(ArmyStateType::eGuard, false);
    EXPECT_EQ(Battle().armyStateType, ArmyStateType::eGuard);
    for (const auto& unit : Mode().playBaseList)
        EXPECT_TRUE(unit->IsRondomMoveBeak);
    Battle().mMaxBuffTime = 30.0f;
    Battle().mPrepareSpeed = true;
    hud->ReSetGame();
    EXPECT_EQ(Battle().mMaxBuffTime, 0.0f);
    EXPECT_FALSE(Battle().mPrepareSpeed);
}

TEST_F(ModeLogicManagerTest, ARestartClearsThePreparationFlagsAndMarksTheStartAsARestart) {
    // Raises the preparation flags by hand so that the false values below are the work of
    // ResetGame.
    Battle().IsGoballistic = true;
    Battle().mPrepareTower = true;
    Battle().mPrepareAttack = true;
    Battle().mPrepareHp = true;
    Battle().mPrepareAddGold = true;
    Battle().mPrepareSpeed = true;
    Battle().mCreateSuperCount = 3;
    Battle().isBuff = true;
    Battle().ResetGame();
    EXPECT_FALSE(Battle().IsGoballistic || Battle().mPrepareTower || Battle().mPrepareAttack ||
                 Battle().mPrepareHp || Battle().mPrepareAddGold || Battle().mPrepareSpeed ||
                 Battle().isBuff);
    EXPECT_EQ(Battle().mCreateSuperCount, 3) << "the super-soldier count is the preparation panel's";
    EXPECT_TRUE(Battle().isGaming);
    EXPECT_TRUE(Mode().IsReset);
}

}  // namespace

#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "framework/BaseManager.h"

namespace engine {
class AudioSource;
class GameObject;
class PrefabAsset;
}  // namespace engine

class AttackAnimBase;
class JianTaBase;
class ModeLogicBase;
class MonterBase;
class PlayBase;

// The battle's enumerations. Every one is a 32-bit integer with fixed values: the battle compares them
// with <= and !=, indexes tables with them and passes one as another (a level-table monster entry is
// spawned as the monster type of the same number).

// The battle modes; `nomalType` is the campaign, the only mode of the game.
enum class ModeType : int32_t { nomalType = 0 };

// A player unit's army type; the bomber is spawned only by its own call. Behaviour classes are not
// numbered like the types: the mage (2) is PlayType4 and the miner (3) PlayType3.
enum class ArmyType : int32_t {
    eArmySword_1 = 0,
    eArmyShooter_2 = 1,
    eArmyMaster_3 = 2,
    eArmyMill_4 = 3,
    eArmyMill_5 = 4,
};

// A monster's army type. No monster is spawned as a leader (4) or as the enemy bomber (8).
enum class MonterArmyType : int32_t {
    eArmySword_1 = 0,
    eArmyShooter_2 = 1,
    eArmyMaster_3 = 2,
    eArmyMill_4 = 3,
    eArmyLingTou_5 = 4,
    eArmyBoss_xingxing_6 = 5,
    eArmyBoss_jianshi_7 = 6,
    eArmyBoss_penghuo_8 = 7,
    eArmyBoss_ZhaDanRen_9 = 8,
};

// The player's army order; `eBack` is declared but never given.
enum class ArmyStateType : int32_t { eAttack = 0, eGuard = 1, eBack = 2 };

// The enemy's stance, written by the director and applied to every monster.
enum class MonterStateType : int32_t { eAttack = 0, eGuard = 1 };

// The state of one unit, player or monster. `mining` and `silent` are never assigned.
enum class PlayStateType : int32_t {
    attack = 0,
    graud = 1,
    sit = 2,
    death = 3,
    charge = 4,
    mining = 5,
    win = 6,
    blowUp = 7,
    beatBack = 8,
    crash = 9,
    runAttack = 10,
    failed = 11,
    vertigo = 12,
    silent = 13,
};

// The formation layouts of both sides.
enum class FormationType : int32_t {
    FormationOne = 0,
    FormationTwo = 1,
    FormationThree = 2,
    FormationFour = 3,
    FormationFive = 4,
    FormationSix = 5,
};

// The boss of a boss level; `boss_juying` is never chosen, `None` is the value until the first boss level.
enum class BossType : int32_t {
    boss_yuanren = 0,
    boss_jianshi = 1,
    boss_penhuoguai = 2,
    boss_juying = 3,
    None = 4,
};

// How a unit falls; each style has its own death clip.
enum class PlayDeath : int32_t { DeadPuTong = 0, Deadfoword = 1, DeadBeak = 2, DeadUp = 3 };

// The kind of a floating number on the HUD.
enum class FlyTxtType : int32_t { eAddGold = 0, eMinusHp = 1, eAddHp = 2 };

// The HUD's warning banners.
enum class GameHint : int32_t {
    eBoss = 0,
    eLeader = 1,
    eSneakAttack = 2,
    eCallHelp = 3,
    eModeTypeEnd = 4,
    eAttackTips = 5,
    eAttackBackTips = 6,
    eAttackTowerTips = 7,
    eBossBaoZou = 8,
};

// The kind of a speech bubble over one player unit.
enum class SoloChatType : int32_t {
    SoloAttack = 0,
    SoloDef = 1,
    SoloIdle = 2,
    RunAway = 3,
    Win = 4,
    Click = 5
};

enum class LevelAttackType : int32_t;

// The small tables that tie the enumerations to the board and the level table.
struct BattleTables {
    // The army type of board slot t (miner, civilian, guner, sorcerer); the bomber has no slot. Null for
    // a slot outside 0 to 3.
    static const ArmyType* ArmyOfBoardSlot(int32_t slot);
    // The player's starting formation for a level type: {One, Two, Three, Two, Four, One} for 0 to 5,
    // Four for every higher value.
    static FormationType StartFormation(LevelAttackType type);
    // The boss of a boss level played at `level`: (level / 10) mod `bossCount`, 1 the ape, 2 the blade
    // master, 0 the fire breather.
    static BossType BossOfLevel(int32_t level, int32_t bossCount);
};

// The battle controller: owns the battle modes and the current one, the state that every part of the
// battle reads (flags, orders, stances, gold, buffs, tower and barricade lists, engagement watches), and
// the timers that run every frame whether a battle is on or not. Its lifecycle calls forward to the
// current mode and do nothing before the first battle has started one.
class ModeLogicManager : public BaseManager<ModeLogicManager> {
public:
    enum class GameResult : int32_t { Failed = 0, Success = 1, BackHome = 2 };
    using ObjectArray = std::vector<std::any>;

    ModeLogicManager();
    ~ModeLogicManager();

    // Loads the level table, creates the battle modes and loads the double-attack boost and the upgrade
    // tiers from the preferences store. Called once by the start-up sequence.
    bool Init(const ParamArray& pParas) override;
    // Driven by Global.Update every frame: the tower shield, the missions and the boost countdown always,
    // the battle's tick, its production buff and its sounds only while isGaming is set.
    void Update(float SecTime, float unscaledDeltaTime) override;

    // Lifecycle; each does nothing while no mode has been started.
    void StartGame(ModeType type);
    // Stops the battle tick; first logs the battle's result line with its state hash (BattleEndLine).
    void EndGame(const ObjectArray& args = {});
    void ResetGame();
    void PauseGame();
    void ResumeGame();
    void ReliveGame();
    void ExitGame();

    // Orders, stances and formations.
    void ChangeArmyState(ArmyStateType t);
    void ArmyPlayStateType(ArmyStateType t);
    void Formationtransformation(FormationType type);
    void MonterFormation(FormationType type);
    // The enemy's formation re-choice, 2 s after a player order on LevelAttack levels; one at a time.
    void MonterFormationTransformation();
    // Applies monterStateType to the monsters when it differs from the stance last applied.
    void ChangeMonterArmyState();

    // Units and gold.
    void CreateArmy(int32_t armyType);
    void MonterCreatArmy(MonterArmyType armyType);
    // Adds num to the battle gold, never below 0; a gain plays its sound and may float its number.
    void AddGold(int32_t num, bool isShowFlyTxt);
    void MonterAddGold(int32_t num);
    // The population of the player's live units; 0 before the first battle.
    int32_t CreateListHaveCount() const;
    // Records a monster type's stats in the HUD's enemy stat tables: sword and miner share slot 0, shooter
    // 1, mage 2; other types are ignored. Nothing without the HUD.
    void monterAttackHpSpeed(MonterArmyType type, int32_t attack, int32_t hp, float attackSpeed,
                             float moveSpeed);

    // Buffs, watches and the special attacks that the tick calls.
    void StartBuff();
    void StartPrepareTower();
    void InitQiXi();
    void PlayGraudType();
    void MonterGraudType();
    void IsGraudSit();
    // More than 3 units of both sides together hold a target.
    bool Is_Attack() const;
    void SpecialAttack();
    void MonterSpecialAttack();
    void SurroundAttack();
    void PlayZhaDanBeak();
    // The random voice line's clock, started at a battle start, and its per-tick check: every 40 to 49 s
    // a random player unit is asked to speak.
    void PlayAudioStart();
    void eArmyMill_audio();
    // Prepares the stopped looping running sources of a battle (GameModeManager::PlayAudioXuHuan).
    void PreloadRunningSounds();
    // Finds who makes the battle's movement sounds this frame, then plays the due ones, throttled.
    void ScanBattleSounds();
    void PlayThrottledSounds();

    // The reward of the home screen's double-attack video: the boost goes on and gains 120 s, capped.
    void Double_attackCallBreak();
    // The boost's countdown in scaled seconds; each whole second is stored, a run-out switches it off.
    void UpdateDoubleAttack(float SecTime);
    // Loads the boost and the upgrade tiers, creating their keys when missing.
    void LoadTimedBoosts();

    // The effect templates, each looked up in its own bundle "single/prefab/<name>" (loaded on demand)
    // and kept; null (logged) when the bundle lacks it.
    const engine::GameObject* playZhaDanRen();
    const engine::GameObject* baoZouTeXiaoGame();
    const engine::GameObject* playJiantajian();
    const engine::GameObject* monterJianTajian();
    const engine::GameObject* zhaDanBaoZhaGame();
    const engine::GameObject* DaoDanGame();

    // Camera constants of the battle camera and the base destruction views.
    float camera_StartPosZ() const { return -4.3f; }
    float camera_StartFailPosZ() const;
    float camera_Percent() const { return -0.00903137f; }
    float camera_EndPosZ() const { return 45.0f; }
    float camera_IntiPosZ() const { return 40.0f; }
    float GetFiledOfView() const;
    float camera_StartEndlessPosZ() const { return -5.0f; }
    float GetEndlessFiledOfView() const { return 27.0f; }

    // Modes and battle flags.
    std::map<ModeType, std::shared_ptr<ModeLogicBase>> mModeMap;
    std::shared_ptr<ModeLogicBase> mCurMode;
    ModeType CurModeType = ModeType::nomalType;
    bool isGaming = false;
    // True while the fight is on; false once it is decided (the name suggests the opposite).
    bool IsEnd = false;
    GameResult gameResult = GameResult::Failed;
    int32_t harmEnd = 0;
    // The headquarters takes damage; false during the relive shield.
    bool IsRelive = false;
    static inline bool IsBreak = false;
    bool Is_StartQixi = false;
    bool Is_AttackRow = false;
    BossType bosstype = BossType::None;
    int32_t BossCount = 3;

    // Orders and formations.
    ArmyStateType armyStateType = ArmyStateType::eGuard;
    MonterStateType monterStateType = MonterStateType::eGuard;
    MonterStateType lastMonterStateType = MonterStateType::eGuard;
    FormationType startFormation = FormationType::FormationOne;
    // No enemy formation re-choice is pending.
    bool Is_zhuanHuan = false;
    bool Is_Surround = false;

    // Gold.
    int32_t mBaseGoldCount = 2000;
    int32_t goldNum = 2000;
    int32_t mBaseMonsterCount = 2000;
    int32_t monterGoldNum = 500;

    // The production buff and the preparation buffs of the coming battle.
    bool isBuff = false;
    float mBuffTime = 0.0f;
    float mBaseBuffTime = 60.0f;
    float mMaxBuffTime = 60.0f;
    bool IsGoballistic = false;
    bool IsGuideGoballistic = false;
    bool mPrepareAttack = false;
    bool mPrepareHp = false;
    bool mPrepareTower = false;
    bool mPrepareAddGold = false;
    bool mPrepareSpeed = false;
    int32_t mCreateSuperCount = 0;
    // Set while the HUD spawns super soldiers after a video.
    bool IsCreateSuperSolider = false;
    bool mStartPrepareTower = false;
    float mCurPrepareTowerTime = 0.0f;
    float mMaxPrepareTowerTime = 10.0f;
    bool Isfuhuo = false;
    // The double-attack boost and the four upgrade tiers (sword, archer, miner, mage) that units read at
    // their set-up; loaded at start-up from "SetDoubleTime"/"SetDoubleTimeOn" and "SetBianQiang1".."4".
    bool DoubleVideo_attack = false;
    int32_t BianQiangNum1 = 0;
    int32_t BianQiangNum2 = 0;
    int32_t BianQiangNum3 = 0;
    int32_t BianQiangNum4 = 0;
    // The boost's seconds left, the clock of its current second and its cap.
    int32_t double_videoInt = 0;
    float double_videoTime = 0.0f;
    int32_t mMaxDoubleTime = 180;

    // The battle's movement sounds: who makes them this frame and where, and the one throttle shared by
    // the four kinds.
    static constexpr std::array<std::string_view, 6> audioName = {
        "soure_xiangqianpaobu1", "soure_fanhuipaobu1",    "soure_xiangqianpaobu2",
        "soure_fanhuipaobu2",    "soure_zhadanrenbenpao", "soure_bosszoulu1"};
    bool Is_playaAudioRun = false;
    bool is_beakAudio = false;
    engine::Vector3 PlayendPos;
    bool Is_monterAudioRun = false;
    bool is_monterbeakAudio = false;
    engine::Vector3 monterEndPos;
    bool Is_zhaDanAudio = false;
    engine::Vector3 zhadanPos;
    bool IsbossAudioRun = false;
    float addTime = 0.0f;
    // Game time of the last random voice line and whole seconds until the next.
    float AudioTime = 0.0f;
    float AudioRandomTime = 0.0f;

    // Engagement watch and relive flags.
    bool PlayIsGraud = false;
    bool MonterIsGraud = false;
    float playGraudZ = 50.0f;
    float monterGraudZ = 50.0f;
    bool IsGraud = false;
    bool Ismonter_blood = false;
    bool Isplay_bloofd = false;
    bool Is_Relive = false;
    bool Is_monerReliveAttack = false;
    bool Is_playZhaDanBeak = false;
    bool Is_rewardEnd = false;
    float SpecialAttackTime = 0.0f;
    float SpecialRandom = 0.0f;
    float SpecialAttackMonterTime = 0.0f;
    float SpecialRandomMonter = 0.0f;
    std::vector<std::weak_ptr<PlayBase>> specialPlayList;
    std::vector<std::weak_ptr<MonterBase>> specialMonterList;

    // The arrow towers of this battle (owned here) and the barricade points of both sides.
    std::vector<std::shared_ptr<JianTaBase>> playjian;
    std::vector<std::shared_ptr<JianTaBase>> monterjian;
    std::vector<engine::Vector3> playzhalanV3List;
    std::vector<engine::Vector3> monterzhalanV3List;
    // The recruit bar's miner cap, and the battle core's own miner count; the recruit cards write both.
    int32_t kuangBingNum = 5;
    int32_t kuang_bingNum = 6;
    static inline int32_t clickNum = 0;
    // The battle's looping sources, prepared at its start (GameModeManager::PlayAudioXuHuan).
    std::vector<engine::Ref<engine::AudioSource>> audioGameList;

    // True while the home-screen skirmish show runs; the skirmish fighters do nothing while it is false.
    bool Is_CompoundPanel = false;
    // The skirmish fighters on stage: the home panel adds each new one and clears the list when the show
    // stops; a fighter removes itself when it is hidden. Pending delayed steps keep their fighter alive.
    std::vector<std::shared_ptr<AttackAnimBase>> AttackAnimBaseList;
    // A pending one-shot action that the animation event relay UiAnimtorEnter::Exit invokes and clears.
    std::function<void()> uiExitAnimator;
    // The step by which a scrolling text item moves per call; nothing sets it.
    float textMoveSpeed = 0.0f;

private:
    const engine::GameObject* EffectTemplate(const char* name, std::shared_ptr<engine::PrefabAsset>& cache);
    // Each player unit except miners and winners goes to `charge`; the order's chat roll.
    void ChatRoll();
    void ShowTowers(const std::vector<std::shared_ptr<JianTaBase>>& towers, bool up);

    std::shared_ptr<engine::PrefabAsset> playZhaDanRen_, baoZouTeXiaoGame_, playJiantajian_,
        monterJianTajian_, zhaDanBaoZhaGame_, DaoDanGame_;
};

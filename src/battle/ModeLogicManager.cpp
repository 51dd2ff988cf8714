/*
 * Keeps the shared state of a battle between two armies and drives it each frame. Init must run
 * before StartGame, which looks its mode up in the map Init fills; StartGame then sets the current
 * mode that the lifecycle and order calls pass through to. Update runs the timers that outlive a
 * battle, then, while isGaming is set, the mode's tick and the sounds. Orders change unit states
 * and targets in the mode's two lists and send formations through GameManager. Delayed steps fetch
 * the manager again when they fire and act on the state of that moment.
 */
#include "battle/ModeLogicManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "battle/BattleStateHash.h"
#include "battle/CameraAnimatior.h"
#include "battle/CameraMove.h"
#include "battle/EnemyAttacked.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/ModeLogic_1.h"
#include "battle/enemies/MonterBase.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelDateManger.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/prefs/PlayerPrefs.h"
#include "framework/ABManagerDepend.h"
#include "framework/CoroutineHelper.h"

using namespace engine;

namespace {

// The double-attack boost: seconds left under one key, whether it is on under another, so that a full
// boost (180 s) and a spent one (0 s) survive a restart as what they are.
constexpr std::string_view kDoubleTimeKey = "SetDoubleTime";
constexpr std::string_view kDoubleTimeOnKey = "SetDoubleTimeOn";
constexpr int32_t kDoubleTimeInitial = 180;
constexpr int32_t kDoubleGrant = 120;
// Same order as the array of tier fields in LoadTimedBoosts, which pairs key and field by index.
constexpr std::string_view kTierKeys[] = {"SetBianQiang1", "SetBianQiang2", "SetBianQiang3", "SetBianQiang4"};

// The movement sounds share one throttle; a random soldier speaks every 40 to 49 s.
constexpr float kStepInterval = 0.3f;
constexpr float kStepVolume = 0.5f;
constexpr float kBomberVolume = 1.0f;
constexpr float kPreloadVolume = 0.2f;
constexpr float kPreloadLastVolume = 0.8f;
// Both bounds are meant to be drawn; the integer Random::Range leaves out its upper end, so
// callers pass kVoiceMax + 1.
constexpr int32_t kVoiceMin = 40;
constexpr int32_t kVoiceMax = 49;

// Below this speed (units per second) an agent stands.
constexpr float kStandingSpeed = 0.01f;

// A unit in the charge state runs unless its navigation agent, on the ground, made no motion in the last
// step: units keep that state where their agent stops them a little short of a formation slot, and a
// standing army makes no footsteps. A unit without an agent on the ground is taken by its state.
template <typename Unit>
bool Runs(const Unit& unit) {
    // The state is tested first: a unit in another state counts as not running even if its agent
    // still moves.
    if (unit.stateType != PlayStateType::charge) return false;
    const NavMeshAgent* agent = unit.GetNavMeshAgent();
    // Squares are compared to spare a square root, so the limit is 0.0001. The null test must stay
    // first, as the two later terms dereference the agent.
    return agent == nullptr || !agent->IsOnNavMesh() ||
           agent->Velocity().SqrMagnitude() >= kStandingSpeed * kStandingSpeed;
}

// The first unit of `units` in list order that runs in the charge state: where its side's footsteps play
// and whether it runs back ("moveBeak"). The back flag is cleared only when nobody runs.
template <typename Unit>
void ScanFootsteps(const std::vector<std::shared_ptr<Unit>>& units, bool& run, bool& back, Vector3& at) {
    // One runner is enough, as each side has a single footstep source; list order, not distance,
    // decides whose position is used.
    for (const std::shared_ptr<Unit>& unit : units) {
        if (!Runs(*unit)) continue;
        run = true;
        if (const Animator* animator = unit->GetAnimator();
            animator != nullptr && animator->GetCurrentAnimatorStateInfo(0).IsName("moveBeak"))
            back = true;
        at = unit->GetPos();
        return;
    }
    // `at` keeps the last runner's position here. That has no effect on the footsteps, since they
    // play only while `run` is set.
    run = false;
    back = false;
}

// Range(1, 5) gives 1 to 4, so a clip name ends in one of four numbers, for example
// "soure_fanhuipaobu3".
std::string StepSound(bool back) {
    return std::string(back ? "soure_fanhuipaobu" : "soure_xiangqianpaobu") +
           std::to_string(Random::Range(1, 5));
}

// Slot numbers and ArmyType values differ: slot 0 holds eArmyMill_4, whose value is 3. A slot
// therefore has to be translated through this table and not cast.
constexpr ArmyType kArmyOfBoardSlot[] = {ArmyType::eArmyMill_4, ArmyType::eArmySword_1,
                                         ArmyType::eArmyShooter_2, ArmyType::eArmyMaster_3};
constexpr FormationType kStartFormation[] = {FormationType::FormationOne,   FormationType::FormationTwo,
                                             FormationType::FormationThree, FormationType::FormationTwo,
                                             FormationType::FormationFour,  FormationType::FormationOne};
constexpr float kRechoiceDelay = 2.0f;
constexpr float kBomberReturnDelay = 2.0f;
// The surround contact: a side standing in the surround formation meets the other side past this line.
constexpr float kSurroundPlayZ = 50.0f;
constexpr float kSurroundMonterZ = 69.0f;

bool IsMill(ArmyType type) {
    return type == ArmyType::eArmyMill_4;
}

Vector3 PlayGuardPoint() {
    return {0.0f, 0.0f, GameManager::PlayGuardZ()};
}

Vector3 MonterGuardPoint() {
    const GameManager* game = GameManager::m_Instance();
    return {0.0f, 0.0f, game->monterGuardZ + game->monterGuDingNum};
}

}  // namespace

// The pointer leads into a constant table with static storage, so it stays valid and the caller
// must not free it.
const ArmyType* BattleTables::ArmyOfBoardSlot(int32_t slot) {
    if (slot < 0 || slot >= static_cast<int32_t>(std::size(kArmyOfBoardSlot))) return nullptr;
    return &kArmyOfBoardSlot[slot];
}

// A negative value gets FormationFour too, since it fails the same range test that guards the
// table index.
FormationType BattleTables::StartFormation(LevelAttackType type) {
    const int32_t t = static_cast<int32_t>(type);
    if (t >= 0 && t < static_cast<int32_t>(std::size(kStartFormation))) return kStartFormation[t];
    return FormationType::FormationFour;
}

BossType BattleTables::BossOfLevel(int32_t level, int32_t bossCount) {
    // Also keeps the remainder below from dividing by zero.
    if (bossCount <= 0) return BossType::boss_penhuoguai;
    // With three bosses, level 10 gives 1 (yuanren), level 20 gives 2 (jianshi) and level 30 gives
    // 3 % 3 = 0 (penhuoguai). Levels 20 to 29 share a boss because the division drops the last
    // digit. A count of 1 leaves remainder 0 for any level.
    switch ((level / 10) % bossCount) {
        case 1:
            return BossType::boss_yuanren;
        case 2:
            return BossType::boss_jianshi;
        default:
            return BossType::boss_penhuoguai;
    }
}

ModeLogicManager::ModeLogicManager() = default;
ModeLogicManager::~ModeLogicManager() = default;

// The level configuration is fetched and stored before IntiLevelInfo receives it. A mode type
// without an entry in mModeMap can't be started, so a new mode has to be registered here.
bool ModeLogicManager::Init(const ParamArray& pParas) {
    LevelMessage* levels = LevelMessage::m_Instance();
    levels->mLevelAttackConfig = levels->GetLevelAttackConfig();
    levels->IntiLevelInfo(levels->mLevelAttackConfig);
    mModeMap.clear();
    mModeMap[ModeType::nomalType] = std::make_shared<ModeLogic_1>();
    LoadTimedBoosts();
    BaseManager<ModeLogicManager>::Init(pParas);
    return true;
}

void ModeLogicManager::Update(float SecTime, float /*unscaledDeltaTime*/) {
    // Both flags are needed: StartPrepareTower sets the first, while mPrepareTower says that the
    // shield was prepared. Clearing mPrepareTower at the end stops this block from running again,
    // although mStartPrepareTower stays set.
    if (mStartPrepareTower && mPrepareTower) {
        mCurPrepareTowerTime += SecTime;
        if (mCurPrepareTowerTime >= mMaxPrepareTowerTime) {
            mPrepareTower = false;
            for (const std::shared_ptr<JianTaBase>& tower : playjian)
                tower->ShowEffDef(false);
        }
    }
    LevelDateManger::m_Instance()->Run(SecTime);
    UpdateDoubleAttack(SecTime);
    // Everything below halts while the battle is paused or over; the steps above go on.
    if (!isGaming) return;
    if (mCurMode) mCurMode->Update(SecTime);
    if (isBuff) {
        mBuffTime += SecTime;
        // mBuffTime is left at its final value here; StartBuff subtracts it from the maximum, so a
        // finished buff adds next to nothing to the following one.
        if (mBuffTime >= mMaxBuffTime) {
            isBuff = false;
            if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->ResetBuff();
        }
    }
    // The scan has to come first: the playing step trusts the flags and positions it leaves.
    ScanBattleSounds();
    PlayThrottledSounds();
}

void ModeLogicManager::LoadTimedBoosts() {
    // A missing key is filled with 180 s, but the on key defaults to 0. A first launch therefore
    // stores a full boost that is switched off, and double_videoInt ends up 0.
    if (!PlayerPrefs::HasKey(kDoubleTimeKey)) PlayerPrefs::SetInt(kDoubleTimeKey, kDoubleTimeInitial);
    const int32_t seconds = PlayerPrefs::GetInt(kDoubleTimeKey, kDoubleTimeInitial);
    const bool stored = PlayerPrefs::GetInt(kDoubleTimeOnKey, 0) == 1;
    double_videoTime = 0.0f;
    // An out-of-range value is reported and ignored but stays in the store until a reward or a
    // countdown step writes the key.
    if (seconds < 0 || seconds > mMaxDoubleTime) {
        Log::Warning("ModeLogicManager: stored " + std::string(kDoubleTimeKey) + " " +
                     std::to_string(seconds) + " is outside 0.." + std::to_string(mMaxDoubleTime) +
                     "; the double attack stays off");
        DoubleVideo_attack = false;
    } else {
        // A boost marked as on with 0 s left loads as off; otherwise the countdown would step it
        // to -1.
        DoubleVideo_attack = stored && seconds >= 1;
    }
    // While the boost is off the field holds 0 whatever the store says, so the next reward counts
    // from 0 and not from the stored seconds.
    double_videoInt = DoubleVideo_attack ? seconds : 0;

    // Pointers let one loop fill four separate fields; their order must match kTierKeys.
    int32_t* tiers[] = {&BianQiangNum1, &BianQiangNum2, &BianQiangNum3, &BianQiangNum4};
    for (size_t i = 0; i < std::size(kTierKeys); ++i) {
        if (!PlayerPrefs::HasKey(kTierKeys[i])) PlayerPrefs::SetInt(kTierKeys[i], 0);
        int32_t tier = PlayerPrefs::GetInt(kTierKeys[i], 0);
        if (tier < 0) {
            Log::Warning("ModeLogicManager: stored " + std::string(kTierKeys[i]) + " " +
                         std::to_string(tier) + " is negative; read as 0");
            tier = 0;
        }
        *tiers[i] = tier;
    }
}

void ModeLogicManager::Double_attackCallBreak() {
    DoubleVideo_attack = true;
    // From 0 s a reward gives 120; from 100 s it gives 220, cut to 180. The inner max keeps a
    // negative rest from eating into the reward.
    double_videoInt = std::min(std::max(double_videoInt, 0) + kDoubleGrant, mMaxDoubleTime);
    PlayerPrefs::SetInt(kDoubleTimeKey, double_videoInt);
    PlayerPrefs::SetInt(kDoubleTimeOnKey, 1);
}

void ModeLogicManager::UpdateDoubleAttack(float SecTime) {
    if (!DoubleVideo_attack) return;
    double_videoTime += SecTime;
    // The store is written once per counted second instead of once per frame, and one call takes
    // off at most one second however long the frame was.
    if (double_videoTime < 1.0f) return;
    double_videoTime = 0.0f;
    --double_videoInt;
    PlayerPrefs::SetInt(kDoubleTimeKey, double_videoInt);
    if (double_videoInt > 0) return;
    double_videoInt = 0;
    DoubleVideo_attack = false;
    PlayerPrefs::SetInt(kDoubleTimeKey, 0);
    // Without this the next start would read the boost as on and rely on the seconds test alone to
    // reject it.
    PlayerPrefs::SetInt(kDoubleTimeOnKey, 0);
}

void ModeLogicManager::PreloadRunningSounds() {
    GameModeManager* models = GameModeManager::m_Instance();
    for (size_t i = 0; i < audioName.size(); ++i) {
        // The louder volume goes to whichever name stands last in audioName, at present
        // "soure_bosszoulu1", so reordering that array moves it to another sound.
        const bool last = i + 1 == audioName.size();
        models->PlayAudioXuHuan(std::string(audioName[i]), last ? kPreloadLastVolume : kPreloadVolume);
    }
}

void ModeLogicManager::ScanBattleSounds() {
    if (!mCurMode) return;
    const auto& units = mCurMode->playBaseList;
    const auto& monsters = mCurMode->monterBaseList;
    const bool muted = PlayerDate::mIsMute;

    // Clearing the four flags is what silences the battle: PlayThrottledSounds has no mute test of
    // its own. Positions and direction flags are left as they were.
    if (muted) {
        Is_playaAudioRun = false;
        Is_monterAudioRun = false;
        Is_zhaDanAudio = false;
        IsbossAudioRun = false;
        return;
    }
    ScanFootsteps(units, Is_playaAudioRun, is_beakAudio, PlayendPos);
    ScanFootsteps(monsters, Is_monterAudioRun, is_monterbeakAudio, monterEndPos);

    Is_zhaDanAudio = false;
    // Unlike footsteps, this sound depends on a bomber being in the list, whether it moves or not.
    // A player bomber takes precedence, and the monsters are searched only when there is none.
    auto bomber = std::find_if(units.begin(), units.end(),
                               [](const auto& p) { return p->type == ArmyType::eArmyMill_5; });
    if (bomber != units.end()) {
        Is_zhaDanAudio = true;
        zhadanPos = (*bomber)->GetPos();
    } else {
        auto monsterBomber = std::find_if(monsters.begin(), monsters.end(), [](const auto& m) {
            return m->type == MonterArmyType::eArmyBoss_ZhaDanRen_9;
        });
        if (monsterBomber != monsters.end()) {
            Is_zhaDanAudio = true;
            zhadanPos = (*monsterBomber)->GetPos();
        }
    }

    IsbossAudioRun = false;
    if (LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelBoss) return;
    auto boss = std::find_if(monsters.begin(), monsters.end(), [](const auto& m) {
        return m->type == MonterArmyType::eArmyBoss_xingxing_6 && Runs(*m);
    });
    if (boss != monsters.end()) {
        IsbossAudioRun = true;
        // Overwrites the position ScanFootsteps stored for the monsters, so while the boss runs
        // their ordinary footsteps come from it too. The boss scan must stay after that call.
        monterEndPos = (*boss)->GetPos();
    }
}

// Relies on ScanBattleSounds having run in the same Update. With all four flags clear, addTime
// does not advance and keeps its value.
void ModeLogicManager::PlayThrottledSounds() {
    GameModeManager* models = GameModeManager::m_Instance();
    // Every active kind advances the one accumulator, and the first that finds it full plays.
    if (IsbossAudioRun) {
        CoroutineHelper::Timer(addTime, kStepInterval, [&] {
            models->PlayAudio("soure_bosszoulu" + std::to_string(Random::Range(1, 4)), monterEndPos, true,
                              false, kStepVolume);
        });
    }
    if (Is_zhaDanAudio) {
        CoroutineHelper::Timer(addTime, kStepInterval, [&] {
            models->PlayAudio("soure_zhadanrenbenpao", zhadanPos, true, false, kBomberVolume);
        });
    }
    if (Is_playaAudioRun) {
        CoroutineHelper::Timer(addTime, kStepInterval, [&] {
            models->PlayAudio(StepSound(is_beakAudio), PlayendPos, true, false, kStepVolume);
        });
    }
    if (Is_monterAudioRun) {
        CoroutineHelper::Timer(addTime, kStepInterval, [&] {
            models->PlayAudio(StepSound(is_monterbeakAudio), monterEndPos, true, false, kStepVolume);
        });
    }
}

// Starting the clock at the current time holds the first voice line back for at least 40 s instead
// of letting an old battle's clock trigger it at once.
void ModeLogicManager::PlayAudioStart() {
    AudioTime = Time::Elapsed();
    AudioRandomTime = static_cast<float>(Random::Range(kVoiceMin, kVoiceMax + 1));
}

void ModeLogicManager::eArmyMill_audio() {
    const float now = Time::Elapsed();
    if (now - AudioTime <= AudioRandomTime) return;
    // The clock restarts before the check for units, so a turn that falls on an empty army is lost
    // and the next comes 40 to 49 s later.
    AudioTime = now;
    AudioRandomTime = static_cast<float>(Random::Range(kVoiceMin, kVoiceMax + 1));
    if (!mCurMode || mCurMode->playBaseList.empty()) return;
    const auto& units = mCurMode->playBaseList;
    // Nothing is played here; the flag asks the chosen unit to do it. The empty test above is
    // required, since an empty range has no valid index.
    units[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(units.size())))]->Is_playAudio = true;
}

void ModeLogicManager::StartGame(ModeType type) {
    auto it = mModeMap.find(type);
    // An unknown type leaves the current mode and all flags untouched, so a battle already under
    // way continues.
    if (it == mModeMap.end()) {
        Log::Error("ModeLogicManager.StartGame: no battle mode " +
                   std::to_string(static_cast<int32_t>(type)));
        return;
    }
    mCurMode = it->second;
    // Emptied before the preload so that sources of the previous battle don't stay in the list
    // beside the new ones.
    audioGameList.clear();
    PreloadRunningSounds();
    isGaming = true;
    mCurMode->InitName();
    mCurMode->StartGame({});
    // Read after the mode has started, so it holds the formation in force once that start is
    // complete. MonterFormationTransformation returns the monsters to it when the player is not
    // attacking.
    startFormation = GameManager::m_Instance()->monterFormationType;
    // Arms the enemy's formation re-choice; while this is false no order can schedule one.
    Is_zhuanHuan = true;
    Is_monerReliveAttack = false;
}

void ModeLogicManager::EndGame(const ObjectArray& args) {
    if (!mCurMode) return;
    // The battle's one result line, taken before the mode parks the units.
    Log::Info(BattleEndLine(*this, *EnemyAttacked::m_Instance()));
    // Cleared before the mode's own end step, so Update no longer ticks the mode or plays battle
    // sounds from here on.
    isGaming = false;
    isBuff = false;
    mCurMode->EndGame(args);
}

void ModeLogicManager::ResetGame() {
    if (!mCurMode) return;
    // Both buff times go to 0 so that the first StartBuff afterwards gives exactly mBaseBuffTime,
    // with nothing carried over.
    mMaxBuffTime = 0.0f;
    mBuffTime = 0.0f;
    IsGoballistic = false;
    mPrepareTower = false;
    mPrepareAttack = false;
    mPrepareHp = false;
    mPrepareAddGold = false;
    mPrepareSpeed = false;
    isGaming = true;
    isBuff = false;
    mCurMode->ResetGame({});
}

void ModeLogicManager::PauseGame() {
    if (!mCurMode) return;
    // Freezes the mode's tick, the production buff and the sounds through the test in Update. The
    // double-attack countdown is not covered and goes on with scaled time.
    isGaming = false;
    mCurMode->PauseGame({});
}

void ModeLogicManager::ResumeGame() {
    if (!mCurMode) return;
    isGaming = true;
    mCurMode->ResumeGame({});
}

void ModeLogicManager::ReliveGame() {
    if (!mCurMode) return;
    // True means that the fight is on again, and isGaming lets Update tick the mode once more.
    IsEnd = true;
    isGaming = true;
    isBuff = false;
    mCurMode->ReliveGame({});
}

void ModeLogicManager::ExitGame() {
    if (!mCurMode) return;
    mCurMode->ExitGame({});
}

// The order reaches the mode first, then the units' states and towers, then PlayBreakMove, which
// therefore sees the new states. The enemy's answer comes last and is merely scheduled, so it
// never acts within this call.
void ModeLogicManager::ChangeArmyState(ArmyStateType t) {
    if (!mCurMode) return;
    mCurMode->ChangeArmyState(t);
    ArmyPlayStateType(t);
    mCurMode->PlayBreakMove();
    MonterFormationTransformation();
}

// Needs a current mode; its caller ArmyPlayStateType has already tested for one.
void ModeLogicManager::ChatRoll() {
    const int32_t roll = Random::Range(0, 100);
    const auto& units = mCurMode->playBaseList;
    // Rolls 71 to 89 pass, 19 of 100, so about one order in five brings a chat. Each of the two
    // picks is independent, and both can hit the same unit.
    if (roll <= 70 || roll >= 90 || units.size() < 3) return;
    for (int32_t k = 0; k < 2; ++k) {
        PlayBase* unit =
            units[static_cast<size_t>(Random::Range(0, static_cast<int32_t>(units.size())))].get();
        GameChatManager::m_Instance()->StartSoloChat(unit, SoloChatType::SoloAttack);
    }
}

void ModeLogicManager::ShowTowers(const std::vector<std::shared_ptr<JianTaBase>>& towers, bool up) {
    // A snapshot: raising a tower may change the list.
    const auto snapshot = towers;
    // The copied shared pointers also keep each tower alive until its call returns, even if the
    // original list drops it.
    for (const std::shared_ptr<JianTaBase>& tower : snapshot) {
        if (up) {
            tower->ShowUp();
        } else {
            tower->ShowDown();
        }
    }
}

// eAttack and eGuard have effects here; eBack matches neither branch and changes nothing.
void ModeLogicManager::ArmyPlayStateType(ArmyStateType t) {
    if (!mCurMode) return;
    auto& units = mCurMode->playBaseList;
    GameManager* game = GameManager::m_Instance();
    if (t == ArmyStateType::eGuard) {
        if (!units.empty()) {
            // The shape is laid out before the loop, which hands position i to unit i. With 10
            // positions and 12 units, the last two keep their former mEndPos.
            game->ChangeTheShape(PlayGuardPoint());
            for (size_t i = 0; i < units.size(); ++i) {
                PlayBase& unit = *units[i];
                // Drops the target so that the unit no longer holds an enemy while it returns to
                // its position. Miners lose theirs too, though their state is kept.
                unit.mMonterBase.reset();
                if (i < game->posList.size()) unit.mEndPos = game->posList[i];
                if (!IsMill(unit.type) && unit.stateType != PlayStateType::win)
                    unit.stateType = PlayStateType::charge;
            }
            ChatRoll();
        }
        // Outside the test for units: the towers rise even when the army is empty.
        ShowTowers(playjian, true);
    } else if (t == ArmyStateType::eAttack) {
        for (const std::shared_ptr<PlayBase>& unit : units) {
            if (!IsMill(unit->type) && unit->stateType != PlayStateType::win)
                unit->stateType = PlayStateType::charge;
        }
        ChatRoll();
        Formationtransformation(FormationType::FormationTwo);
        // Is_NoDown lets a mode keep its towers raised during an attack.
        if (!mCurMode->Is_NoDown) ShowTowers(playjian, false);
    }
}

// The type is stored first because ChangeTheShape receives just the anchor point. Both steps work
// without a mode, so a formation can be set before a battle. Units change state here but get no
// new mEndPos.
void ModeLogicManager::Formationtransformation(FormationType type) {
    GameManager* game = GameManager::m_Instance();
    game->formationType = type;
    game->ChangeTheShape(PlayGuardPoint());
    if (!mCurMode) return;
    for (const std::shared_ptr<PlayBase>& unit : mCurMode->playBaseList)
        unit->stateType = PlayStateType::charge;
}

// The monsters' counterpart of Formationtransformation, with its own formation field and the
// monster guard point as anchor. MonterGuardPoint is read anew at each call, so a moved guard line
// takes effect with the next formation.
void ModeLogicManager::MonterFormation(FormationType type) {
    GameManager* game = GameManager::m_Instance();
    game->monterFormationType = type;
    game->MonterChangeTheShape(MonterGuardPoint());
    if (!mCurMode) return;
    for (const std::shared_ptr<MonterBase>& monter : mCurMode->monterBaseList)
        monter->stateType = PlayStateType::charge;
}

void ModeLogicManager::MonterFormationTransformation() {
    if (LevelMessage::m_Instance()->mAttacktype != LevelAttackType::LevelAttack) return;
    // The first order schedules the step and the flag then drops, so more orders within the 2 s
    // schedule nothing. Because the step reads armyStateType when it fires, the latest order still
    // decides: attack, then guard within 2 s, gives startFormation.
    if (Is_zhuanHuan) {
        CoroutineHelper::Instance()->DelayRunByTime(kRechoiceDelay, [] {
            ModeLogicManager* battle = ModeLogicManager::m_Instance();
            if (battle->armyStateType != ArmyStateType::eAttack) {
                battle->MonterFormation(battle->startFormation);
            } else if (battle->mCurMode) {
                const int32_t m = battle->mCurMode->MonterAttackNum();
                const int32_t p = battle->mCurMode->PlayAttackNum();
                // m is the monsters' count and p the player's. For example 10 against 12 gives
                // FormationFour, 10 against 10 FormationTwo, 14 against 20 FormationThree and 20
                // against 14 FormationSix; equal counts fall on the second choice.
                if (m < 14) {
                    battle->MonterFormation(p > m ? FormationType::FormationFour
                                                  : FormationType::FormationTwo);
                } else {
                    battle->MonterFormation(p > m ? FormationType::FormationThree
                                                  : FormationType::FormationSix);
                }
            }
            // Set on every path, even without a mode; otherwise no later order could schedule a
            // re-choice in this battle.
            battle->Is_zhuanHuan = true;
        });
    }
    Is_zhuanHuan = false;
}

void ModeLogicManager::ChangeMonterArmyState() {
    // Acts on a change of stance alone, so repeated calls with the same stance neither reset
    // targets nor move towers.
    if (monterStateType == lastMonterStateType) return;
    if (mCurMode) {
        if (monterStateType == MonterStateType::eGuard) {
            GameManager* game = GameManager::m_Instance();
            game->MonterChangeTheShape(MonterGuardPoint());
            // Has to precede the loop, because positions are given out by list index and this call
            // may rearrange the list.
            mCurMode->MonterBaseListShort();
            auto& monsters = mCurMode->monterBaseList;
            for (size_t i = 0; i < monsters.size(); ++i) {
                MonterBase& monter = *monsters[i];
                monter.mPlayBase.reset();
                if (i < game->monterPosList.size()) monter.mEndPos = game->monterPosList[i];
                monter.stateType = PlayStateType::charge;
                monter.IsRunAway = false;
            }
            // The player's units let go as well, so the retreat breaks off the fight on both sides
            // and Is_Attack falls back to false.
            for (const std::shared_ptr<PlayBase>& unit : mCurMode->playBaseList)
                unit->mMonterBase.reset();
            Is_Surround = false;
            // Turns the relive flag into a single request that PlayZhaDanBeak later consumes;
            // clearing it keeps the next retreat from asking again.
            if (Is_Relive) {
                Is_Relive = false;
                Is_playZhaDanBeak = true;
            }
            ShowTowers(monterjian, true);
        } else {
            ShowTowers(monterjian, false);
        }
        mCurMode->MonterBreakMove();
    }
    // Recorded even without a mode, so a stance set before the first battle counts as applied.
    lastMonterStateType = monterStateType;
}

// The number is an ArmyType value and not a board slot: 0 is the sword soldier, while slot 0 is
// the miner. The cast checks no range.
void ModeLogicManager::CreateArmy(int32_t armyType) {
    if (!mCurMode) return;
    mCurMode->CreateArmy(static_cast<ArmyType>(armyType), false);
}

void ModeLogicManager::MonterCreatArmy(MonterArmyType armyType) {
    if (!mCurMode) return;
    mCurMode->MoterCreateArmy(armyType);
}

void ModeLogicManager::AddGold(int32_t num, bool isShowFlyTxt) {
    // Summed in 64 bits so that a large gain can't overflow before the limits apply: 100 - 150
    // becomes 0, and a sum above INT32_MAX stays at INT32_MAX.
    const int64_t sum = static_cast<int64_t>(goldNum) + num;
    goldNum = sum > 0 ? static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX)) : 0;
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    if (num > 0) {
        const PlayGuardTower* headquarters = mCurMode ? mCurMode->GetPlayGuardTower() : nullptr;
        // Without a mode or headquarters the sound is placed at the origin, so gold can be added
        // outside a battle.
        const Vector3 at = headquarters != nullptr ? headquarters->GetPos() : Vector3::Zero();
        GameModeManager::m_Instance()->PlayAudio("soure_shaoliangjinbi", at, true, false, 1.0f);
        if (isShowFlyTxt && hud != nullptr) {
            const Vector3 from = mCurMode ? mCurMode->GetPlayGuardPos() : Vector3::Zero();
            hud->StartFlyTxt(from, num, FlyTxtType::eAddGold);
        }
    }
    // Runs for losses too, so the display follows spending as well as gains.
    if (hud != nullptr) hud->UpdateTxt_GoldCount(goldNum, true);
}

// A plain sum: it applies no lower limit and touches neither sound nor HUD.
void ModeLogicManager::MonterAddGold(int32_t num) {
    monterGoldNum += num;
}

// Adds up what each unit occupies instead of counting units, so one unit may weigh more than one.
int32_t ModeLogicManager::CreateListHaveCount() const {
    if (!mCurMode) return 0;
    int32_t total = 0;
    for (const std::shared_ptr<PlayBase>& unit : mCurMode->playBaseList)
        total += unit->mCreatHaveCount;
    return total;
}

void ModeLogicManager::monterAttackHpSpeed(MonterArmyType type, int32_t attack, int32_t hp, float attackSpeed,
                                           float moveSpeed) {
    KUI_GamePanel* hud = KUI_GamePanel::Current();
    if (hud == nullptr) return;
    size_t slot = 0;
    switch (type) {
        case MonterArmyType::eArmySword_1:
        case MonterArmyType::eArmyMill_4:
            // Sword and miner write the same slot, so the values of whichever was recorded last
            // remain.
            slot = 0;
            break;
        case MonterArmyType::eArmyShooter_2:
            slot = 1;
            break;
        case MonterArmyType::eArmyMaster_3:
            slot = 2;
            break;
        default:
            return;
    }
    hud->mMonsterAttack[slot] = attack;
    hud->mMonsterHp[slot] = hp;
    hud->mMonsterAttackSpeed[slot] = attackSpeed;
    hud->mMonsterMoveSpeed[slot] = moveSpeed;
}

void ModeLogicManager::StartBuff() {
    // Unused time carries over: 20 s into a 60 s buff, a new one lasts 40 + 60 = 100 s. mBuffTime
    // must be zeroed after this line, since the remainder is computed from it.
    mMaxBuffTime = (mMaxBuffTime - mBuffTime) + mBaseBuffTime;
    mBuffTime = 0.0f;
    isBuff = true;
    if (KUI_GamePanel* hud = KUI_GamePanel::Current()) hud->StartBuff();
}

// Shows the effect at once, but Update counts the 10 s down and hides it only if mPrepareTower is
// set as well.
void ModeLogicManager::StartPrepareTower() {
    mCurPrepareTowerTime = 0.0f;
    mStartPrepareTower = true;
    for (const std::shared_ptr<JianTaBase>& tower : playjian)
        tower->ShowEffDef(true);
}

void ModeLogicManager::InitQiXi() {
    Is_StartQixi = false;
    Is_AttackRow = false;
    if (CameraAnimatior* camera = CameraAnimatior::Instance()) {
        camera->IsQiXiMove = true;
        camera->IsTuXiMove = true;
    }
}

// Recomputed in full at each call: an empty monster list clears the flag. The test is strict, so a
// monster exactly on the line doesn't count.
void ModeLogicManager::PlayGraudType() {
    if (!mCurMode) return;
    const auto& monsters = mCurMode->monterBaseList;
    PlayIsGraud = std::any_of(monsters.begin(), monsters.end(),
                              [this](const auto& m) { return m->GetPos().z < playGraudZ; });
}

// Mirror of PlayGraudType: player units beyond monterGraudZ raise the flag, because the two armies
// advance in opposite z directions.
void ModeLogicManager::MonterGraudType() {
    if (!mCurMode) return;
    const auto& units = mCurMode->playBaseList;
    MonterIsGraud = std::any_of(units.begin(), units.end(),
                                [this](const auto& p) { return p->GetPos().z > monterGraudZ; });
}

void ModeLogicManager::IsGraudSit() {
    if (!mCurMode) return;
    const auto& monsters = mCurMode->monterBaseList;
    IsGraud = std::any_of(monsters.begin(), monsters.end(),
                          [](const auto& m) { return m->stateType == PlayStateType::sit; });
}

// Targets are held weakly, so one that has been destroyed no longer counts. Two units and two
// monsters fighting each other make 4 and are enough; three holders are not.
bool ModeLogicManager::Is_Attack() const {
    if (!mCurMode) return false;
    int32_t holding = 0;
    for (const std::shared_ptr<PlayBase>& unit : mCurMode->playBaseList) {
        if (!unit->mMonterBase.expired()) ++holding;
    }
    for (const std::shared_ptr<MonterBase>& monter : mCurMode->monterBaseList) {
        if (!monter->mPlayBase.expired()) ++holding;
    }
    return holding > 3;
}

void ModeLogicManager::SpecialAttack() {
    if (!mCurMode || !Is_Attack() || PlayerDate::mPlayLevel <= 3) return;
    const float now = Time::Elapsed();
    // The wait starts at 0, so the first special attack needs little more than the fight itself.
    if (now - SpecialAttackTime <= SpecialRandom) return;
    specialPlayList.clear();
    for (const std::shared_ptr<PlayBase>& unit : mCurMode->playBaseList) {
        // The comparison relies on the enumeration's values: 0 and 1 are sword and shooter.
        if (static_cast<int32_t>(unit->type) <= 1 && unit->stateType == PlayStateType::attack)
            specialPlayList.push_back(unit);
    }
    // Returns without restarting the clock, so the search is repeated at the next call instead of
    // after another wait.
    if (specialPlayList.empty()) return;
    const auto pick = static_cast<size_t>(Random::Range(0, static_cast<int32_t>(specialPlayList.size())));
    if (std::shared_ptr<PlayBase> unit = specialPlayList[pick].lock()) unit->Is_Special = true;
    SpecialAttackTime = now;
    // Gives 5 to 9 s until the next one.
    SpecialRandom = static_cast<float>(Random::Range(5, 10));
}

// Same steps as SpecialAttack with a clock and list of its own, so the two sides don't delay each
// other. The wait is longer, 10 to 14 s.
void ModeLogicManager::MonterSpecialAttack() {
    if (!mCurMode || !Is_Attack() || PlayerDate::mPlayLevel <= 3) return;
    const float now = Time::Elapsed();
    if (now - SpecialAttackMonterTime <= SpecialRandomMonter) return;
    specialMonterList.clear();
    for (const std::shared_ptr<MonterBase>& monter : mCurMode->monterBaseList) {
        if (static_cast<int32_t>(monter->type) <= 1 && monter->stateType == PlayStateType::attack)
            specialMonterList.push_back(monter);
    }
    if (specialMonterList.empty()) return;
    const auto pick = static_cast<size_t>(Random::Range(0, static_cast<int32_t>(specialMonterList.size())));
    if (std::shared_ptr<MonterBase> monter = specialMonterList[pick].lock()) monter->Is_Special = true;
    SpecialAttackMonterTime = now;
    SpecialRandomMonter = static_cast<float>(Random::Range(10, 15));
}

void ModeLogicManager::SurroundAttack() {
    if (!mCurMode) return;
    const auto& units = mCurMode->playBaseList;
    const auto& monsters = mCurMode->monterBaseList;
    const GameManager* game = GameManager::m_Instance();
    // Once on, the flag is tested again only while both sides guard; in other cases it stays on
    // until ChangeMonterArmyState applies the guard stance and clears it.
    if (Is_Surround) {
        if (armyStateType == ArmyStateType::eGuard && monterStateType == MonterStateType::eGuard) {
            Is_Surround = std::any_of(units.begin(), units.end(),
                                      [](const auto& p) { return p->GetPos().z <= kSurroundPlayZ; });
        }
        return;
    }
    // Contact while the player's side holds the formation: a monster has come down to z 50 or
    // lower.
    if (game->formationType == FormationType::FormationFive && armyStateType == ArmyStateType::eGuard &&
        std::any_of(monsters.begin(), monsters.end(),
                    [](const auto& m) { return m->GetPos().z <= kSurroundPlayZ; })) {
        Is_Surround = true;
        return;
    }
    // The reverse case: the monsters hold the formation and a player unit has reached z 69 or
    // higher.
    if (game->monterFormationType == FormationType::FormationFive &&
        monterStateType == MonterStateType::eGuard &&
        std::any_of(units.begin(), units.end(),
                    [](const auto& p) { return p->GetPos().z >= kSurroundMonterZ; }))
        Is_Surround = true;
}

void ModeLogicManager::PlayZhaDanBeak() {
    if (!Is_playZhaDanBeak) return;
    // Cleared before scheduling, so calls during the 2 s delay don't queue the same step again.
    Is_playZhaDanBeak = false;
    CoroutineHelper::Instance()->DelayRunByTime(kBomberReturnDelay, [] {
        const ModeLogicManager* battle = ModeLogicManager::m_Instance();
        if (!battle->mCurMode) return;
        // The list is read when the delay ends, so bombers that joined meanwhile are flagged and
        // those that left are not.
        for (const std::shared_ptr<PlayBase>& unit : battle->mCurMode->playBaseList) {
            if (unit->type == ArmyType::eArmyMill_5) unit->Is_zhaDanRenBreak = true;
        }
    });
}

// Asks first for an asset that is already loaded and loads the bundle only when that fails, then
// asks again. The cache reference is a member, which keeps the asset alive behind the returned
// pointer. A failure isn't remembered: the next call tries and logs again.
const GameObject* ModeLogicManager::EffectTemplate(const char* name, std::shared_ptr<PrefabAsset>& cache) {
    if (cache) return cache->Template();
    ABManagerDepend* loader = ABManagerDepend::m_Instance();
    const std::string key = std::string("single/prefab/") + name;
    cache = loader->GetResource<PrefabAsset>(key, name);
    if (!cache) {
        loader->LoadAssetBundleWithKeyPath(key, false);
        cache = loader->GetResource<PrefabAsset>(key, name);
    }
    if (!cache) {
        Log::Error("ModeLogicManager: " + key + " has no effect '" + name + "'");
        return nullptr;
    }
    return cache->Template();
}

// Each of these getters pairs a name with its own cache member. Two names on one member would
// return whichever template was loaded first.
const GameObject* ModeLogicManager::playZhaDanRen() {
    return EffectTemplate("play_zhadanren", playZhaDanRen_);
}

const GameObject* ModeLogicManager::baoZouTeXiaoGame() {
    return EffectTemplate("eff_chuxian", baoZouTeXiaoGame_);
}

const GameObject* ModeLogicManager::playJiantajian() {
    return EffectTemplate("fangyutagongjianplay", playJiantajian_);
}

const GameObject* ModeLogicManager::monterJianTajian() {
    return EffectTemplate("fangyutagongjianmonter", monterJianTajian_);
}

const GameObject* ModeLogicManager::zhaDanBaoZhaGame() {
    return EffectTemplate("eff_zhadanbaozha", zhaDanBaoZhaGame_);
}

const GameObject* ModeLogicManager::DaoDanGame() {
    return EffectTemplate("eff_daodanbaozha", DaoDanGame_);
}

// Depends on CameraMove::IsX at the moment of the call, as GetFiledOfView does, so a stored result
// goes stale when that flag changes.
float ModeLogicManager::camera_StartFailPosZ() const {
    return CameraMove::IsX ? -9.0f : -7.0f;
}

float ModeLogicManager::GetFiledOfView() const {
    return CameraMove::IsX ? 28.0f : 26.0f;
}

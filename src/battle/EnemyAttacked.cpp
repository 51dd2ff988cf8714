/*
 * Directs the enemy side of a battle. TimeCallMethond is the per-frame entry and branches by level
 * type: defence levels go to UpdateDefense, wave and boss levels to UpdateWave, the rest through
 * the attack cycle of EnemyInto and UpdateLevelAttack. Decisions are passed on mainly by writing
 * monterStateType, which later frames read back, and by one-shot flags that ClearInfo re-arms for
 * a new battle. Longer waits go to CoroutinesManager, short effects to CoroutineHelper. NewBattle
 * raises battleGeneration_, and delayed callbacks that touch the battle compare their captured
 * number with it before acting.
 */
#include "battle/EnemyAttacked.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "battle/CameraAnimatior.h"
#include "battle/CoroutinesManager.h"
#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterGuardTower.h"
#include "battle/interface/GameChatManager.h"
#include "battle/interface/KUI_GamePanel.h"
#include "battle/interface/MessageInfoManagr.h"
#include "battle/interface/TutorialManager.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "data/LevelIncreNumManager.h"
#include "data/LevelMessage.h"
#include "data/PlayerDate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/PoolUse.h"
#include "engine/tween/Tweens.h"
#include "framework/ABUIManagerDepend.h"
#include "framework/CoroutineHelper.h"
#include "framework/FpsCounter.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr const char* kOnlineTimeKey = "OnlineTime";
// Used from both sides: at this population the enemy is sent to attack, and below it the guard
// stance keeps the spawning of enemies switched on.
constexpr float kForcedAttackPopulation = 60.0f;
constexpr float kCallTimerSeconds = 25.0f;
constexpr float kFpsSeconds = 20.0f;
constexpr float kLimitSlowSeconds = 0.2f;
constexpr float kMissileSeconds = 3.0f;
// Counted from the moment the missile effect appears, so the headquarters falls while the effect,
// which stays for three seconds, is still shown.
constexpr float kMissileBlowAfter = 1.0f;
constexpr float kWinGuardAfter = 0.95f;
// Later than kWinGuardAfter, so the units are back in their guard state before the results open.
constexpr float kWinResultsAfter = 1.05f;
constexpr float kBossResultsExtra = 1.0f;
constexpr float kWinTimeScale = 0.55f;
constexpr float kLimitTimeScale = 0.5f;
constexpr float kCheerSeconds = 1.35f;

ModeLogicManager* Battle() {
    return ModeLogicManager::m_Instance();
}

// Null while no mode is set, so callers test the result before they use it.
ModeLogicBase* Mode() {
    return Battle()->mCurMode.get();
}

LevelAttackType LevelType() {
    return LevelMessage::m_Instance()->mAttacktype;
}

bool BattleRuns() {
    return Battle()->IsEnd;
}

// The tutorial counts as running only up to step 5; from step 6 on the normal rules apply even
// with the tutorial flag set.
bool TutorialRuns() {
    const TutorialManager* tutorial = TutorialManager::m_Instance();
    return tutorial->isTutorial && tutorial->mCurtTutorialStep < 6;
}

// The HUD, or null: every HUD call of the director does nothing without the panel.
KUI_GamePanel* Hud() {
    return KUI_GamePanel::Current();
}

void ShowHint(GameHint hint) {
    if (KUI_GamePanel* hud = Hud()) hud->ShowHint(hint);
}

void AttackPrompt() {
    if (KUI_GamePanel* hud = Hud()) hud->StartShowAttack();
}

void Attack(bool withPrompt) {
    Battle()->monterStateType = MonterStateType::eAttack;
    if (withPrompt) AttackPrompt();
}

CoroutinesManager* Routines() {
    CoroutinesManager* routines = CoroutinesManager::Instance();
    // Static, so the missing manager is logged once for the whole run, although the director may
    // ask for it every frame.
    static bool logged = false;
    if (routines == nullptr && !logged) {
        Log::Warning("EnemyAttacked: no CoroutinesManager in the scene; the director's waits do not run");
        logged = true;
    }
    return routines;
}

// The local z of the object of the first `count` units of the list at or beyond `z`, else null.
const PlayBase* FirstUnitBeyond(const ModeLogicBase& mode, int32_t count, float z) {
    // The count comes from the mode's own tally and may differ from the list's size, so the
    // shorter of the two bounds the loop.
    const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(mode.playBaseList.size()));
    for (int32_t i = 0; i < n; ++i) {
        const PlayBase* unit = mode.playBaseList[static_cast<size_t>(i)].get();
        const GameObject* obj = unit != nullptr ? unit->GetObj() : nullptr;
        if (obj != nullptr && obj->GetTransform()->LocalPosition().z >= z) return unit;
    }
    return nullptr;
}

void SetPlayersState(PlayStateType state) {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    for (const std::shared_ptr<PlayBase>& unit : mode->playBaseList)
        if (unit) unit->stateType = state;
}

Vector3 MainCameraPos() {
    if (const CameraAnimatior* moves = CameraAnimatior::Instance(); moves != nullptr && moves->MainCameraObj)
        return moves->MainCameraObj->GetTransform()->Position();
    return Vector3::Zero();
}

void WritePrefOnce(const char* key) {
    // A key that exists keeps its value, whatever it is; callers use the key's presence as a mark
    // that something has been seen.
    if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 1);
}

}  // namespace

void EnemyAttacked::StartIntiOnlinetime() {
    // A stopwatch still running (the home panel initialised again without a move to the background)
    // has its seconds saved first, so that a new start never throws them away.
    if (stopWatch_ && !stopWatch_->stoppedAt) StopTime();
    if (!PlayerPrefs::HasKey(kOnlineTimeKey)) PlayerPrefs::SetInt(kOnlineTimeKey, 0);
    onlineTime_ = PlayerPrefs::GetInt(kOnlineTimeKey);
    if (onlineTime_ < 0) {
        Log::Warning("EnemyAttacked: stored " + std::string(kOnlineTimeKey) + " " +
                     std::to_string(onlineTime_) + " is negative; read as 0");
        onlineTime_ = 0;
    }
    // The stored seconds stay in onlineTime_ as the base, and StopTime adds the elapsed time to
    // that base, not to the stored value.
    stopWatch_ = StopWatch{Time::RealtimePrecise(), std::nullopt};
}

void EnemyAttacked::StopTime() {
    if (!stopWatch_) return;
    // The first stop time is kept, so a second call saves the same total again. With base 30,
    // start 100 and stop 160.7 each call writes 90.
    if (!stopWatch_->stoppedAt) stopWatch_->stoppedAt = Time::RealtimePrecise();
    const double elapsed = std::max(0.0, *stopWatch_->stoppedAt - stopWatch_->startedAt);
    // Whole seconds, the fraction dropped; computed in 64 bits and wrapped like the stored int.
    const int64_t total = static_cast<int64_t>(onlineTime_) + static_cast<int64_t>(elapsed);
    PlayerPrefs::SetInt(kOnlineTimeKey, static_cast<int32_t>(total));
}

void EnemyAttacked::GetRangNum() {
    // The two numbers are set on each tenth level. GetLevelFailedPeople later compares them with
    // the last digit of the level.
    if (PlayerDate::mPlayLevel % 10 != 0) return;
    rangNumOne = 1;
    rangNumTwo = 2;
}

// ---- Battle lifecycle

void EnemyAttacked::NewBattle() {
    // The number is raised before the routines are stopped, so a callback from the old battle that
    // still fires finds a different number and returns.
    ++battleGeneration_;
    if (CoroutinesManager* routines = CoroutinesManager::Instance()) routines->EndBattleRoutines();
    // EndBattleRoutines clears this flag too, but without a CoroutinesManager in the scene it
    // would otherwise stay set and block DefenseType.
    IsDefenseAtt = false;
}

void EnemyAttacked::ClearInfo() {
    NewBattle();
    // Wave 0 is sent directly by DefenseAttack, so the first delayed wave is number 1.
    DefenseIndex = 1.0f;
    IsStartAttack = false;
    IsEnemyBack = false;
    IsEnemyOnceAttack = false;
    IsEnemyTwoAttack = false;
    GeneralOffensive = 0;
    EnemyAttackInfo = true;
    IsEnemyConvene = true;
    IsThreeBefore = true;
    IsStartHint = true;
    IsOver = false;
    IsOpenShield = false;
    IsCallChangePost = false;
    IsCountDownTime = true;
    IsLimteOver = false;
    IsShoter = false;
    IsDistance = false;
    IsDefReminder = false;
    // A time-limit defeat must not colour the unit deaths of later battles.
    Is_LimtTime = false;
    IsQixiTance = false;
    IsRaid = false;
    IsOverMidline = false;
    IsRaidInterdict = false;
    IsCanRaid = false;
    IsCanRaidInterdict = false;
    IsChangeFormaFiveType = true;
    IsChangeFormaThreeType = true;
    skirtTime = 0.0f;
    IsStartSolider = true;
    AttavkTime = 0.0f;
    IsGeneraAtt = false;
    LevelIncreNumManager::m_Instance()->FailedStartGame = true;
}

// Switches the one-shot watchers off instead of re-arming them as ClearInfo does, and sets the
// help-call and hint timers to zero, which ClearInfo leaves as they are.
void EnemyAttacked::ClearCallMethond() {
    NewBattle();
    IsThreeBefore = false;
    IsStartHint = false;
    IsStartSolider = false;
    IsChangeFormaFiveType = false;
    IsChangeFormaThreeType = false;
    CallTime = 0.0f;
    contentTime = 0.0f;
}

// ---- The per-frame dispatcher

void EnemyAttacked::TimeCallMethond(float SecTime) {
    ModeLogicManager* battle = Battle();
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    const LevelAttackType type = LevelType();
    // The time saturates at 60, so it can be read as a value from 0 to 60 however long the level
    // lasts.
    if (type == LevelAttackType::LevelStrike) skirtTime = std::min(skirtTime + SecTime, 60.0f);

    // Defence, wave and boss levels return early: the help calls, the forced attacks and the
    // formation changes further down belong to the remaining level types.
    if (type == LevelAttackType::LevelDefemd) {
        UpdateDefense();
        return;
    }
    if (type == LevelAttackType::LevelAwave) {
        UpdateWave();
        return;
    }
    if (type == LevelAttackType::LevelBoss) {
        UpdateWave();
        // Only these two bosses run against a clock; any other boss level ends through UpdateWave
        // or the loss of the headquarters.
        const bool limited =
            battle->bosstype == BossType::boss_jianshi || battle->bosstype == BossType::boss_penhuoguai;
        if (limited && IsCountDownTime)
            CountDown(LevelMessage::m_Instance()->bossLimitTime, IsBossLimt, SecTime);
        return;
    }

    // Set by EnemyInto, so before the first attack cycle neither miners are bought nor attacks
    // planned.
    if (IsStartAttack) {
        if (TutorialRuns()) {
            if (static_cast<float>(PlayerDate::mPlayLevel) <= LimtLevelNum) {
                // While the tutorial runs on its early levels, enemy spawning is off and the enemy
                // attacks only in answer to the player's own attack stance.
                mode->IsInstansEnmy = false;
                if (battle->armyStateType == ArmyStateType::eAttack) Attack(true);
            }
        } else {
            if (static_cast<float>(mode->GetAllMonterAttackNum()) >= kForcedAttackPopulation &&
                !battle->Is_monerReliveAttack)
                Attack(true);
            ProductaBsenNum();
            UpdateLevelAttack(SecTime);
        }
    }
    if (TutorialRuns()) return;

    if (IsThreeBefore) {
        if (CallTime <= kCallTimerSeconds) {
            CallTime += SecTime;
            // Range gives 0 to 4, so during the first 25 seconds the early help call is tried in
            // about one frame out of five. After that AcallEnemy is tried in each frame, under
            // stricter conditions.
            if (Random::Range(0, 5) == 0) AcallEnemyStart();
        } else {
            AcallEnemy();
        }
    }
    if (mode->zhaLanNum < 3 && mode->PlayAttackNum() < 2 && !battle->Is_monerReliveAttack) Attack(true);
    // Needs no prompt: with no player units left the enemy just advances.
    if (IsStartAttack && mode->PlayAttackAllNum() == 0 && !battle->Is_monerReliveAttack) Attack(false);
    if (IsCountDownTime) CountDown(LevelMessage::m_Instance()->limitTime, IsLevelLimt, SecTime);

    auto closeWarnings = [] {
        if (KUI_GamePanel* hud = Hud()) {
            hud->CloseRedKuang(false);
            hud->CloseBackTips(false);
        }
    };
    if (mode->IsQixiDeath() && IsOverMidline) closeWarnings();
    const GuardTowerBase* headquarters = mode->GetPlayGuardTower();
    const GuardTowerBase* enemyBase = mode->GetMonterGuard();
    if ((headquarters != nullptr && headquarters->SetGetHp() <= 0.0f) ||
        (enemyBase != nullptr && enemyBase->SetGetHp() <= 0.0f))
        closeWarnings();

    GameManager* game = GameManager::m_Instance();
    const LevelMessage* levels = LevelMessage::m_Instance();
    // While both sides stand in guard, the level's short formation is applied once.
    // IsChangeFormaThreeType blocks repeats and is re-armed when one of these conditions ends.
    // FormationFive is left in place, since the larger army below has chosen it.
    if (battle->monterStateType == MonterStateType::eGuard &&
        battle->armyStateType == ArmyStateType::eGuard && mode->IsEnemyBackDeath()) {
        if (game->formationType != levels->FormationShortLevelType && IsChangeFormaThreeType) {
            IsChangeFormaThreeType = false;
            if (game->formationType != FormationType::FormationFive)
                battle->Formationtransformation(levels->FormationShortLevelType);
        }
    } else {
        IsChangeFormaThreeType = true;
    }
    if (mode->PlayAttackNum() >= 20 && battle->monterStateType == MonterStateType::eGuard &&
        battle->armyStateType == ArmyStateType::eGuard && IsChangeFormaFiveType) {
        // Unlike the flag above, this one is not re-armed in this method, so the change for 20 or
        // more units happens once until ClearInfo runs.
        IsChangeFormaFiveType = false;
        battle->Formationtransformation(FormationType::FormationFive);
    }
}

void EnemyAttacked::CountDown(float& limit, bool& isLimt, float SecTime) {
    // The limit is tested before it is reduced, so the end is noticed one call late. With 0.01 s
    // left and a frame of 0.016 s, this call leaves -0.006 and the next one calls LimtTimeOver.
    isLimt = limit > 0.0f;
    if (isLimt) {
        IsLimteOver = true;
        limit -= SecTime;
    }
    // IsLimteOver records that the clock has run at least once. A level whose limit is zero from
    // the start therefore never ends by time.
    if (IsLimteOver && !isLimt) {
        IsCountDownTime = false;
        IsLimteOver = false;
        LimtTimeOver();
    }
}

// ---- The attack cycle

void EnemyAttacked::EnemyInto(bool IsNotHarass) {
    // Opens a cycle. The level must be copied before GetOreNumByLevel, which reads CurrentLevel
    // and not PlayerDate.
    IsStartAttack = true;
    CurrentLevel = PlayerDate::mPlayLevel;
    GetOreNumByLevel();
    // The draw is 0 to 99 and the bound is included, so a harassment comes in 51 of 100 cases; the
    // help permission below in 26 of 100.
    IsHarassType = IsNotHarass ? Random::Range(0, 100) <= 50 : false;
    IsConvene = Random::Range(0, 100) <= 25;
    if (IsHarassType) {
        if (Battle()->armyStateType != ArmyStateType::eAttack) {
            GetCurrentHarassNum();
        } else {
            // With the player already attacking, the cycle falls back to a full attack, whose size
            // UpdateLevelAttack works out later.
            IsHarassType = false;
        }
    }
    AttackPrompt();
}

void EnemyAttacked::UpdateLevelAttack(float SecTime) {
    ModeLogicManager* battle = Battle();
    ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    // The counts are refreshed before either branch; the retreat rules at the end compare these
    // same figures.
    CurrentEnemyPoeople = mode->MonterAttackNum();
    EnemyFigureNumber = mode->GetMonterAttackNum();
    PlayerFigureNumber = mode->GetPlayerAttackNum();

    if (IsHarassType) {
        // Another rule, such as the forced attack, may have changed the stance. The harassment is
        // then given up, and the full attack takes over from the next frame.
        if (battle->monterStateType != MonterStateType::eGuard) {
            IsHarassType = false;
            return;
        }
        if (!battle->IsGraud) return;
        // Zero means that the group has already left. Without this test the comparison would hold
        // in every later frame and send it again.
        if (CurrentHarassNumber != 0 && CurrentEnemyPoeople >= CurrentHarassNumber) {
            GameManager::m_Instance()->monterFormationType = FormationType::FormationTwo;
            const int32_t n =
                std::min<int32_t>(CurrentHarassNumber, static_cast<int32_t>(mode->monterBaseList.size()));
            for (int32_t i = 0; i < n; ++i)
                mode->monterBaseList[static_cast<size_t>(i)]->IsSaoRao = true;
            CurrentHarassNumber = 0;
            // Arms the check below, so that an empty back group counts as fallen only after
            // harassers have really been sent.
            IsEnemyDeath = true;
            ++GeneralOffensive;
            ChangeFormationType();
            CloseChat();
        }
        if (mode->IsEnemyBackDeath() && IsEnemyDeath) {
            IsEnemyDeath = false;
            battle->Is_Surround = false;
            // IsHarassType stays set during this wait, so no full attack is planned until
            // EnemyInto draws the next cycle.
            if (CoroutinesManager* routines = Routines()) routines->DelayShaoRaoAttack();
        }
        return;
    }

    if (battle->monterStateType == MonterStateType::eGuard) {
        if (PlayerDate::mPlayLevel != 1 && mode->GetAllMonterAttackNum() < kForcedAttackPopulation)
            mode->IsInstansEnmy = true;
        // Re-arms the drawing of a new retreat threshold for the next attack.
        IsEnemyBack = false;
        if (!ModeLogicManager::IsBreak && !battle->Is_monerReliveAttack) {
            // The required size is worked out once per guard phase. Worked out anew each frame, it
            // would follow the player's growing army and could keep moving out of reach.
            if (!IsEnemyOnceAttack) {
                IsEnemyOnceAttack = true;
                GetNumberAttack();
            }
            if (CurrentEnemyPoeople >= CurrentHarassNumber && !IsEnemyTwoAttack) {
                // Blocks a second launch during the four seconds before the stance changes, when
                // the size condition still holds.
                IsEnemyTwoAttack = true;
                if (CoroutinesManager* routines = Routines())
                    routines->DelayThreeSecEvent(4.0f, MonterStateType::eAttack);
                ++GeneralOffensive;
                ChangeFormationType();
                battle->MonterFormation(FormationType::FormationTwo);
            }
        }
    }
    if (battle->monterStateType != MonterStateType::eAttack) return;
    AttavkTime += SecTime;
    // The attack has begun, so both launch flags are re-armed for the guard phase that follows it.
    if (IsEnemyOnceAttack) {
        IsEnemyOnceAttack = false;
        IsEnemyTwoAttack = false;
    }
    // A retreat is considered only after IsBreak is set and while the enemy's figure is below the
    // player's; otherwise the attack goes on.
    if (!ModeLogicManager::IsBreak || EnemyFigureNumber >= PlayerFigureNumber) return;
    if (!IsEnemyBack) {
        IsEnemyBack = true;
        // Drawn once per attack. A fresh draw each frame would soon hit the highest possible
        // threshold and make the retreat come early.
        EnemyBack = GetBackEnemyNum();
    }
    if (EnemyBack >= CurrentEnemyPoeople) {
        AttavkTime = 0.0f;
        battle->monterStateType = MonterStateType::eGuard;
        if (CoroutinesManager* routines = Routines()) routines->DelayNomalAttack(0.0f);
    } else if (AttavkTime >= static_cast<float>(Random::Range(15, 20))) {
        // The bound is drawn anew each frame from 15 to 19, so the retreat can come from 15
        // seconds on and is certain at 19.
        AttavkTime = 0.0f;
        battle->monterStateType = MonterStateType::eGuard;
        const float extra = static_cast<float>(Random::Range(2, 5));
        if (CoroutinesManager* routines = Routines()) routines->DelayNomalAttack(extra);
    }
}

void EnemyAttacked::GetNumberAttack() {
    const int32_t level = PlayerDate::mPlayLevel;
    // Rounded up, so levels 1 to LEVESALLBIGGROUP give 1.
    const int32_t g =
        static_cast<int32_t>(std::ceil(static_cast<float>(level) / static_cast<float>(LEVESALLBIGGROUP)));
    const int32_t m = static_cast<int32_t>(LevelIncreNumManager::m_Instance()->MonsterGrade);
    const ModeLogicBase* mode = Mode();
    const int32_t players = mode != nullptr ? mode->PlayAttackNum() : 0;
    // The level's own size is capped at LEVESFOURTH, but the player's unit count is not. With g 3
    // and m 2 the level asks for 6; against 9 player units the result is 9, provided the cap is at
    // least 6.
    CurrentHarassNumber = std::max(players, std::min(g + m + 1, LEVESFOURTH));
}

void EnemyAttacked::GetCurrentHarassNum() {
    const int32_t level = PlayerDate::mPlayLevel;
    // The loop runs at most twice: when the counter has reached 4 it is set to 0, and the second
    // pass leaves through the break at the end.
    for (;;) {
        CurrentHarassNumber = 0;
        IsGeneraAtt = Random::Range(0, 100) <= 50;
        if (GeneralOffensive >= 4) {
            GeneralOffensive = 0;
            continue;
        }
        switch (GeneralOffensive) {
            case 0:
                // Early levels start small: level 1 gives 1 or 2 units, level 3 gives 5 or 6. From
                // level 4 on it is 1 to 10.
                CurrentHarassNumber = level <= 3 ? Random::Range(1, 3) + 2 * level - 2 : Random::Range(1, 11);
                break;
            case 1:
                if (!IsGeneraAtt) {
                    // Gives 10 to 14 units.
                    CurrentHarassNumber = Random::Range(6, 11) + 4;
                } else {
                    GetNumberAttack();
                }
                break;
            case 2:
                GetNumberAttack();
                break;
            default:
                // In 21 of 100 cases a large group of 14 to 19 units is drawn; otherwise the size
                // follows the player's army.
                if (Random::Range(0, 100) <= 20) {
                    IsGeneraAtt = true;
                    CurrentHarassNumber = Random::Range(8, 14) + 6;
                } else {
                    IsGeneraAtt = false;
                    GetNumberAttack();
                }
                break;
        }
        break;
    }
    // This cap also covers the result of GetNumberAttack here. The direct call from
    // UpdateLevelAttack does not pass through it.
    CurrentHarassNumber = std::min(CurrentHarassNumber, LEVEMAXNUMBER);
}

int32_t EnemyAttacked::GetBackEnemyNum() const {
    const int32_t level = PlayerDate::mPlayLevel;
    // Integer division leaves two possible values: 2 or 3 on level 1, 4 or 5 on level 20, 7 or 8
    // on level 50. Levels 51 to 100 give 6 to 9, higher ones 7 to 9.
    if (level <= 50) return Random::Range((level + 20) / 10, level / 10 + 4);
    return level > 100 ? Random::Range(7, 10) : Random::Range(6, 10);
}

bool EnemyAttacked::CompareFightCapacy() const {
    const ModeLogicBase* mode = Mode();
    return mode != nullptr && mode->PlayAttackNum() >= mode->MonterAttackNum();
}

void EnemyAttacked::ChangeFormationType() {
    // FormationFive, once chosen for the player's army, is not replaced by an enemy launch.
    if (GameManager::m_Instance()->formationType == FormationType::FormationFive) return;
    FormationType formation = FormationType::FormationTwo;
    switch (LevelType()) {
        case LevelAttackType::LevelDefemd:
        case LevelAttackType::LevelBoss:
            formation = FormationType::FormationSix;
            break;
        case LevelAttackType::LevelAwave:
            formation = FormationType::FormationFive;
            break;
        case LevelAttackType::LevelStrike:
            formation = FormationType::FormationTwo;
            break;
        default:
            formation = CompareFightCapacy() ? FormationType::FormationTwo : FormationType::FormationThree;
            break;
    }
    // On normal levels the choice depends on the unit counts of this moment, so callers run this
    // when the enemy group is already assembled.
    Battle()->Formationtransformation(formation);
}

void EnemyAttacked::CloseChat() {
    if (!BattleRuns()) return;
    if (ABUIManagerDepend::m_Instance()->CheckIsActive("KUI_ChatPanel"))
        GameChatManager::m_Instance()->CloseChat();
    if (!EnemyAttackInfo || Battle()->armyStateType == ArmyStateType::eAttack) return;
    // Cleared before the level type is looked at, so the warning is used up even on a boss level
    // where no hint is shown.
    EnemyAttackInfo = false;
    if (LevelType() != LevelAttackType::LevelBoss) {
        ShowHint(GameHint::eSneakAttack);
        return;
    }
    const int32_t bossCount = Battle()->BossCount;
    // The first test also keeps the modulo from dividing by zero. With BossCount 3, level 40 gives
    // 4 % 3 = 1 and shows the hint, while level 50 gives 2 and does not.
    if (bossCount > 0 && (PlayerDate::mPlayLevel / 10) % bossCount == 1) ShowHint(GameHint::eBoss);
}

// ---- Miners

int32_t EnemyAttacked::RandomProductAbsen(int32_t FirstAccount, int32_t SecondAccount, int32_t Third) {
    // The weights are summed up and the bounds are included, so the first choice gains one case in
    // a hundred. With 25, 50, 25 the draws 0 to 25 give 0, 26 to 75 give 1 and 76 to 99 give 2. A
    // result of -1 needs weights that sum to less than 99.
    const int32_t r = Random::Range(0, 100);
    if (r <= FirstAccount) return 0;
    if (r <= FirstAccount + SecondAccount) return 1;
    if (r <= FirstAccount + SecondAccount + Third) return 2;
    return -1;
}

void EnemyAttacked::GetOreNumByLevel() {
    const int32_t level = CurrentLevel;
    // Used outside the three ranges below. Since the draw 0 still meets the first bound, a target
    // of 4 miners remains possible here in one case out of a hundred.
    int32_t f = 0, s = 40, t = 60;
    if (level > FIRSTSTAGE && level <= TWENTYSTAGE) {
        f = 25, s = 50, t = 25;
    } else if (level > TWENTYSTAGE && level <= SECONDSTAGE) {
        f = 20, s = 40, t = 40;
    } else if (level > SECONDSTAGE && level <= THIRDSTAGE) {
        f = 10, s = 40, t = 50;
    }
    const int32_t k = RandomProductAbsen(f, s, t);
    // Turns the choice 0, 1 or 2 into a target of 4, 5 or 6 miners for ProductaBsenNum.
    if (k >= 0 && k <= 2) absenNum = 4 + k;
}

void EnemyAttacked::ProductaBsenNum() {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    const GuardTowerBase* enemyBase = mode->GetMonterGuard();
    // Once the enemy base has fallen the last count is kept.
    if (enemyBase != nullptr && enemyBase->SetGetHp() > 0.0f)
        enemyProductPoeople = mode->GetMonterPeoductNum();
    // Asked for again in each frame while miners are short; the latch in CoroutinesManager turns
    // this into one purchase at a time.
    if (enemyProductPoeople < absenNum) {
        if (CoroutinesManager* routines = Routines()) routines->DelayProductAbsemFather();
    }
}

// ---- Calls for help

void EnemyAttacked::AcallEnemyStart() {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr || !BattleRuns() || PlayerDate::mPlayLevel < 16 || mode->PlayAttackNum() < 6) return;
    const GuardTowerBase* enemyBase = mode->GetMonterGuard();
    // Any damage to the enemy base is enough here, and the permission drawn in EnemyInto is not
    // asked for, unlike in AcallEnemy.
    if (enemyBase == nullptr || enemyBase->SetGetHp() >= enemyBase->GetMaxHP()) return;
    EnemyAttackInfo = false;
    // Ends the help-call watch in TimeCallMethond, so neither kind of call follows in this battle.
    // Clearing EnemyAttackInfo also keeps CloseChat from adding its own hint.
    IsThreeBefore = false;
    CallForHelp();
}

void EnemyAttacked::AcallEnemy() {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr || !BattleRuns() || PlayerDate::mPlayLevel < 16 || mode->PlayAttackNum() < 6) return;
    const GuardTowerBase* enemyBase = mode->GetMonterGuard();
    // The base must have lost at least 5 percent of its health: with a maximum of 1000 the call
    // comes at 950 or less. IsEnemyConvene limits it to one call until ClearInfo.
    if (!IsEnemyConvene || enemyBase == nullptr || enemyBase->SetGetHp() > 0.95f * enemyBase->GetMaxHP() ||
        !IsConvene)
        return;
    if (MessageInfoManagr* messages = MessageInfoManagr::Instance()) messages->IsConvene = true;
    IsEnemyConvene = false;
    CallForHelp();
}

void EnemyAttacked::CallForHelp() {
    ModeLogicManager* battle = Battle();
    ModeLogicBase* mode = Mode();
    // Set just around the creation loop, so that it marks the units made by this call and no
    // others.
    IsCallChangePost = true;
    const int32_t a = Random::Range(1, 3);
    const int32_t n = mode->PlayAttackNum();
    const int32_t b = Random::Range(1, 3);
    // With 6 player units the call brings 4, 5, 7 or 8 helpers. Both callers require at least 6,
    // so the number stays positive.
    const int32_t count = a == 1 ? n + b : n - b;
    for (int32_t i = 0; i < count; ++i)
        battle->MonterCreatArmy(GetCallMonsterType());
    IsCallChangePost = false;
    ShowHint(GameHint::eCallHelp);
    battle->monterStateType = MonterStateType::eGuard;
    IsOpenShield = true;
    if (MonterGuardTower* enemyBase = mode->GetMonterGuard()) enemyBase->ShowEffDef(true);
    // The shield's end is tied to this battle. Without the number, an old delay could switch off a
    // shield opened in the next one.
    const uint32_t generation = battleGeneration_;
    CoroutineHelper::Instance()->DelayRunByTime(kShieldSeconds, [this, generation] {
        if (generation != battleGeneration_) return;
        IsOpenShield = false;
        if (const ModeLogicBase* current = Mode())
            if (MonterGuardTower* enemyBase = current->GetMonterGuard()) enemyBase->ShowEffDef(false);
    });
}

MonterArmyType EnemyAttacked::GetCallMonsterType() const {
    // The list must hold at least two entries, since its last two are read without a check.
    const auto& locks = PlayerDate::mGameCreteLockList;
    const int32_t u = locks[locks.size() - 1];
    const int32_t v = locks[locks.size() - 2];
    const int32_t k = RandomProductAbsen(60, 20, 20);
    const int32_t level = PlayerDate::mPlayLevel;
    if (level >= u) return k >= 0 && k <= 2 ? static_cast<MonterArmyType>(k) : MonterArmyType::eArmySword_1;
    // Between the last two unlock levels only choice 1, 20 cases in 100, gives a shooter; both
    // other choices give a sword unit.
    if (level >= v) return k == 1 ? MonterArmyType::eArmyShooter_2 : MonterArmyType::eArmySword_1;
    return MonterArmyType::eArmySword_1;
}

// ---- Minor per-frame duties

void EnemyAttacked::PassFps(float SecTime) {
    if (LevelType() != LevelAttackType::LevelAttack || PlayerDate::mPlayLevel < 2) return;
    // The key is written after one full measurement, so the counter runs for 20 seconds once per
    // installation's stored preferences and not per battle.
    if (PlayerPrefs::GetInt("SetPassFps") != 0) return;
    const CameraAnimatior* moves = CameraAnimatior::Instance();
    FpsCounter* counter =
        moves != nullptr && moves->GameMain ? moves->GameMain->GetComponent<FpsCounter>() : nullptr;
    if (counter != nullptr && !counter->Enabled()) counter->SetEnabled(true);
    SetFpsTime += SecTime;
    if (SetFpsTime >= kFpsSeconds) {
        if (counter != nullptr) counter->SetEnabled(false);
        PlayerPrefs::SetInt("SetPassFps", 1);
    }
}

void EnemyAttacked::ShowNewSoliderInfo(float SecTime) {
    const auto& locks = PlayerDate::mGameCreteLockList;
    const int32_t level = PlayerDate::mPlayLevel;
    // The method acts only on levels that appear in the unlock list. The list is then read up to
    // index 3, so it needs four entries.
    if (!IsStartSolider || std::find(locks.begin(), locks.end(), level) == locks.end()) return;
    ShowNowTime += SecTime;
    if (ShowNowTime < ShotTime) return;
    ShowNowTime = 0.0f;
    IsStartSolider = false;
    auto tip = [](int32_t id) {
        // The HUD is looked up when the callback runs, not when it is queued, so a panel closed in
        // between is simply skipped.
        CoroutineHelper::Instance()->DelayRunByTime(0.0f, [id] {
            if (KUI_GamePanel* hud = Hud()) hud->ShowNewTipsMonster(id);
        });
    };
    if (level == locks[1]) {
        WritePrefOnce("eArmySword");
    } else if (level == locks[2]) {
        // The key is written before the tip is queued, so the tip comes once even if the HUD is
        // missing when the callback runs.
        if (!PlayerPrefs::HasKey("eArmyShooter")) {
            PlayerPrefs::SetInt("eArmyShooter", 1);
            tip(1);
        }
    } else if (level == locks[3]) {
        if (!PlayerPrefs::HasKey("eArmyMaster")) {
            PlayerPrefs::SetInt("eArmyMaster", 1);
            tip(2);
        }
    }
}

void EnemyAttacked::SetGameContent(float SecTime) {
    if (!IsStartHint) return;
    const auto& locks = PlayerDate::mGameCreteLockList;
    const int32_t level = PlayerDate::mPlayLevel;
    // While the unit's tip is still due, the hint waits LongTime. The value stays in the member,
    // so it holds for this battle even after ShowNewSoliderInfo has written the key.
    if ((level == locks[2] && !PlayerPrefs::HasKey("eArmyShooter")) ||
        (level == locks[3] && !PlayerPrefs::HasKey("eArmyMaster")))
        PlayIntrodTime = LongTime;
    contentTime += SecTime;
    if (contentTime < PlayIntrodTime) return;
    contentTime = 0.0f;
    IsStartHint = false;
    switch (LevelType()) {
        case LevelAttackType::LevelDefemd:
            WritePrefOnce("eDefemdLevel");
            break;
        case LevelAttackType::LevelAwave:
            WritePrefOnce("eAwaveLevel");
            break;
        case LevelAttackType::LevelBoss:
            WritePrefOnce("eBossLevel");
            break;
        default:
            WritePrefOnce("eNomalLevel");
            break;
    }
    // Back to the short wait, so that a level without a new unit does not inherit the long one.
    PlayIntrodTime = ShotTime;
}

void EnemyAttacked::GetLevelFailedPeople() {
    const int32_t level = PlayerDate::mPlayLevel;
    const ModeLogicBase* mode = Mode();
    LevelIncreNumManager* increase = LevelIncreNumManager::m_Instance();
    if (mode == nullptr || level <= 3) return;
    const int32_t digit = level % 10;
    // Levels whose last digit is 0 or one of the two stored numbers keep FailedStartGame as it is.
    // With 1 and 2 stored, levels 21 and 22 are left out and 23 is not.
    if (digit == 0 || digit == rangNumOne || digit == rangNumTwo) return;
    if (increase->FailedStartGame && mode->PlayAttackAllNum() >= 6) increase->FailedStartGame = false;
}

// ---- Defence, wave and boss levels

bool EnemyAttacked::SpawnDefenseWave(int32_t index) {
    // A missing wave is rejected before anything changes, so stance and progress display stay as
    // they were and the caller gets false.
    const auto& waves = LevelMessage::m_Instance()->mDefemdTypeList;
    if (index < 0 || index >= static_cast<int32_t>(waves.size()) || !waves[static_cast<size_t>(index)]) {
        Log::Warning("EnemyAttacked: the level has no defence wave " + std::to_string(index) +
                     "; nothing is spawned");
        return false;
    }
    ModeLogicManager* battle = Battle();
    const auto found = battle->mModeMap.find(ModeType::nomalType);
    if (found == battle->mModeMap.end() || !found->second) return false;
    for (const std::shared_ptr<MonsterLV>& entry : waves[static_cast<size_t>(index)]->monsterInfoList) {
        if (!entry) continue;
        const int32_t t = static_cast<int32_t>(entry->monsterType);
        // Checked before the cast, so a value outside 0 to 3 in the level data costs that one
        // monster and not the rest of the wave.
        if (t < 0 || t > 3) {
            Log::Warning("EnemyAttacked: defence wave " + std::to_string(index) + " on level " +
                         std::to_string(PlayerDate::mPlayLevel) + " has a monster of type " +
                         std::to_string(t) + "; it is not spawned");
            continue;
        }
        found->second->MoterCreateArmy(static_cast<MonterArmyType>(t));
    }
    // UpdateDefense works only in this stance, so setting it after the units exist starts the
    // watch on a field that is already filled.
    battle->monterStateType = MonterStateType::eAttack;
    if (KUI_GamePanel* hud = Hud()) {
        // The display counts waves from 1, the list from 0.
        hud->LoadProgress(index + 1);
        hud->StartShowAttack();
    }
    return true;
}

void EnemyAttacked::DefenseAttack() {
    if (!SpawnDefenseWave(0)) return;
    ChangeFormationType();
    CloseChat();
}

void EnemyAttacked::UpdateDefense() {
    ModeLogicManager* battle = Battle();
    const ModeLogicBase* mode = Mode();
    // In the guard stance the next wave is still being waited for, so an empty field must not
    // count as another defeated wave.
    if (mode == nullptr || battle->monterStateType != MonterStateType::eAttack) return;
    DefenseEnemyNum = mode->MonterAttackNum();
    if (DefenseEnemyNum > 0) {
        // Once a ranged enemy has been seen the flag stays set until ClearInfo, and the list is
        // not searched again.
        if (!IsShoter) {
            const int32_t n =
                std::min<int32_t>(DefenseEnemyNum, static_cast<int32_t>(mode->monterBaseList.size()));
            for (int32_t i = 0; i < n; ++i) {
                const MonterArmyType t = mode->monterBaseList[static_cast<size_t>(i)]->type;
                if (t == MonterArmyType::eArmyShooter_2 || t == MonterArmyType::eArmyMaster_3)
                    IsShoter = true;
            }
        }
        if (!IsDistance && battle->armyStateType == ArmyStateType::eAttack &&
            FirstUnitBeyond(*mode, mode->PlayAttackNum(), 70.0f) != nullptr) {
            IsDistance = true;
            if (KUI_GamePanel* hud = Hud()) hud->StartShowGuard();
        }
        // The hint needs a ranged enemy seen, a player unit that has come to z 70 while attacking,
        // and IsBreak. It is shown once per battle.
        if (IsShoter && IsDistance && ModeLogicManager::IsBreak && !IsDefReminder) {
            IsDefReminder = true;
            ShowHint(GameHint::eAttackTips);
        }
        return;
    }
    const int32_t waves = static_cast<int32_t>(LevelMessage::m_Instance()->mDefemdTypeList.size());
    const int32_t index = static_cast<int32_t>(DefenseIndex);
    // DefenseIndex equals the waves already sent. With 3 waves it is 1 when wave 0 falls, so wave
    // 1 is ordered; when it reaches 3 and the field is empty, the battle is won.
    if (index != waves) {
        if (index == 0) return;
        if (index == waves - 1) ShowHint(GameHint::eModeTypeEnd);
        DefenseType();
        // Stops this method until SpawnDefenseWave sets the attack stance again; otherwise the
        // end-of-mode hint would be repeated in each frame.
        battle->monterStateType = MonterStateType::eGuard;
    } else if (!IsOver) {
        battle->IsEnd = false;
        DefenseIndex = 0.0f;
        IsOver = true;
        WinSequence();
    }
}

void EnemyAttacked::DefenseType() {
    // Held until the delayed wave has fired or the battle's routines are ended, so one defeated
    // wave orders one successor.
    if (IsDefenseAtt) return;
    IsDefenseAtt = true;
    defenseTime = LevelMessage::m_Instance()->GetCurrentWaiteTime();
    const int32_t k = productionTypeRandom(15, 25, 30, 20, 10);
    if (k >= 0 && k <= 4) temporaryTime = kDefenseFactors[k] * defenseTime;
    const auto& waves = LevelMessage::m_Instance()->mDefemdTypeList;
    const int32_t index = static_cast<int32_t>(DefenseIndex);
    const int32_t count =
        index >= 0 && index < static_cast<int32_t>(waves.size()) && waves[static_cast<size_t>(index)]
            ? static_cast<int32_t>(waves[static_cast<size_t>(index)]->monsterInfoList.size())
            : 0;
    const ModeLogicBase* mode = Mode();
    const int32_t players = mode != nullptr ? mode->PlayAttackNum() : 0;
    // The wait favours a player who has fewer units than the coming wave has monsters. A drawn
    // time of 10 s becomes 5 s if the player attacks and 7 s otherwise; with enough units the wave
    // comes without delay.
    if (players < count) {
        temporaryTime *= Battle()->armyStateType == ArmyStateType::eAttack ? 0.5f : 0.7f;
    } else {
        temporaryTime = 0.0f;
    }
    if (CoroutinesManager* routines = Routines()) {
        routines->DelayDefenseSecEvent(temporaryTime);
    } else {
        // Without the manager nothing would ever release the flag, so it is released here and a
        // later call can try again.
        IsDefenseAtt = false;
    }
}

int32_t EnemyAttacked::productionTypeRandom(int32_t t1, int32_t t2, int32_t t3, int32_t t4, int32_t t5) {
    // Each case moves 5 points between the weights and keeps their sum. Case 0 turns 15, 25, 30,
    // 20, 10 into 20, 20, 35, 15, 10, with running sums 20, 40, 75, 90, 100, so a draw of 40 gives
    // index 1.
    switch (Random::Range(0, 3)) {
        case 0:
            t1 += 5, t2 -= 5, t3 += 5, t4 -= 5;
            break;
        case 1:
            t1 -= 5, t2 += 5, t3 -= 5, t4 += 5;
            break;
        default:
            t2 += 5, t5 -= 5;
            break;
    }
    const int32_t r = Random::Range(0, 100);
    const int32_t sums[5] = {t1, t1 + t2, t1 + t2 + t3, t1 + t2 + t3 + t4, t1 + t2 + t3 + t4 + t5};
    for (int32_t i = 0; i < 5; ++i)
        if (r <= sums[i]) return i;
    return -1;
}

void EnemyAttacked::WaveType() {
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr || mode->MonterAttackNum() == 0) return;
    ChangeFormationType();
    // Up to tutorial step 7 the formation and the warning still come, but the enemy is not sent to
    // attack.
    if (TutorialManager::m_Instance()->mCurtTutorialStep > 7) Attack(true);
    CloseChat();
}

void EnemyAttacked::UpdateWave() {
    ModeLogicManager* battle = Battle();
    const ModeLogicBase* mode = Mode();
    if (mode == nullptr) return;
    DefenseEnemyNum = mode->MonterAttackNum();
    if (DefenseEnemyNum > 0) {
        KUI_GamePanel* hud = Hud();
        // The guard prompt is requested only while it is not visible, because this runs in every
        // frame in which a unit stands beyond z 60.
        const bool guardShowing =
            hud != nullptr && hud->mTutorial_Guard && hud->mTutorial_Guard->ActiveSelf();
        if (hud != nullptr && !guardShowing && battle->armyStateType == ArmyStateType::eAttack &&
            FirstUnitBeyond(*mode, mode->PlayAttackNum(), 60.0f) != nullptr)
            hud->StartShowGuard();
        return;
    }
    if (IsOver) return;
    // Set before the sequence starts, so the empty field of the following frames does not start it
    // again. After a time-limit defeat the same flag keeps a late kill from counting as a win.
    IsOver = true;
    battle->IsEnd = false;
    WinSequence();
}

void EnemyAttacked::WinSequence() {
    if (KUI_GamePanel* hud = Hud()) hud->RoleIconExitAmin();
    SetPlayersState(PlayStateType::win);
    // Slow motion for the cheering; the results callback sets the scale back to 1 before it opens
    // the panel.
    Time::SetTimeScale(kWinTimeScale);
    GameModeManager::m_Instance()->PlayAudioxunhuan("soure_shenglinahan", MainCameraPos(), false, 1,
                                                    kCheerSeconds);
    const uint32_t generation = battleGeneration_;
    CoroutineHelper* delays = CoroutineHelper::Instance();
    delays->DelayRunByTime(kWinGuardAfter, [this, generation] {
        if (generation == battleGeneration_) SetPlayersState(PlayStateType::graud);
    });
    auto results = [this, generation] {
        if (generation != battleGeneration_) return;
        Time::SetTimeScale(1.0f);
        if (KUI_GamePanel* hud = Hud()) hud->GameOver(true);
    };
    // The level type is read now and captured, so the later choice does not depend on level data
    // that may have changed by then.
    const bool boss = LevelType() == LevelAttackType::LevelBoss;
    delays->DelayRunByTime(kWinResultsAfter, [boss, results] {
        if (boss) {
            // On boss levels the results come after 1.05 + 1 = 2.05 s; the battle number is tested
            // when they open.
            CoroutineHelper::Instance()->DelayRunByTime(kBossResultsExtra, results);
        } else {
            results();
        }
    });
}

// ---- The time limit

void EnemyAttacked::LimtTimeOver() {
    if (!BattleRuns()) return;
    CameraAnimatior* moves = CameraAnimatior::Instance();
    if (moves != nullptr) moves->CameraCanNotMove();
    // Cleared again by ClearInfo, so it covers everything up to the next battle, including the
    // deaths that follow from the missile.
    Is_LimtTime = true;
    Time::SetTimeScale(kLimitTimeScale);
    const uint32_t generation = battleGeneration_;
    CoroutineHelper::Instance()->DelayRunByTime(kLimitSlowSeconds, [this, generation] {
        // If the battle was won during the short slow motion, IsOver is already set and the defeat
        // is dropped.
        if (generation != battleGeneration_ || IsOver) return;
        Time::SetTimeScale(1.0f);
        auto missile = [this, generation] {
            if (generation != battleGeneration_) return;
            if (const GameObject* effect = Battle()->DaoDanGame()) {
                if (GameObject* boom = PoolManager::Instance()->Spawn(effect)) {
                    // This callback does not test the battle number: the effect has to go back to
                    // the pool even when the battle has been left in the meantime.
                    CoroutineHelper::Instance()->DelayRunByTime(kMissileSeconds, [use = PoolUse::Of(boom)] {
                        PoolManager::Instance()->Unspawn(use);
                    });
                }
            }
            // Started whether or not an effect could be spawned, so a missing effect does not
            // prevent the defeat.
            CoroutineHelper::Instance()->DelayRunByTime(kMissileBlowAfter, [this, generation] {
                if (generation != battleGeneration_) return;
                const ModeLogicBase* mode = Mode();
                // Looked up again at this point, because the headquarters may have gone since the
                // delay was started.
                PlayGuardTower* headquarters = mode != nullptr ? mode->GetPlayGuardTower() : nullptr;
                if (headquarters == nullptr) return;
                // Set before the damage, so that it already holds while Blool handles the hit. One
                // point more than the maximum health is enough for a full headquarters.
                headquarters->Is_lime = true;
                headquarters->Blool(headquarters->GetMaxHP() + 1.0f);
            });
        };
        CameraAnimatior* camera = CameraAnimatior::Instance();
        GameObject* cameraObj = camera != nullptr ? camera->MainCameraObj.Get() : nullptr;
        if (cameraObj == nullptr) {
            Log::Warning(
                "EnemyAttacked: no main camera object for the time-limit view; the missile comes at once");
            // Set before the missile starts, as on the camera path, so the battle is already
            // closed for other endings when the damage arrives.
            IsOver = true;
            missile();
            return;
        }
        Transform* t = cameraObj->GetTransform();
        const double distance = std::fabs(t->LocalPosition().z - camera->startPoint.z) + 1.0;
        // The flight time grows slowly with the distance: at the start point it is 1 - 0.5 = 0.5
        // s, and 31 units away it is 32^0.2 - 0.5 = 1.5 s. The added 1 keeps the time from going
        // below half a second.
        const float seconds = static_cast<float>(std::pow(distance, 0.2) - 0.5);
        // The missile is tied to the end of the camera flight, so the view has reached the start
        // point before the effect appears.
        Tweens::LocalPosition(t, camera->startPoint, seconds).OnComplete(missile);
        IsOver = true;
    });
}

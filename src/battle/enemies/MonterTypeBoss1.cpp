/*
 * Runs a boss whose conduct follows the enemy's stance: Game keeps the timers and targets,
 * triggers the enrage once, then hands the step to eGuardGame or attackGame. Those start blow
 * clips but deal no damage. The damage falls in EventGamePlay, which reads the animator state
 * being played and calls the matching blow. Is_Attack joins the two halves: starting a blow clears
 * it, and EventEnd or a fresh entry into the attack state sets it again. Start must come first,
 * because the sight distance, the effects and the pending enrage are set there.
 */
#include "battle/enemies/MonterTypeBoss1.h"

#include <string>
#include <vector>

#include "battle/GameManager.h"
#include "battle/GameModeManager.h"
#include "battle/ModeLogicBase.h"
#include "battle/enemies/BossKit.h"
#include "battle/enemies/MonterBase.h"
#include "battle/units/BehaviourKit.h"
#include "battle/units/JianTaBase.h"
#include "battle/units/PlayBase.h"
#include "battle/units/PlayGuardTower.h"
#include "battle/units/ResistBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PoolUse.h"
#include "engine/scene/Transform.h"
#include "framework/CoroutineHelper.h"
#include "framework/PoolManager.h"

using namespace engine;

namespace {

constexpr const char* kName = "MonterTypeBoss1";

// The roar state BaoZou is left out, so the heading is not held during it.
bool InBlowState(const std::string& state) {
    return state == "Attack" || state == "Attack1" || state == "Attack2";
}

}  // namespace

// Draws of 0 to 2 give Win2, 3 to 5 Win3, 6 and 7 JiFei, and 8 or more Attack1.
const char* MonterTypeBoss1::FlourishFlag(int32_t draw) {
    if (draw <= 2) return "Win2";
    if (draw <= 5) return "Win3";
    if (draw <= 7) return "JiFei";
    return "Attack1";
}

void MonterTypeBoss1::Start() {
    MonterType::Start();
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    time = 0.0f;
    // Keeps the full sight distance, because Game overwrites mRayDistans on each step and needs an
    // unchanged base to work from.
    startRayDis = boss->mRayDistans;
    Is_win = true;
    Anim("Move");
    // True means the enrage is still to come; Game clears it when the enrage begins.
    Is_kuanBao = true;
    zaDiGame = BehaviourKit::Template("yuanren_boss_attack1", zaDiAsset);
    eff_attackGame = BossKit::Child(*boss, kName, "eff_attack");
    eff_attack2Game = BossKit::Child(*boss, kName, "eff_attack2");
    BossKit::InitBar(*boss);
    xiuXianTime = Time::Elapsed();
    newmaxTime = 1.5f;
    // The first idle flourish waits 10 to 20 seconds; eGuardGame draws shorter waits of 5 to 10
    // after that.
    xiuXianRandomTime = static_cast<float>(Random::Range(10, 20));
    kuangbaoGame = BossKit::Child(*boss, kName, "eff_kuangbao");
    dunGame = BossKit::Child(*boss, kName, "eff_dun");
    Anim("Move");
    // Hidden until Enrage is handed the effect.
    BossKit::SetShown(kuangbaoGame, false);
    boss->Is_jianshang = false;
}

void MonterTypeBoss1::Run(float SecTime) {
    UpdateForStateOB(SecTime);
    Game(SecTime);
}

void MonterTypeBoss1::SetEvent() {
    BossKit::BindClipEvents(*this);
}

void MonterTypeBoss1::Game(float SecTime) {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    if (boss->Hp <= 0.0f) {
        // A dead boss stops its timers, so the timed searches below no longer fall due.
        boss->stateType = PlayStateType::death;
    } else {
        time += SecTime;
        newtime += SecTime;
    }
    // The barricade search runs on a 1.5 second beat rather than on each frame.
    if (newtime >= newmaxTime) {
        playResist();
        newtime = 0.0f;
    }
    thisJianta();
    // An expired barricade is replaced in the same step instead of waiting for the beat.
    if (boss->playResist.expired()) playResist();
    if (time >= maxTime) {
        thisMonter();
        time = 0.0f;
    }
    if (Animator* anim = boss->GetAnimator())
        anim->speed = boss->stateType == PlayStateType::attack ? boss->mAttackSpeed : 1.0f;
    // Worked out from the stored distance each time, so halving does not build up: a sight of 20
    // is 10 on every step until the army attacks, then 20 again.
    boss->mRayDistans = battle->armyStateType == ArmyStateType::eAttack ? startRayDis : startRayDis * 0.5f;
    ATTACK = AttackRandom(SecTime);
    // Clearing Is_kuanBao makes this happen once per Start. The graud state holds the boss still
    // until EventEnd sees the roar finish and returns it to charge.
    if (Is_kuanBao && boss->Hp <= BossKit::kEnrageAt * boss->mMaxHp) {
        boss->stateType = PlayStateType::graud;
        Is_kuanBao = false;
        BossKit::Enrage(*boss, dunGame, kuangbaoGame);
    }
    const MonterStateType stance = battle->monterStateType;
    if (stance == MonterStateType::eGuard) {
        if (stance != lastArmyStateType) {
            BossKit::AgentSpeed(*boss, boss->mMoveSpeed);
            lastArmyStateType = stance;
        }
        // In front of the guard line the boss gives up its unit, so Eguard_Charg leads it back to
        // its post instead of on into a chase.
        if (boss->GetPos().z < battle->monterGraudZ) boss->mPlayBase.reset();
        eGuardGame();
        return;
    }
    if (stance != lastArmyStateType) {
        BossKit::AgentSpeed(*boss, boss->mMoveSpeed);
        lastArmyStateType = stance;
        // Leaving the guard stance forces a charge, so the boss does not stay sitting at its post.
        boss->stateType = PlayStateType::charge;
    }
    attackGame();
}

void MonterTypeBoss1::eGuardGame() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    if (!boss->mPlayBase.expired()) ModeLogicManager::IsBreak = true;
    PlayStateTypeCut();
    const float now = Time::Elapsed();
    switch (boss->stateType) {
        case PlayStateType::attack:
            // Fighting restarts the idle clock, so a flourish needs a full wait after the last
            // attack step.
            xiuXianTime = now;
            Eguard_Attack();
            break;
        case PlayStateType::graud:
        case PlayStateType::failed:
            BossKit::Stop(*boss);
            break;
        case PlayStateType::sit:
            BossKit::TurnToward(*boss, targetAngels);
            // Being pushed off its post by more than the slack sends the boss back, as a new
            // target sends it out.
            if (BossKit::Distance(*boss, boss->mEndPos) > BossKit::kPostSlack)
                boss->stateType = PlayStateType::charge;
            if (!boss->mPlayBase.expired()) boss->stateType = PlayStateType::charge;
            // The next wait and the kind of flourish are drawn together here, so the crash state
            // shows one fixed choice.
            if (now - xiuXianTime >= xiuXianRandomTime) {
                xiuXianTime = now;
                xiuXianRandomTime = static_cast<float>(Random::Range(5, 10));
                boss->stateType = PlayStateType::crash;
                stateTypeRandom = Random::Range(0, 10);
            }
            break;
        case PlayStateType::death:
            boss->Dead();
            break;
        case PlayStateType::charge:
            Eguard_Charg();
            break;
        case PlayStateType::win:
            winGame();
            break;
        case PlayStateType::blowUp:
        case PlayStateType::beatBack:
            // The boss shrugs off knocks: both states turn straight back to charge, with no flight
            // or stagger played out.
            boss->stateType = PlayStateType::charge;
            break;
        case PlayStateType::crash: {
            Anim(FlourishFlag(stateTypeRandom));
            // The delayed call holds the boss weakly, so it neither keeps a removed boss alive nor
            // touches it.
            const std::weak_ptr<MonterBase> weak = boss;
            CoroutineHelper::Instance()->TimeOver(BossKit::kFlourishSeconds, [weak] {
                if (const std::shared_ptr<MonterBase> m = weak.lock()) m->stateType = PlayStateType::sit;
            });
            break;
        }
        default:
            break;
    }
}

void MonterTypeBoss1::attackGame() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    PlayStateTypeCut();
    switch (boss->stateType) {
        case PlayStateType::attack:
            Eattack_Attack();
            break;
        case PlayStateType::graud:
        case PlayStateType::failed:
            BossKit::Stop(*boss);
            break;
        // A flourish begun under the guard stance can still set sit after the stance has changed;
        // here that turns back into a charge.
        case PlayStateType::sit:
        case PlayStateType::blowUp:
        case PlayStateType::beatBack:
            boss->stateType = PlayStateType::charge;
            break;
        case PlayStateType::death:
            boss->Dead();
            break;
        case PlayStateType::charge: {
            const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock();
            // Once the player's base has lost its object, no further charge move is ordered.
            if (base && base->GetObj() != nullptr) Eattack_Charg();
            break;
        }
        case PlayStateType::win:
            winGame();
            break;
        default:
            break;
    }
}

// Starts one blow at a time at the unit target. The heading taken at its start is written back on
// each step while a blow state plays, so the boss does not swing round after a moving target.
void MonterTypeBoss1::Eguard_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    BossKit::Stop(*boss);
    if (const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock()) {
        if (unit->mHP <= 0.0f) {
            boss->mPlayBase.reset();
            boss->stateType = PlayStateType::charge;
            return;
        }
        if (Is_Attack) {
            BossKit::Face(*boss, unit->GetPos());
            if (const Transform* trs = boss->GetTrs()) lastLookAt = trs->EulerAngles();
            attack();
            Is_Attack = false;
        }
        // Dropping the target leaves the state at attack for now; the next step finds no unit and
        // turns to charge.
        if (BossKit::Distance(*boss, unit->GetPos()) > boss->mAttackRang) boss->mPlayBase.reset();
    } else {
        boss->stateType = PlayStateType::charge;
    }
    if (InBlowState(BossKit::AnimState(*boss)))
        if (Transform* trs = boss->GetTrs()) trs->SetEulerAngles(lastLookAt);
}

void MonterTypeBoss1::Eattack_Attack() {
    if (!ATTACK) return;
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    BossKit::Stop(*boss);
    GameManager* game = GameManager::m_Instance();
    // Targets are taken in a fixed order: unit, arrow tower, barricade, then the player's base. A
    // lower one is considered only when those above it are gone.
    if (const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock()) {
        if (unit->mHP <= 0.0f) {
            boss->mPlayBase.reset();
            boss->stateType = PlayStateType::charge;
            return;
        }
        if (!Is_Attack) return;
        BossKit::TurnTo(*boss, unit->GetPos(), 1.0f);
        attack();
    } else if (const std::shared_ptr<JianTaBase> tower = playJianta.lock()) {
        // The distance is tested before Is_Attack, so the boss leaves for a tower out of reach
        // even if its last blow has not been reported finished.
        if (BossKit::Distance(*boss, tower->GetPos()) >= boss->mAttackRang) {
            boss->stateType = PlayStateType::charge;
            return;
        }
        if (!Is_Attack) return;
        BossKit::Face(*boss, tower->GetPos());
        // Structures get the plain Attack clip, because its blow is the one that calls ForwardBlow
        // with structures included; Attack2 would leave a tower or the base unhurt.
        game->AnimtorSetBool("Attack", boss->GetAnimator());
    } else if (const std::shared_ptr<ResistBase> fence = boss->playResist.lock()) {
        if (BossKit::Distance(*boss, fence->GetPos()) > boss->mAttackRang) {
            boss->stateType = PlayStateType::charge;
            return;
        }
        if (!Is_Attack) return;
        BossKit::TurnTo(*boss, fence->GetPos(), 1.0f);
        game->AnimtorSetBool("Attack", boss->GetAnimator());
    } else {
        const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock();
        if (!base) return;
        if (BossKit::Distance(*boss, base->GetPos()) >= boss->mAttackRang) {
            boss->stateType = PlayStateType::charge;
            return;
        }
        if (!Is_Attack) return;
        BossKit::TurnTo(*boss, base->GetPos(), 1.0f);
        game->AnimtorSetBool("Attack", boss->GetAnimator());
    }
    // Shuts off further blows until EventEnd or a new entry into the attack state sets the flag
    // again.
    Is_Attack = false;
}

void MonterTypeBoss1::attack() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    const std::shared_ptr<PlayBase> unit = boss ? boss->mPlayBase.lock() : nullptr;
    if (!unit) return;
    // The unit may have moved off since the target was chosen; then no clip starts and the boss
    // walks after it.
    if (BossKit::Distance(*boss, unit->GetPos()) > boss->mAttackRang) {
        boss->stateType = PlayStateType::charge;
        return;
    }
    randomAttak = Random::Range(0, 10);
    // Draws of 0 to 3 give Attack, 4 to 6 Attack2, and 7 or more Attack1, the slam.
    Anim(randomAttak <= 3 ? "Attack" : randomAttak <= 6 ? "Attack2" : "Attack1");
}

// With a unit target it chases and attacks once strictly inside the attack range; without one it
// walks to its post and sits there.
void MonterTypeBoss1::Eguard_Charg() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    if (!boss) return;
    if (const std::shared_ptr<PlayBase> unit = boss->mPlayBase.lock()) {
        BossKit::HeadFor(*boss, unit->GetPos());
        if (BossKit::Distance(*boss, unit->GetPos()) < boss->mAttackRang)
            boss->stateType = PlayStateType::attack;
        return;
    }
    BossKit::HeadFor(*boss, boss->mEndPos);
    const NavMeshAgent* agent = boss->GetNavMeshAgent();
    // Arrival is measured against the agent's destination, so a boss without an agent does not
    // turn to sit here.
    if (agent != nullptr && boss->GetPos() == agent->Destination()) boss->stateType = PlayStateType::sit;
}

void MonterTypeBoss1::EventGamePlay() {
    const MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    // Clip names and method numbers do not match throughout: the Attack1 state calls Attack4, the
    // slam, while the method Attack1 is the enrage's strengthening, called from EventEnd.
    const std::string state = BossKit::AnimState(*boss);
    if (state == "Attack") {
        BossKit::Sound("soure_bosspugong", *boss);
        Attack0();
    } else if (state == "Attack1") {
        BossKit::Sound("soure_bosszhongji", *boss);
        Attack4();
    } else if (state == "Attack2") {
        BossKit::Sound("soure_bosspugong", *boss);
        Attack2();
    } else if (state == "BaoZou") {
        // The position is copied, so the repeated sounds stay where the roar began and do not
        // depend on the boss still existing.
        const Vector3 at = boss->GetPos();
        CoroutineHelper::Instance()->NewDelayRunByTime(kRoarEvery, kRoarSounds, [at] {
            GameModeManager::m_Instance()->PlayAudio("soure_bosschuixiong", at, true, false, 1.0f);
        });
    }
}

// Strikes what lies in a rectangle ahead of the boss, whatever its current target is: units and
// barricades in any case, the base and the tower only when `structures` is set.
void MonterTypeBoss1::ForwardBlow(bool structures) {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    const ModeLogicBase* mode = ModeLogicManager::m_Instance()->mCurMode.get();
    if (!boss || mode == nullptr || boss->GetTrs() == nullptr) return;
    const Transform& me = *boss->GetTrs();
    const float attack = boss->mAttack;
    BossKit::UnitsAhead(*boss, kBlowForward, kBlowSide,
                        [&](PlayBase& unit) { unit.Blood(attack, boss.get()); });
    // Works on a copy of the list: a barricade that falls to the blow may leave the original
    // during the loop, and the copied pointers keep it alive until the end.
    const std::vector<std::shared_ptr<ResistBase>> fences = mode->resistBaseList;
    for (const std::shared_ptr<ResistBase>& fence : fences) {
        GameObject* obj = fence ? fence->GetObj() : nullptr;
        if (obj != nullptr && RectAttackJudge(me, *obj->GetTransform(), kBlowForward, kBlowSide))
            fence->Blood(attack);
    }
    if (!structures) return;
    if (const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock())
        if (GameObject* obj = base->GetObj();
            obj != nullptr && RectAttackJudge(me, *obj->GetTransform(), kBlowForward, kBlowSide))
            base->Blool(attack);
    // Of the arrow towers, only the one the boss has targeted can be hit, and it too must lie in
    // the rectangle.
    if (const std::shared_ptr<JianTaBase> tower = playJianta.lock())
        if (GameObject* obj = tower->GetObj();
            obj != nullptr && RectAttackJudge(me, *obj->GetTransform(), kBlowForward, kBlowSide))
            tower->Blood(attack);
}

void MonterTypeBoss1::Attack0() {
    if (const MonterBase* boss = GetMonterBase()) BossKit::ShowFor(*boss, eff_attackGame, kEffectSeconds);
    ForwardBlow(true);
}

void MonterTypeBoss1::Attack2() {
    if (const MonterBase* boss = GetMonterBase()) BossKit::ShowFor(*boss, eff_attack2Game, kEffectSeconds);
    ForwardBlow(false);
}

void MonterTypeBoss1::Attack4() {
    const std::shared_ptr<MonterBase> boss = monterBase.lock();
    // Without its effect (logged once when the content lacks it) the slam is skipped: no unseen hits.
    GameObject* slam = boss && zaDiGame != nullptr ? PoolManager::Instance()->Spawn(zaDiGame) : nullptr;
    if (slam == nullptr) return;
    slam->GetTransform()->SetPosition(boss->GetPos());
    // The effect goes back to the pool by itself later; the damage below does not wait for it.
    BehaviourKit::ReturnLater(slam, kSlamEffectSeconds);
    const float damage = BossKit::kHeavyHit * boss->mAttack;
    BossKit::UnitsNear(boss->GetPos(), kSlamRadius, [&](PlayBase& unit) {
        // The throw comes first, so it acts on the unit before the damage can kill it.
        BossKit::ThrowUp(unit, *boss);
        unit.Blood(damage, boss.get());
    });
}

// Strengthens the boss for good: an attack of 100 becomes 150 and an attack speed of 1.0 becomes
// 1.2. A second call would add to the first, so it belongs to the end of the roar alone.
void MonterTypeBoss1::Attack1() {
    if (MonterBase* boss = GetMonterBase()) {
        boss->mAttack *= 1.5f;
        boss->mAttackSpeed += 0.2f;
    }
}

void MonterTypeBoss1::EventEnd() {
    // Set at the end of any clip that reports here, before the enrage tests, so ordinary blows can
    // follow one another.
    Is_Attack = true;
    if (Is_kuanBao) return;
    MonterBase* boss = GetMonterBase();
    // Other clips end here too; only the roar's end may release the boss and raise its strength.
    if (boss == nullptr || BossKit::AnimState(*boss) != "BaoZou") return;
    boss->stateType = PlayStateType::charge;
    Attack1();
}

void MonterTypeBoss1::PlayStateTypeCut() {
    if (const MonterBase* boss = GetMonterBase()) BossKit::CutOnChange(*this, *boss, [this] { playCut(); });
}

void MonterTypeBoss1::playCut() {
    MonterBase* boss = GetMonterBase();
    if (boss == nullptr) return;
    switch (boss->stateType) {
        case PlayStateType::attack:
            // Entering the state arms a blow even when the last one was cut off and its end never
            // reported. No clip is set, as the attack step chooses it by target.
            Is_Attack = true;
            break;
        case PlayStateType::graud:
            Anim("JiFei");
            break;
        case PlayStateType::sit:
        case PlayStateType::failed:
            GameManager::m_Instance()->AnimtorSit(boss->GetAnimator());
            break;
        case PlayStateType::charge:
            BossKit::AgentSpeed(*boss, boss->mMoveSpeed);
            // Under the guard stance this destination lasts only until Eguard_Charg, later in the
            // same step, sends the boss to its unit or its post.
            if (const std::shared_ptr<PlayGuardTower> base = boss->mPlayGuardTower.lock())
                BossKit::HeadFor(*boss, base->GetPos());
            Anim("Move");
            break;
        default:
            break;
    }
}

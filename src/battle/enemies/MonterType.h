#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/ModeLogicManager.h"
#include "battle/units/ActionStateWatch.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

class JianTaBase;
class MonterBase;
class PlayBase;

// The behaviour of a monster: what it decides each frame. One per monster, bound to it 0.1 s after the
// monster is made; each monster kind derives from it and overrides only the slots it needs. The base
// holds the retarget clocks and the three target choices (a player unit, arrow tower or barricade), the
// shared movement steps (the approach, the tower assault, the knock slides, the crash chase, the walk by
// heading, the win pose), the rectangle hit test, the attack readiness and the stuck-state watchdog.
class MonterType : public ActionStateWatch {
public:
    // The slots in their order; the base's do nothing unless said otherwise.
    virtual void Start() {}
    // Runs the watchdog.
    virtual void Run(float SecTime) { UpdateForStateOB(SecTime); }
    virtual void EndGame() {}
    virtual void Eattack_Attack() {}
    virtual void Eguard_Attack() {}
    virtual void Eback_Attack() {}
    virtual void Eguard_Charg() {}
    virtual void Ebreak_Charg() {}
    // Clip event "NewMonterShout": the attack clip is over.
    virtual void EventEnd() {}
    // Clip event "MonterAttackEnd".
    virtual void EventAttackEnd() {}
    // The approach under the attack stance: at the unit target, else the arrow tower, else the barricade,
    // else the player headquarters; the monster attacks once in range (a mage only once cooled down,
    // else it guards).
    virtual void Eattack_Charg();
    virtual void PlayStateTypeCut() {}
    // A paused battle resumes.
    virtual void PauseTypeCut() {}
    // Clip event "ShoutMonter": the hit frame of an attack.
    virtual void EventGamePlay() {}
    // Binds the clip events of the model to this behaviour.
    virtual void SetEvent() {}
    // Clip event "EventStart".
    virtual void StartEvent() {}
    // Knocked up: toward position + 20 × BreakV3 at Lerp(6, 2, t).
    virtual void BlowUp();
    // Knocked back: toward position + BreakV3 when flying, else 10 away from the player's side, at
    // Lerp(3, 0, t) × Lerp(2, 0, t).
    virtual void BeatBack();
    // The crash chase: the agent heads for the unit target.
    virtual void Crash();
    virtual void Harass() {}
    void BeginTimerForStateOB() override { ActionStateWatch::BeginTimerForStateOB(); }
    void UpdateForStateOB(float SecTime) override { ActionStateWatch::UpdateForStateOB(SecTime); }
    void StopForStateOB() override { ActionStateWatch::StopForStateOB(); }

    // maxAttackTime := a draw of 0-19 over 50 (0 to 0.38 s).
    void Init();
    MonterBase* GetMonterBase() const { return monterBase.lock().get(); }
    bool SetGetRotate() const { return IsMoveRotate; }
    void SetGetRotate(bool value) { IsMoveRotate = value; }
    // "Move" at mMoveSpeed while advancing (or on a random walk back), else "Move1" at brakMoveSpeed.
    void BeakMoveSpeed();
    // The barricade choice (every 1.5 s).
    void playResist();
    // The attack readiness: true once maxAttackTime has passed, then until the behaviour clears attackIs.
    bool AttackRandom(float time);
    // The tower assault: at the player headquarters, attacking once in range.
    void TuxiMove();
    // The win pose, once per behaviour.
    void winGame();
    // Whether `attacked` stands in the box in front of `attacker`, forwardDistance long (the attacker's own
    // point excluded) and 2 × rightDistance wide.
    static bool RectAttackJudge(const engine::Transform& attacker, const engine::Transform& attacked,
                                float forwardDistance, float rightDistance);
    // Clip event "PlayMonterJitui": the end of a knock animation.
    void JifeiTui();
    // The first unit in sight of the type this monster prefers (written to `play`; null when none).
    void swithType(std::shared_ptr<PlayBase>& play);
    std::shared_ptr<PlayBase> _play(MonterArmyType type,
                                    const std::vector<std::shared_ptr<PlayBase>>& list) const;
    // The unit target choice (every 0.5 s).
    void thisMonter();
    // The arrow-tower target choice (every frame).
    void thisJianta();

    float time = 0.0f;
    float maxTime = 0.5f;
    float newtime = 0.0f;
    float newmaxTime = 1.5f;
    std::weak_ptr<MonterBase> monterBase;
    float attackTime = 0.0f;
    float coolingTime = 0.0f;
    bool attackIs = false;
    float maxAttackTime = 0.0f;
    bool ATTACK = false;
    float rotateTime = 0.0f;
    float randomRotateMaxTime = 0.0f;
    bool IsMoveRotate = false;
    float maxAttackDistans = 80.0f;
    int32_t attackType = 0;
    float attackMoveSpeed = 0.0f;
    float brakMoveSpeed = 0.0f;
    float graudMoveSpeed = 0.0f;
    float _thisMoveSpeed = 0.0f;
    MonterStateType lastArmyStateType = MonterStateType::eGuard;
    MonterStateType newLastArmStateType = MonterStateType::eGuard;
    PlayStateType lastPlayStateType = PlayStateType::charge;
    engine::Quaternion targetAngels = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);
    float playRadius = 0.25f;
    float startRadius = 0.0f;
    bool IsBreak = true;
    bool Is_win = true;
    bool Is_Attack = false;
    float xuanYunTime = 0.0f;
    // The player arrow tower this monster attacks; empty when none.
    std::weak_ptr<JianTaBase> playJianta;
    std::vector<std::shared_ptr<PlayBase>> dicList;

    // At most this many monsters take one player unit.
    static constexpr int32_t kMaxAttackers = 5;

protected:
    // A stuck monster charges again.
    void OnStateTimeOut() override;
    // Requests the animation flag `name` on the monster.
    void Anim(const char* name);
    // The normalised time of the monster's current animation state, clamped to 0-1.
    float AnimProgress() const;

private:
    // The unit search's count of monsters per player unit, reused from search to search.
    std::vector<std::pair<const PlayBase*, int32_t>> attackerTally_;
};

// The plain fight of the monster kinds whose own behaviours are still to come (shooter, mage, miner,
// bomb thrower, bosses): a dead monster plays its death; under the guard stance it holds its formation
// slot; under the attack stance (and a harasser, raider or tower assault always) it walks at the nearest
// player unit, player barricade or the headquarters and strikes it in reach once per attack interval.
class PlainMonterType : public MonterType {
public:
    void Run(float SecTime) override;
    void SetEvent() override;

    // The seconds between two strikes at attack speed 1; a faster monster strikes more often.
    static constexpr float kAttackInterval = 1.0f;
    // A barricade's or the headquarters' body reaches this far beyond its centre.
    static constexpr float kStructureReach = 1.5f;
    // A monster nearer its slot than this stands in it.
    static constexpr float kSlotReached = 0.3f;

private:
    void HoldSlot(MonterBase& monter);
    void Fight(MonterBase& monter, float SecTime);
    // Switches the animation when it changes.
    void Play(MonterBase& monter, const char* clip);

    std::string clip_;
    float strikeTime_ = 0.0f;
};

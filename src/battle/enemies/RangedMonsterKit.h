#pragma once

#include <cstdint>
#include <string>

#include "battle/ModeLogicManager.h"
#include "battle/enemies/MonterBase.h"
#include "battle/enemies/MonterType.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class PlayBase;

// The steps the shooter and mage monsters share: moving, facing and stopping the monster, the head of
// their frame (the clocks and target choices), the stance dispatch with its spread-out on the attack
// stance, the animation re-application on a change, and placing pooled copies of their shots and effects.
class RangedMonsterKit {
public:
    static float Distance(const MonterBase& monter, const engine::Vector3& p);
    // The agent's destination becomes the monster's own place.
    static void Stop(MonterBase& monter);
    static void HeadFor(MonterBase& monter, const engine::Vector3& p);
    static void AgentSpeed(MonterBase& monter, float speed);
    // The monster's walking speed and its agent's back to the behaviour's ordinary speed.
    static void RestoreSpeed(MonterType& behaviour, MonterBase& monter);
    static void AgentRadius(MonterBase& monter, float radius);
    // Turns about the vertical axis to look at p (no tilt toward a taller target).
    static void Face(engine::Transform* trs, const engine::Vector3& p);
    // Turns the monster toward `facing` by 5 × the frame's seconds.
    static void TurnToward(MonterBase& monter, const engine::Quaternion& facing);
    // The facing of a monster in its slot under the guard stance: in the enemy's fifth formation the
    // front eight look across the lane (+90° for an odd list index, −90° for an even one); everyone else
    // looks toward the player's side.
    static engine::Quaternion GuardFacing(int32_t playIdex);
    // Whether the monster stands on its agent's destination.
    static bool AtDestination(const MonterBase& monter);
    // The player headquarters is set and its scene object exists.
    static bool BaseStands(const MonterBase& monter);
    // Whether the unit's behaviour runs a super attack (a unit then takes no knock).
    static bool InSuper(const PlayBase& unit);
    // Knocks the unit flying away from the monster.
    static void KnockFlying(PlayBase& unit, const engine::Vector3& from);
    // A 3D sound at p.
    static void Sound(const char* name, const engine::Vector3& p);
    // Reports the monster's numbers to the battle (attack and maximum HP truncated).
    static void ReportStats(const MonterBase& monter);
    // The monster's child effect `name`, or null (logged once per model) when the model lacks it.
    static engine::GameObject* EffectChild(const MonterBase& monter, const char* name, const char* kind);

    // The head of the frame: a monster out of HP is dying, else its clocks advance; the tower choice
    // every frame, the barricade choice every 1.5 s and the unit choice every 0.5 s.
    static void TickTargets(MonterType& behaviour, MonterBase& monter, float SecTime);
    // The stance step: under the guard stance a harasser harasses, a monster below the guard line that is
    // no raider drops its unit target, and the rest guard; under the attack stance a retreating monster
    // guards at its guard radius and the rest attack. The first frame of a stance restores the agent's
    // speed and, for the attack stance, grows the agent to its attack radius in six steps of 0.2 s;
    // `clearBreak` also clears IsBreak on the first frame of the guard stance.
    template <class Guard, class Attack>
    static void Stances(MonterType& behaviour, MonterBase& monter, bool clearBreak, Guard&& guard,
                        Attack&& attack);
    // Re-applies the animation at the head of a state step: `cut` runs when the enemy stance differs
    // from the one applied last, and again when the monster's state does; each time the speed is restored.
    template <class Cut>
    static void CutOnChange(MonterType& behaviour, MonterBase& monter, Cut&& cut);

    // A copy of `prefab` from the pool at `at`; null without a template or a copy.
    static engine::GameObject* Place(const engine::GameObject* prefab, const engine::Vector3& at);
    // The index of a key path built from the monster level n (truncated): n / per + first below
    // per × (last − first + 1), else last; held to first-last, a level that falls outside logged once.
    static int32_t LevelIndex(float monsterGrade, int32_t per, int32_t first, int32_t last, const char* what);

    // The stance's first frame under the attack stance: the agent's radius grows by this much every
    // kRadiusEvery seconds, kRadiusSteps times, up to the behaviour's playRadius.
    static constexpr float kRadiusStep = 0.02f;
    static constexpr float kRadiusEvery = 0.2f;
    static constexpr int32_t kRadiusSteps = 6;

private:
    static void SpreadOut(MonterType& behaviour, MonterBase& monter);
    static void GuardStanceBegins(MonterType& behaviour, MonterBase& monter, bool clearBreak);
};

template <class Guard, class Attack>
void RangedMonsterKit::Stances(MonterType& behaviour, MonterBase& monter, bool clearBreak, Guard&& guard,
                               Attack&& attack) {
    ModeLogicManager* battle = ModeLogicManager::m_Instance();
    const MonterStateType stance = battle->monterStateType;
    if (stance == MonterStateType::eGuard) {
        if (monter.IsSaoRao) {
            behaviour.Harass();
            return;
        }
        if (stance != behaviour.lastArmyStateType) GuardStanceBegins(behaviour, monter, clearBreak);
        if (monter.GetPos().z < battle->monterGraudZ && !monter.Is_qixi) monter.mPlayBase.reset();
        guard();
        return;
    }
    if (stance != behaviour.lastArmyStateType) {
        AgentSpeed(monter, monter.mMoveSpeed);
        behaviour.lastArmyStateType = stance;
        SpreadOut(behaviour, monter);
    }
    if (monter.IsRunAway) {
        AgentRadius(monter, behaviour.startRadius);
        guard();
    } else {
        attack();
    }
}

template <class Cut>
void RangedMonsterKit::CutOnChange(MonterType& behaviour, MonterBase& monter, Cut&& cut) {
    const MonterStateType stance = ModeLogicManager::m_Instance()->monterStateType;
    if (stance != behaviour.newLastArmStateType) {
        cut();
        behaviour.newLastArmStateType = stance;
        RestoreSpeed(behaviour, monter);
    }
    if (monter.stateType != behaviour.lastPlayStateType) {
        cut();
        behaviour.lastPlayStateType = monter.stateType;
        RestoreSpeed(behaviour, monter);
    }
}

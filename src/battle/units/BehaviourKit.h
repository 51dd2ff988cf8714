#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "battle/units/PlayBase.h"
#include "battle/units/PlayType.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// Small steps the army behaviours share beside the behaviour base: finding their effect templates,
// giving pooled effects back for the one use they were taken for, moving and facing a unit, and the
// strengthening tiers.
class BehaviourKit {
public:
    // The template `name` of the bundle "single/prefab/" + name, loading the bundle when the asset is not
    // there yet, and kept in `cache`. Null when the content lacks it: logged once per name, and the bundle
    // is not asked for again, so the attack that needs it is skipped while the unit fights on.
    static const engine::GameObject* Template(const std::string& name,
                                              std::shared_ptr<engine::PrefabAsset>& cache);

    // Logs `text` as an error the first time `key` comes up.
    static void ErrorOnce(const std::string& key, const std::string& text);

    // Gives `copy` back to its pool `seconds` of game time from now, unless it has been handed out again
    // in the meantime (an effect that went back early and now serves another shot is left alone).
    static void ReturnLater(engine::GameObject* copy, float seconds);

    // The agent's destination becomes the unit's own place.
    static void Stop(PlayBase& unit);
    static void HeadFor(PlayBase& unit, const engine::Vector3& target);
    // Turns the unit about the vertical axis to look at `target` (no tilt toward a taller target).
    static void Face(PlayBase& unit, const engine::Vector3& target);
    // The unit's walking speed and its agent's back to the behaviour's ordinary speed.
    static void RestoreSpeed(PlayType& behaviour, PlayBase& unit);
    // The facing a guarding unit holds at its slot: in the fifth formation (GameManager's formationType)
    // the front eight look across the lane (+90° for an odd list index, −90° for an even one); everyone
    // else looks down the lane.
    static engine::Quaternion GuardFacing(int32_t playIdex);
    // Turns the unit toward `facing` by spherical interpolation with factor 5 × the frame's seconds.
    static void TurnToward(PlayBase& unit, const engine::Quaternion& facing);
    // Whether the unit stands on its agent's destination, within 0.05 on the ground.
    static bool AtDestination(const PlayBase& unit);

    // The per-frame head of the fighters' ticks: a unit out of HP is dying, else its clocks advance; then
    // the tower search every frame, the barricade choice every 2 s and the monster search every 0.2 s.
    static void TickTargets(PlayType& behaviour, PlayBase& unit, float SecTime);
    // The unit's voice line, when the battle asked for one: the 2D sound `sound` and an emoji bubble.
    static void Voice(PlayBase& unit, const char* sound);
    // The unit's looping audio source plays only while it charges.
    static void LoopWhileCharging(PlayBase& unit);
    // The unit celebrates once the enemy base has blown up.
    static void WinWhenBaseFalls(PlayBase& unit);
    // The enemy base is set and its scene object exists.
    static bool EnemyBaseStands(const PlayBase& unit);
    // The navigation agent is switched on when it is off.
    static void SwitchAgentOn(PlayBase& unit);
    // Binds the clip events of the unit's model to its behaviour.
    static void BindClipEvents(PlayBase& unit);

    // The sit state under the guard order: free to break out, headed for the slot and turning to the
    // slot's facing; it charges again once it has a monster target, is off its agent's destination or
    // stands more than 0.4 from its slot.
    static void HoldSlot(PlayType& behaviour, PlayBase& unit);
    // Back to the slot at the ordinary speed, sitting once it stands on the destination.
    static void ReturnToSlot(PlayType& behaviour, PlayBase& unit);
    // The animation re-application at the head of a state machine: `cut` runs when the army order
    // differs from the one applied last, and again when the unit's state does; each time the speed is
    // restored.
    template <class Cut>
    static void CutOnChange(PlayType& behaviour, PlayBase& unit, Cut&& cut);

    // The factor of a strengthening tier: none (1) up to tier 2, then factors[0] for 3 to 4, [1] for 5 to
    // 7, [2] for 8 to 9, [3] for 10 to 14, [4] for 15 to 19 and [5] from 20 on.
    static float TierFactor(int32_t tier, const std::array<float, 6>& factors);
};

template <class Cut>
void BehaviourKit::CutOnChange(PlayType& behaviour, PlayBase& unit, Cut&& cut) {
    const ArmyStateType order = ModeLogicManager::m_Instance()->armyStateType;
    if (order != behaviour.newLastArmStateType) {
        cut();
        behaviour.newLastArmStateType = order;
        RestoreSpeed(behaviour, unit);
    }
    if (unit.stateType != behaviour.lastPlayStateType) {
        cut();
        behaviour.lastPlayStateType = unit.stateType;
        RestoreSpeed(behaviour, unit);
    }
}

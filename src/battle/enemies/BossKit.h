#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class MonterBase;
class MonterType;
class PlayBase;

// Steps the bosses share: moving and facing the boss, its effect children, its bar and its enrage, and
// the area hits of its blows over the player's units.
class BossKit {
public:
    static void Stop(MonterBase& boss);
    static void HeadFor(MonterBase& boss, const engine::Vector3& target);
    static void AgentSpeed(MonterBase& boss, float speed);
    // Turns about the vertical axis at once to look at `target`.
    static void Face(MonterBase& boss, const engine::Vector3& target);
    // The same as a 1 s rotation tween.
    static void TurnTo(MonterBase& boss, const engine::Vector3& target, float seconds);
    // Turns toward the resting facing by spherical interpolation, 5 × the frame's seconds.
    static void TurnToward(MonterBase& boss, const engine::Quaternion& facing);
    static float Distance(const MonterBase& boss, const engine::Vector3& p);
    // The 3D sound `name` at the boss, volume 1.
    static void Sound(const char* name, const MonterBase& boss);
    // The current state's name of the boss's animator on layer 0 ("" without one).
    static std::string AnimState(const MonterBase& boss);

    // The child `name` of the boss's model; a model without it is logged once and the effect is skipped.
    static engine::Ref<engine::GameObject> Child(const MonterBase& boss, const char* owner, const char* name);
    // Shows `effect` and hides it `seconds` later, unless the boss's model has been handed out again.
    static void ShowFor(const MonterBase& boss, const engine::Ref<engine::GameObject>& effect, float seconds);
    static void SetShown(const engine::Ref<engine::GameObject>& effect, bool shown);

    // Binds the clip events of the boss's model to its behaviour.
    static void BindClipEvents(const MonterType& behaviour);
    // Re-applies the animation at the head of a state step: `cut` runs when the enemy stance differs
    // from the one applied last, and again when the boss's state does.
    static void CutOnChange(MonterType& behaviour, const MonterBase& boss, const std::function<void()>& cut);
    // The HUD's boss bar: the boss's population lines over its maximum HP, truncated.
    static void InitBar(const MonterBase& boss);
    // The enrage: invincible behind the shield with the HUD's warning and the rage effect on for good;
    // after 3 s the shield drops and every hit counts half.
    static void Enrage(MonterBase& boss, const engine::Ref<engine::GameObject>& shield,
                       const engine::Ref<engine::GameObject>& rage);

    // Calls hit for every living player unit nearer than radius to centre (on a copy of the list: a
    // hit may take a unit out of it).
    static void UnitsNear(const engine::Vector3& centre, float radius,
                          const std::function<void(PlayBase&)>& hit);
    // The same for the units in the box RectAttackJudge tests in front of the boss.
    static void UnitsAhead(const MonterBase& boss, float forward, float side,
                           const std::function<void(PlayBase&)>& hit);
    // Whether some player unit stands nearer than radius to the boss.
    static bool AnyUnitNear(const MonterBase& boss, float radius);
    // Throws the unit up, away from the boss.
    static void ThrowUp(PlayBase& unit, const MonterBase& boss);

    static constexpr float kEnrageAt = 0.3f;
    static constexpr float kShieldSeconds = 3.0f;
    static constexpr float kHeavyHit = 1.5f;
    static constexpr float kPostSlack = 0.4f;
    static constexpr float kFlourishSeconds = 1.5f;
};

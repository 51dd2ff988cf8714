#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "battle/enemies/MonterType.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

class MonterBase;

// The mage monster: drops fire effects carrying damage zones on the unit, barricade, arrow tower or
// headquarters it targets, and waits out a cooldown of its attack speed in seconds between attacks (not
// after an attack on a tower). A leader, under the guard stance, uses only its supers: a delayed blast at
// its target and two projectiles.
class MonterType3 : public MonterType {
public:
    void Start() override;
    // The watchdog, then the frame step.
    void Run(float SecTime) override;
    void EndGame() override {}
    void Eattack_Attack() override;
    void Eguard_Attack() override;
    void Eguard_Charg() override;
    void EventEnd() override;
    void PlayStateTypeCut() override;
    // A paused battle resumes: the current state's animation again.
    void PauseTypeCut() override { playCut(); }
    void EventGamePlay() override;
    void SetEvent() override;
    void Harass() override;

    void Game(float SecTime);
    void attackGame();
    void eGuardGame();
    // The fire on the unit target.
    void Attack();
    // The guard stance's attack choice: a super for a leader (and an elite one time in three), else fire
    // of kind `attackType` at the unit target.
    void Attack(int32_t attackType);
    // The attack start on the barricade target, at any distance.
    void resistAttack();
    void StartSuperAttack();
    // The super projectiles (101, 102) and the blast (100).
    void AttackSuperSkill(int32_t attackType);
    // A copy of a super effect from the pool, kept in `bow`; null when the template is missing.
    engine::GameObject* CreateSuperSkill(const engine::GameObject* prefab);
    // The blast's hit around `at`, from a mage standing at `from`.
    void Skill0Blood(const engine::Vector3& at, const engine::Vector3& from);
    // The animation of the current state.
    void playCut();
    void Attack1();
    void Attack2();
    void Attack4();
    // Whether more than the attack speed in seconds of game clock have passed since the last attack start.
    bool Cooled() const;

    // The templates; null (logged once with their key path) when the content lacks them, and the attack
    // that needs one is skipped. The elite fire is looked up by the level on every use.
    const engine::GameObject* FireEffect();
    const engine::GameObject* jingYingGame();
    const engine::GameObject* MonterSkillSuper0();
    const engine::GameObject* MonterSkillSuper1();
    const engine::GameObject* MonterSkillSuper2();
    // The template index k of a monster level: level / 10 below 50, else 4, held to 0-4.
    static int32_t TemplateIndex(float monsterGrade);

    const engine::GameObject* bowGame = nullptr;
    // The super effect copy taken from the pool last.
    engine::Ref<engine::GameObject> bow;

    // The blast: its delay, reach and share of the attack.
    static constexpr float kBlastDelay = 0.7f;
    static constexpr float kBlastRadius = 2.8f;
    static constexpr float kSuperHit = 1.2f;
    // The fire on the headquarters also strikes the units this near to it at once.
    static constexpr float kBaseStrikeRadius = 0.5f;
    // How far ahead of the mage a super projectile starts.
    static constexpr float kShotAhead = 2.0f;
    // A monster nearer than this to the player's side walks back to its slot.
    static constexpr float kHoldZ = 50.0f;

private:
    // A copy of `prefab` at `at` whose zone of `kind` belongs to this mage; null when missing.
    engine::GameObject* CastZone(const engine::GameObject* prefab, const engine::Vector3& at, int32_t kind);
    // The elite fire for a leader or elite, else the ordinary fire.
    const engine::GameObject* FireFor(const MonterBase& monter);
    // Attacks once cooled down, else waits in the guard state.
    void AttackOrWait(MonterBase& monter) const;
    // The state steps both stances share; false for the states a stance handles itself.
    bool CommonState(MonterBase& monter);

    std::shared_ptr<engine::PrefabAsset> _bowGame;
    std::array<std::shared_ptr<engine::PrefabAsset>, 5> _jingYingGame;
    std::shared_ptr<engine::PrefabAsset> _monterSuper0;
    std::shared_ptr<engine::PrefabAsset> _monterSuper1;
    std::shared_ptr<engine::PrefabAsset> _monterSuper2;
};

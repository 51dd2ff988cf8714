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

// The shooter monster: fights from range with pooled arrows at the unit, barricade, arrow tower or
// headquarters it targets. A leader opens with one special arrow down the lane and, under the guard
// stance, uses only its supers: two projectiles and a fan strike. A raiding shooter in range waits a
// short random delay before each attack.
class MonterType2 : public MonterType {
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
    // The guard stance's attack choice: a super for a leader (and an elite one time in three), else an
    // arrow of kind `attackType`.
    void Attack(int32_t attackType);
    // The attack start on the barricade target.
    void resistAttack();
    void StartSuperAttack();
    // The animation of the current state.
    void playCut();
    void Attack0();
    void Attack1();
    void Attack2();
    void Attack3();
    void Attack4();
    // The super projectiles 0 (for 100) and 1 (for 101).
    void AttackSuperSkill(int32_t attackType);
    // The fan strike.
    void AttackSuperSkill2();
    // A copy of a super projectile 0.2 above the monster, sent at the unit target (down the lane without
    // one); null when the template is missing.
    engine::GameObject* CreateSuperSkill(const engine::GameObject* prefab);

    // The templates; null (logged once with their key path) when the content lacks them, and the attack
    // that needs one is skipped.
    const engine::GameObject* Monterflybow();
    // The special arrow "monterflybow" + j of the battle's monster level.
    const engine::GameObject* Monterflybow2();
    // The elite arrow "jingyingguai_gongjian_" + j, looked up by the level on every use.
    const engine::GameObject* MonterJingFly();
    const engine::GameObject* MonterSkillSuper0();
    const engine::GameObject* MonterSkillSuper1();
    // The model's child "eff_super_2", found on first use.
    engine::GameObject* MonterSkillSuper2();
    // The template index j of a monster level: level / 15 + 1 below 45, else 3, held to 1-3.
    static int32_t TemplateIndex(float monsterGrade);

    const engine::GameObject* bowGame = nullptr;
    engine::Vector3 enemyPos;
    engine::Vector3 _playResistPos;
    const engine::GameObject* Special_attackGame = nullptr;
    float timeAttack = 0.0f;
    float timeAttackRandom = 0.0f;
    bool jing_yingAttack = false;

    // The raid delay is drawn from [0, kRaidDelay).
    static constexpr float kRaidDelay = 0.5f;
    // How long the elite arrow, the special arrow and the super projectiles stay out.
    static constexpr float kEliteArrowSeconds = 1.0f;
    static constexpr float kSpecialArrowSeconds = 2.0f;
    static constexpr float kSuperSeconds = 1.0f;
    // The fan strike: its reach, its full angle and its share of the attack.
    static constexpr float kFanReach = 5.0f;
    static constexpr float kFanAngle = 45.0f;
    static constexpr float kSuperHit = 1.2f;
    // The fan strike's flash is switched off again after this long.
    static constexpr float kFanFlashSeconds = 1.5f;

private:
    // The raid delay drawn anew.
    static float RaidDelay();
    // Heads for `to`; once `reach` is in range for the raid delay, attacks.
    void RaidApproach(MonterBase& monter, const engine::Vector3& to, const engine::Vector3& reach);
    // The state steps both stances share; false for the states a stance handles itself.
    bool CommonState(MonterBase& monter);
    // The special rule: a special monster, alive and past its first attack state, fires its special arrow.
    void SpecialRule(MonterBase& monter);
    // An ordinary arrow from the monster (lifted by `lift`) at `to`; false when the template is missing.
    bool Shoot(MonterBase& monter, const engine::Vector3& to, float lift = 0.0f);
    // The elite arrow at the monster, facing its forward when `turned`.
    void EliteArrow(const std::shared_ptr<MonterBase>& monter, bool turned);
    void SwitchFanFlash(bool on);

    std::shared_ptr<engine::PrefabAsset> _bowGame;
    std::array<std::shared_ptr<engine::PrefabAsset>, 3> _special;
    std::array<std::shared_ptr<engine::PrefabAsset>, 3> _monterJingGuaiFly;
    std::shared_ptr<engine::PrefabAsset> _monterSuper0;
    std::shared_ptr<engine::PrefabAsset> _monterSuper1;
    engine::Ref<engine::GameObject> _monterSuper2;
    bool superTwoLooked_ = false;
};

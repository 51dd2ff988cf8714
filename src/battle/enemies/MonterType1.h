#pragma once

#include <cstdint>
#include <memory>

#include "battle/enemies/MonterType.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The sword monster: walks at the player's units and strikes them with knock-backs, charges into them
// (the crash) and, as a leader, opens with a run-through shot and then only uses its three supers.
class MonterType1 : public MonterType {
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
    void StartEvent() override;
    void Harass() override;

    // The frame step: the clocks and target choices, speeds and sight, then the stance's state step.
    void Game(float SecTime);
    void attackGame();
    void eGuardGame();
    // The attack choice against the unit target.
    void attack();
    void StartSuperAttack();
    // The animation of the current state.
    void playCut();
    void Attack0();
    void Attack1();
    void Attack2();
    void Attack3();
    void Attack4();
    void Attack5();
    void AttackSuper0Blood();
    void AttackSuper1Blood();
    // The run-through template "eff_attack6_monster_" + i by the battle's monster level: i = level / 15
    // below 45, else 2, held to 0-2. Null (logged once) when the content lacks it.
    const engine::GameObject* Eff_attack6_monster();
    // The template index of a monster level.
    static int32_t TemplateIndex(float monsterGrade);

    bool IsCrash = true;
    float startRayDis = 0.0f;
    float lastTime = 0.0f;
    bool IsRun_Attack = false;
    const engine::GameObject* eff_attack6_armyGame = nullptr;
    std::shared_ptr<engine::PrefabAsset> _eff_attack6_monster;
    engine::Ref<engine::GameObject> eff_attack6, eff_attack6_1, eff_attack1, eff_attack1_1, eff_attack7,
        eff_attack7_1, eff_attack8, eff_attack8_1, eff_super_0, eff_super_1, eff_super_2;
    bool Is_cashfangshou = false;
    bool jing_yingAttack = false;

    // The crash re-arms after this many seconds of game clock.
    static constexpr float kCrashRearm = 4.0f;
    // The run-through shot goes back to its pool after this long.
    static constexpr float kRunThroughSeconds = 1.6f;

private:
    // The state steps both stances share.
    bool CommonState(MonterBase& monter, float SecTime);
    // The crash charge; guard is the guard stance's damage (half the target's maximum HP).
    void CrashCharge(MonterBase& monter, bool guard);
    // The blow of kinds 0 and 1 on the unit target: heavy always knocks flying (unless the target is in
    // its super state).
    void Blow(bool heavy);
    void SuperBlood();
    // The run-through rule: a special monster, alive and past its first attack state, runs through.
    void RunThroughRule(MonterBase& monter);
    // Turns toward targetAngels by 5 × the frame seconds.
    void TurnToTarget(MonterBase& monter);
};

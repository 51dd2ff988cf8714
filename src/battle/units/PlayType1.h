#pragma once

#include <cstdint>
#include <memory>

#include "battle/units/PlayType.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The sword's behaviour. Under the attack order it walks to monsters, barricades, arrow towers and the
// enemy base and strikes them, and charges through monsters now and then; under the guard order it
// holds its formation slot, faces the way its row looks and fights monsters that enter the guard zone.
// It runs the special run-through when the battle picks it, and an elite sword has three area sweeps.
// Each swing is chosen when it starts and struck at its clip's hit moment; the clip's end allows the
// next one.
class PlayType1 : public PlayType {
public:
    PlayType1() { IsCrash = true; }

    void Start() override;
    // The watchdog, the agent switched on, then the frame.
    void Run(float SecTime) override;
    void PlayStateTypeCut() override;
    void PauseTypeCut() override;
    void EventGamePlay() override;
    void EventEnd() override;
    void SetEvent() override;
    void Eattack_Attack() override;
    void Eguard_Attack() override;
    void Eguard_Charg() override;
    // The sword's own dodge roll: true when a draw of 0..99 is at most hedgeNum.
    void Blood(bool& Is_blood) override;

    // The run-through wave of the sword's army level: "eff_attack6_army_0" to "_2".
    const engine::GameObject* Eff_attack6_army();
    // The HP factor of an upgrade tier (1 below tier 3).
    static float HpTierFactor(int32_t tier);

    bool IsCrash = true;
    float startRayDis = 0.0f;
    float lastTime = 0.0f;
    int32_t crashNum = 0;
    bool IsRun_Attack = false;
    std::shared_ptr<engine::PrefabAsset> eff_attack6_armyGame;
    bool Is_cashfangshou = true;
    bool Is_fangShou = true;
    int32_t attackStrike = 0;
    float star_attackNum = 0.0f;
    int32_t hedgeNum = 0;
    engine::Ref<engine::GameObject> eff_super_0;
    engine::Ref<engine::GameObject> eff_super_1;
    engine::Ref<engine::GameObject> eff_super_2;

    // Seconds between the attack order's crash chances, and the tries allowed until the unit sits once in
    // the guard order.
    static constexpr float kCrashRearm = 4.0f;
    static constexpr int32_t kMaxCrashTries = 3;
    // How far from its slot a guarding sword may stand before it walks back.
    static constexpr float kSlotSlack = 0.4f;
    // Seconds the run-through wave stays out.
    static constexpr float kWaveTime = 1.6f;

private:
    void Game(float SecTime);
    void eGuardGame(float SecTime);
    void attackGame(float SecTime);
    // The head of both state machines: the special pick, then the animation re-application.
    void Head();
    void playCut();
    void attack();
    void StartSuperAttack();
    void Attack0();
    void Attack1();
    void Attack2();
    void Attack3();
    void Attack4();
    void Attack5();
    void AttackSuper0Blood();
    void AttackSuper1Blood(engine::GameObject* effect);
    // The states both orders handle alike (win, knocks, stun, special, failed) and the crash of either.
    void SharedState(PlayStateType state, bool guardOrder, float SecTime);
    // The crash state of either order.
    void CrashState(bool guardOrder);
    // The vertigo state: stands until the stun is over.
    void Vertigo(float SecTime);
    // The run-through state: walks with "Attack3" until the hit moment.
    void RunAttack();
    // Turns the unit toward targetAngels.
    void TurnToFormation(float SecTime);
    // The hit sound roll of a landed swing, then damage and reaction; false when out of reach (the miss
    // sound played).
    bool SwingLands();
    // Restores the walking speed now.
    void RestoreSpeed();
};

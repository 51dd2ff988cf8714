#pragma once

#include <cstdint>
#include <memory>

#include "battle/enemies/MonterType.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace engine {
class GameObject;
class PrefabAsset;
}  // namespace engine

// The ape boss: a melee fighter that follows the enemy stance, with two forward blows over a box and a
// ground slam that throws units up. At 30 % HP it enrages once (3 s behind a shield, then half damage);
// every roar that ends after that raises its attack by half and its attack speed by 0.2. Idle at its post
// it now and then plays a flourish.
class MonterTypeBoss1 : public MonterType {
public:
    void Start() override;
    void Run(float SecTime) override;
    void EndGame() override { MonterType::EndGame(); }
    void Eattack_Attack() override;
    void Eguard_Attack() override;
    void Eguard_Charg() override;
    void EventEnd() override;
    void EventAttackEnd() override { MonterType::EventAttackEnd(); }
    void PlayStateTypeCut() override;
    void PauseTypeCut() override { playCut(); }
    void EventGamePlay() override;
    void SetEvent() override;
    void StartEvent() override { MonterType::StartEvent(); }
    void Harass() override { MonterType::Harass(); }

    void Game(float SecTime);
    void eGuardGame();
    void attackGame();
    // The blow choice against the unit target.
    void attack();
    void playCut();
    // The forward blows and the slam.
    void Attack0();
    void Attack2();
    void Attack4();
    // The rage buff of a roar that ends after the enrage.
    void Attack1();
    // The flag the idle flourish plays for a draw of 0-9.
    static const char* FlourishFlag(int32_t draw);

    bool Is_kuanBao = true;
    const engine::GameObject* zaDiGame = nullptr;
    std::shared_ptr<engine::PrefabAsset> zaDiAsset;
    engine::Ref<engine::GameObject> eff_attackGame, eff_attack2Game, kuangbaoGame, dunGame;
    engine::Vector3 lastLookAt;
    int32_t stateTypeRandom = 0;
    float xiuXianTime = 0.0f;
    float xiuXianRandomTime = 0.0f;
    float startRayDis = 0.0f;
    int32_t randomAttak = 0;

    static constexpr float kBlowForward = 3.0f;
    static constexpr float kBlowSide = 1.0f;
    static constexpr float kSlamRadius = 2.0f;
    static constexpr float kEffectSeconds = 0.5f;
    static constexpr float kSlamEffectSeconds = 3.0f;
    static constexpr float kRoarEvery = 0.2f;
    static constexpr int32_t kRoarSounds = 6;

private:
    // The blow over the box in front: units, barricades of both sides, the headquarters and the tower.
    void ForwardBlow(bool structures);
};
